#pragma once
// Turns the stunts of one play into points: air time and each whole rotation earn the rules'
// points, a combo multiplies them (every rotation beyond the first and every kind beyond the first,
// air counting as a kind, adds comboStep; every clean landing chained before it adds chainStep,
// up to maxMultiplier). A clean landing banks the stunt; a rough one banks roughLandingFactor of it
// and breaks the chain; a crash loses it and breaks the chain. A clean landing chains with the
// next stunt when that one takes off within chainWindow of it.
//
// The award's name is what the pop-up shows: "DOUBLE BACKFLIP + 1.5 s AIR ×2".
#include <optional>
#include <string>

#include "game/gameplay/StuntDetector.h"
#include "game/gameplay/StuntRules.h"

namespace vorn {

struct StuntAward {
    std::string name;  // "DOUBLE BACKFLIP + 1.5 s AIR ×2"
    int points = 0;  // banked (0 for a crash)
    float multiplier = 1;
    StuntLanding landing = StuntLanding::Clean;
};

class StuntScorer {
public:
    explicit StuntScorer(const StuntRules& rules = {}) : rules_(rules) {}

    StuntAward Score(const StuntFlight& flight);

    int total() const { return total_; }  // banked points of the play
    int stunts() const { return stunts_; }  // stunts banked
    int best() const { return best_; }  // the best single stunt's points
    int coins() const { return total_ / rules_.pointsPerCoin; }
    const StuntRules& rules() const { return rules_; }

    // "DOUBLE BACKFLIP", "BARREL ROLL", "5× FLAT SPIN"; empty for none.
    static std::string Turns(int count, const char* kind);
    // "×2", "×1.5"; empty for 1.
    static std::string Multiplier(float m);

private:
    StuntRules rules_;
    int total_ = 0;
    int stunts_ = 0;
    int best_ = 0;
    int chain_ = 0;  // clean landings chained so far
    std::optional<double> lastCleanAt_;  // when the last clean landing was judged
};

}  // namespace vorn
