// vorn_validate_content [--air-time|--table] [content-dir]: checks every designer file of content/
// (schema, references, tags, each mode's signature, near-copies among a mode's layouts, reachable
// finishes, economy, the stunt rules) and prints one line per problem. Exits 0 when the content is
// good, 1 when it is not. A level card's picture that is missing or older than its level is a
// warning line ("warning: ..."), not a problem: the card shows without it (tools/make_level_cards).
//
// --air-time then has the autopilot drive every level and reports the room it gives for stunts:
// one line per level with its flights and their air time, and a line for each level without any.
// --table then has the autopilot drive every level with the starting vehicle and prints a Markdown
// table of them (tools/level_table puts it into docs/content.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelCards.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelDifficulty.h"
#include "game/scenes/StuntRoom.h"

namespace {

// Units of road a car drives, gaps included.
float RoadLength(const vorn::LevelLayout& l) {
    float total = 0;
    for (const vorn::LayoutStep& s : l.steps) {
        switch (s.kind) {
            case vorn::LayoutStepKind::Straight:
            case vorn::LayoutStepKind::Twist:
            case vorn::LayoutStepKind::HalfPipe:
            case vorn::LayoutStepKind::Beam:
            case vorn::LayoutStepKind::Platform:
            case vorn::LayoutStepKind::Gap: total += s.length; break;
            case vorn::LayoutStepKind::Jump: total += s.ramp + s.length + s.landing; break;
            case vorn::LayoutStepKind::Spiral:
                total += std::hypot(2 * 3.14159265f * std::abs(s.turns) * s.radius, s.rise);
                break;
            case vorn::LayoutStepKind::Ramp: total += std::hypot(s.length, s.rise); break;
            case vorn::LayoutStepKind::Curve:
                total += std::hypot(glm::radians(std::abs(s.angle)) * s.radius, s.rise);
                break;
            case vorn::LayoutStepKind::Loop: total += 4 * 3.14159265f * s.radius; break;
            default: break;
        }
    }
    return total;
}

// One row per level: its size, what it asks of a driver and how the autopilot does against its
// limit, and its difficulty as the level cards show it (LevelDifficulty).
void PrintTable(vorn::ManualClock& clock) {
    std::cout << "| Mode | Level | Name | Length | Elements | Jumps (longest) | Autopilot | Limit | Chances | "
                 "Difficulty |\n|---|---|---|---|---|---|---|---|---|---|\n";
    for (int mode = 0; mode < vorn::LevelCatalogue::kModes; ++mode) {
        auto entries = vorn::LevelCatalogue::Entries(mode);
        auto rated = vorn::LevelDifficulty::ForMode(mode);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            auto layout = vorn::LevelCatalogue::Layout(mode, i);
            if (!layout) continue;
            const vorn::Gameplay_Level_Props& p = entries[static_cast<std::size_t>(i)].props;
            int elements = vorn::LevelDifficulty::Elements(*layout);
            int jumps = vorn::LevelDifficulty::Jumps(*layout);
            float longest = 0;
            for (const vorn::LayoutStep& s : layout->steps)
                if (s.kind == vorn::LayoutStepKind::Gap || s.kind == vorn::LayoutStepKind::Jump)
                    longest = std::max(longest, s.length);
            vorn::LevelAir run = vorn::StuntRoom::Drive(clock, mode, i);
            double difficulty = i < static_cast<int>(rated.size()) ? rated[static_cast<std::size_t>(i)].value_or(0) : 0;
            char row[320];
            char limit[32] = "none";
            if (p.isTimeBased) std::snprintf(limit, sizeof limit, "%d s", static_cast<int>(p.timeInSeconds));
            std::snprintf(row, sizeof row, "| %s | %s | %s | %d | %d | %d (%d) | %.1f s%s | %s | %d | %.1f |\n",
                          vorn::LevelCatalogue::Folder(mode),
                          entries[static_cast<std::size_t>(i)].special ? "special" : std::to_string(i + 1).c_str(),
                          layout->name.c_str(), static_cast<int>(std::lround(RoadLength(*layout))), elements, jumps,
                          static_cast<int>(std::lround(longest)), run.driven, run.finished ? "" : " (not finished)",
                          limit, p.survivalChances, difficulty);
            std::cout << row;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool airTime = false, table = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args.front() == "--air-time" || args.front() == "--table")) {
        (args.front() == "--table" ? table : airTime) = true;
        args.erase(args.begin());
    }
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        std::cout << "usage: vorn_validate_content [--air-time|--table] [content-dir]\n";
        return args.size() == 1 ? 0 : 2;
    }
    if (args.size() == 1) setenv("VORN_STUNTS_CONTENT_DIR", args[0].c_str(), 1);
    vorn::ManualClock clock;
    int result = 0;
    {
        vorn::Engine engine(clock);
        engine.log.SetEcho(false);
        auto problems = vorn::ContentValidator::ValidateAll();
        for (const auto& p : problems) std::cout << p << '\n';
        // A card without its picture, or with one of an older level, still plays: a warning only.
        for (int mode = 0; mode < vorn::LevelCatalogue::kModes; ++mode)
            for (const auto& w : vorn::LevelCards::Check(mode)) std::cout << "warning: " << w << '\n';
        if (!table || !problems.empty())
            std::cout << (problems.empty() ? "content: all good\n"
                                           : "content: " + std::to_string(problems.size()) + " problems\n");
        result = problems.empty() ? 0 : 1;
        if (table && problems.empty()) {
            vorn::RegisterGameScenes(engine);
            PrintTable(clock);
        }
        if (airTime && problems.empty()) {
            vorn::RegisterGameScenes(engine);
            int without = 0;
            for (const vorn::LevelAir& a : vorn::StuntRoom::Survey(clock)) {
                std::cout << "air: " << a.Describe() << '\n';
                without += a.flights == 0;
            }
            std::cout << "air: " << without << " levels give the autopilot no flight of a stunt's length\n";
        }
        engine.Shutdown();
    }
    return result;
}
