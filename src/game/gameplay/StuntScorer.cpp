/*
 * Score takes one finished flight and builds the award's name, its multiplier and its points, then
 * writes the result into the scorer's running state. The multiplier depends on what earlier calls
 * left in chain_ and lastCleanAt_, so flights must be scored in the order they were flown. The
 * landing decides both what is paid and whether the next flight can chain. Turns and Multiplier
 * only format text and touch no state.
 */
#include "game/gameplay/StuntScorer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vorn {
namespace {

// The limits are tested before the cast because converting a double beyond int's range is
// undefined.
int Saturate(double v) { return v >= INT_MAX ? INT_MAX : v <= 0 ? 0 : static_cast<int>(v); }

}  // namespace

std::string StuntScorer::Turns(int count, const char* kind) {
    static const char* kWords[] = {"", "", "DOUBLE ", "TRIPLE ", "QUADRUPLE "};
    if (count <= 0) return {};
    // Index 0 is never reached. A count of 1 has an empty word, so it yields the bare kind; 5 and
    // up use the number.
    if (count < 5) return std::string(kWords[count]) + kind;
    std::string s = std::to_string(count);
    s += "\u00d7 ";
    s += kind;
    return s;
}

std::string StuntScorer::Multiplier(float m) {
    if (m <= 1.0f) return {};
    // Tenths, without a trailing ".0".
    long tenths = std::lround(m * 10.0f);
    std::string s = "\u00d7";
    s += std::to_string(tenths / 10);
    // 1.5 gives 15 tenths and reads "×1.5"; 2.0 gives 20 and reads "×2".
    if (tenths % 10) {
        s += '.';
        s += std::to_string(tenths % 10);
    }
    return s;
}

StuntAward StuntScorer::Score(const StuntFlight& f) {
    StuntAward a;
    a.landing = f.landing;

    // The name: rotations first, then the air time in tenths of a second, rounded down.
    std::string name;
    auto add = [&name](const std::string& part) {
        if (part.empty()) return;
        if (!name.empty()) name += " + ";
        name += part;
    };
    add(Turns(f.frontFlips, "FRONTFLIP"));
    add(Turns(f.backFlips, "BACKFLIP"));
    add(Turns(f.rolls, "BARREL ROLL"));
    add(Turns(f.spins, "FLAT SPIN"));
    // The small addition absorbs float error: 1.49995 s gives 14.9995 + 0.001, which floors to 15
    // and reads "1.5".
    int tenths = static_cast<int>(std::floor(f.airTime * 10.0f + 1e-3f));
    std::string air = std::to_string(tenths / 10);
    air += '.';
    air += std::to_string(tenths % 10);
    air += " s AIR";
    add(air);

    // Combo: every rotation beyond the first and every kind beyond the first (air is one).
    int kinds = 1 + (f.frontFlips > 0) + (f.backFlips > 0) + (f.rolls > 0) + (f.spins > 0);
    int rotations = f.rotations();
    // The gap runs from the last clean landing to this take-off, and the tolerance lets a gap
    // equal to chainWindow count. A rough landing or crash gets no chain bonus, even within the
    // window.
    bool chained =
        f.landing == StuntLanding::Clean && lastCleanAt_ && f.takeOffAt - *lastCleanAt_ <= rules_.chainWindow + 1e-4;
    int chain = chained ? chain_ + 1 : 0;
    // Two backflips alone make rotations 2 and kinds 2, so comboStep counts twice: (2 - 1) + (2 -
    // 1).
    float m = 1.0f + rules_.comboStep * static_cast<float>(std::max(0, rotations - 1) + (kinds - 1)) +
        rules_.chainStep * static_cast<float>(chain);
    a.multiplier = std::min(m, rules_.maxMultiplier);

    double base = static_cast<double>(f.airTime) * rules_.pointsPerAirSecond +
        static_cast<double>(f.frontFlips + f.backFlips) * rules_.flipPoints +
        static_cast<double>(f.rolls) * rules_.rollPoints + static_cast<double>(f.spins) * rules_.spinPoints;
    switch (f.landing) {
        case StuntLanding::Clean:
            a.points = Saturate(std::floor(base * a.multiplier));
            chain_ = chain;
            // Stored even when this landing came too late to chain: chain_ is then 0, but the next
            // flight can chain to it.
            lastCleanAt_ = f.landedAt;
            break;
        case StuntLanding::Rough:
            a.points = Saturate(std::floor(base * a.multiplier * rules_.roughLandingFactor));
            chain_ = 0;
            lastCleanAt_.reset();
            break;
        case StuntLanding::Crashed:
            a.points = 0;
            chain_ = 0;
            lastCleanAt_.reset();
            break;
    }
    std::string mult = Multiplier(a.multiplier);
    a.name = mult.empty() ? name : name + " " + mult;
    if (a.points > 0) {
        // Comparing against the room left, before adding, keeps the sum from overflowing int.
        total_ = total_ > INT_MAX - a.points ? INT_MAX : total_ + a.points;
        ++stunts_;
        best_ = std::max(best_, a.points);
    }
    return a;
}

}  // namespace vorn
