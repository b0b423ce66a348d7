#pragma once
// How much room for stunts each level gives: the autopilot drives the level in the real gameplay
// scene of its mode on the manual clock, and the player car's StuntTracker counts the flights it
// makes (all wheels off for at least the rules' minimum) and their air time. The autopilot drives
// for the finish, not for stunts, so this is the air a level gives on its racing line; a player
// who goes looking finds more.
#include <string>
#include <vector>

namespace vorn {

class ManualClock;

struct LevelAir {
    int mode = 0;
    int level = 0;  // 0-based
    bool finished = false;
    int flights = 0;
    float longest = 0;  // seconds
    float total = 0;  // seconds
    double driven = 0;  // seconds of game time
    // "gt 3: 4 flights, longest 1.24 s, 3.10 s of air in 41.2 s (finished)".
    std::string Describe() const;
};

class StuntRoom {
public:
    // Drives one level; needs the running engine on `clock` with the game's scenes registered.
    static LevelAir Drive(ManualClock& clock, int mode, int level);
    // Every level of every mode, in order.
    static std::vector<LevelAir> Survey(ManualClock& clock);
};

}  // namespace vorn
