#pragma once
// How hard a level is, from its designer data alone, so that level selection's cards and the table
// of docs/content.md (vorn_validate_content --table) show the same number: a quarter point per
// element (what the near-copy check counts, straights aside), half a point per jump (gaps and
// jumps), up to five points for the pace a timed level's limit asks (the author medal time, the
// autopilot's best, over the limit) and a point per survival chance fewer than four.
//
// Tiers name ranges of it on the cards, each with its own number of pips, so that neither the
// word nor the colour alone has to carry it.
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/Gameplay_Level_Props.h"
#include "game/scenes/LevelLayout.h"

namespace vorn::LevelDifficulty {

int Elements(const LevelLayout& layout);
int Jumps(const LevelLayout& layout);
// `authorSeconds` 0 (no medal times yet) leaves the pace out.
double Of(const LevelLayout& layout, const Gameplay_Level_Props& props, double authorSeconds);
// Every level of `mode`, in list order, from its files (level list, layouts, medal times); empty
// (logged) for a level whose layout cannot be read. A level without medal times is rated without
// the pace.
std::vector<std::optional<double>> ForMode(int mode);

struct Tier {
    const char* name;  // "EASY", "MEDIUM", "HARD", "EXPERT", "EXTREME"
    int pips;  // 1..5
};
Tier TierOf(double difficulty);
// "HARD 8.3".
std::string Label(double difficulty);

}  // namespace vorn::LevelDifficulty
