#pragma once
// The shipped levels as test cases: every level of every mode's list in content/, named
// "<mode folder>_<number>" (gt_1, race_6).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/LevelCatalogue.h"

namespace vorn::test {

struct LevelCase {
    int mode;
    int level;  // index in the mode's list
};

inline std::vector<LevelCase> ShippedLevels() {
    std::vector<LevelCase> out;
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        std::vector<std::string> problems;  // reported by the content tests, not here
        auto entries = LevelCatalogue::Entries(mode, problems);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) out.push_back({mode, i});
    }
    return out;
}

inline std::string LevelCaseName(const ::testing::TestParamInfo<LevelCase>& info) {
    return std::string(LevelCatalogue::Folder(info.param.mode)) + "_" + std::to_string(info.param.level + 1);
}

}  // namespace vorn::test
