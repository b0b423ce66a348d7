#pragma once
// The player's car in a level, for scripts and outside tools: who drives it (the player's inputs,
// the demo's autopilot or the driver that sees only the road), and a record of where it is.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn {

namespace PlayerDrive {

enum class Driver { Inputs, Autopilot, Eyes };

// "off" (the inputs), "autopilot" or "eyes".
std::optional<Driver> Parse(const std::string& word);
// Hands the car of the level's controller to `driver`; false (and nothing changes) when no level
// with a player's car is running.
bool Hand(Driver driver);
// In a level: position, heading (degrees, 0 along +z, positive to the right), speed in km/h, on the
// ground or not, the last checkpoint passed (its name, or null), chances left, progress along the
// track (0..1 of the racing line's length, a lap in a race) with the metres behind it, and who
// drives. Null outside a level.
nlohmann::ordered_json State();

}  // namespace PlayerDrive
}  // namespace vorn
