#pragma once
// Whether a level's racing line lies on road a car can drive and a player can see: at every metre
// of the line a ray straight down meets the collision surface within kTolerance of the line's
// height, and so does a ray against the drawn road's triangles (what the renderer shows). Jumps are
// excepted by their own definition: the stretch of line the loader lays across a layout's gap
// (points of kind Air, each ending a stretch of flight) is not road. Loops, whose road is not
// below the car, are left to their own tests.
#include <string>
#include <vector>

namespace vorn {

class GameObject;
class RacingLine;

class RoadCoverage {
public:
    static constexpr float kTolerance = 0.5f;
    static constexpr float kStep = 1;  // metres between checks along the line

    // Appends a problem (prefixed by `file`) for each place the line leaves the colliders or the
    // drawn road, one per stretch rather than per metre; the drawn road is every mesh under `track`.
    static void Check(const RacingLine& line, GameObject& track, const std::string& file,
                      std::vector<std::string>& problems);
};

}  // namespace vorn
