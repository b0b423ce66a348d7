/*
 * Scores levels from their layouts and designer values, and turns a score into a tier and a label.
 * ForMode gathers the entries, medal times and layouts, and Of combines them into one number per
 * level. TierOf and Label work from that number alone and read no files.
 */
#include "game/scenes/LevelDifficulty.h"

#include <algorithm>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelMedals.h"

namespace vorn::LevelDifficulty {

int Elements(const LevelLayout& layout) {
    auto sequence = ContentValidator::ElementSequence(layout);
    return static_cast<int>(
        std::count_if(sequence.begin(), sequence.end(), [](const std::string& e) { return e != "straight"; }));
}

int Jumps(const LevelLayout& layout) {
    return static_cast<int>(std::count_if(layout.steps.begin(), layout.steps.end(), [](const LayoutStep& s) {
        return s.kind == LayoutStepKind::Gap || s.kind == LayoutStepKind::Jump;
    }));
}

// Ten elements, two jumps, an author time of 72 against a limit of 90 and 3 survival chances give
// 2.5 + 1 + 4 + 1 = 8.5. The tests for values above 0 also keep the division from meeting a zero
// limit. A fifth survival chance takes nothing off.
double Of(const LevelLayout& layout, const Gameplay_Level_Props& props, double authorSeconds) {
    double pace =
        props.isTimeBased && props.timeInSeconds > 0 && authorSeconds > 0 ? authorSeconds / props.timeInSeconds : 0;
    return Elements(layout) * 0.25 + Jumps(layout) * 0.5 + 5 * std::min(pace, 1.0) +
        std::max(0, 4 - props.survivalChances);
}

std::vector<std::optional<double>> ForMode(int mode) {
    auto entries = LevelCatalogue::Entries(mode);
    std::vector<std::string> quiet;  // a level without medal times is the medal check's to report
    auto times = LevelMedals::Read(mode, entries, quiet);
    std::vector<std::optional<double>> rated;
    for (const LevelEntry& entry : entries) {
        std::vector<std::string> problems;
        auto layout = LevelCatalogue::Layout(mode, entry, problems);
        for (const auto& p : problems) Log::error("content: " + p);
        // The empty slot keeps the result in step with `entries`, so index i stays the same level
        // in both.
        if (!layout) {
            rated.emplace_back();
            continue;
        }
        auto found = times.find(entry.layout);
        rated.emplace_back(Of(*layout, entry.props, found == times.end() ? 0 : found->second.author));
    }
    return rated;
}

// Upper bounds are exclusive: exactly 3 is MEDIUM and exactly 12 is EXTREME.
Tier TierOf(double difficulty) {
    if (difficulty < 3) return {"EASY", 1};
    if (difficulty < 6) return {"MEDIUM", 2};
    if (difficulty < 9) return {"HARD", 3};
    if (difficulty < 12) return {"EXPERT", 4};
    return {"EXTREME", 5};
}

// The tier comes from the unrounded value, so 8.96 reads "HARD 9.0".
std::string Label(double difficulty) {
    char number[16];
    std::snprintf(number, sizeof number, " %.1f", difficulty);
    std::string label = TierOf(difficulty).name;
    label += number;
    return label;
}

}  // namespace vorn::LevelDifficulty
