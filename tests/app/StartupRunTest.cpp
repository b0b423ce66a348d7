// The start-up as a player's run shows it: the headless program from an empty data folder, and again.
#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

using vorn::test::RunGame;

// Walks the output line by line and keeps the last line that opens with '{', so a later state dump
// replaces an earlier one. Parsing runs without exceptions: a broken line gives a discarded value
// instead of throwing, and output with no such line gives null.
nlohmann::json LastJsonLine(const std::string& out) {
    nlohmann::json last;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        // A last line without a line break ends at the size of the output, and the step past it
        // then ends the loop.
        if (end == std::string::npos) end = out.size();
        if (out[start] == '{') last = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
        start = end + 1;
    }
    return last;
}

TEST(StartupRun, FromAnEmptyDataFolderToTheMainMenuAndBackAgain) {
    vorn::test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    int status = 0;
    std::string first = RunGame("--headless --fast --data-dir " + dir.path(), "", status);
    ASSERT_EQ(status, 0) << first;
    auto consent = first.find("scene MyConsentScreen"), splash = first.find("scene MySplashScreen"),
         menu = first.find("scene MyMainMenu");
    // npos is the largest value find can give, so once the menu is known to be there, the two
    // order checks also fail if an earlier scene is missing.
    ASSERT_NE(menu, std::string::npos) << first;
    EXPECT_LT(consent, splash);
    EXPECT_LT(splash, menu);
    auto state = LastJsonLine(first);
    // The demo walks on from the menu into the first GT level with the daily reward claimed, the
    // autopilot wins it, and the demo comes back to the main menu.
    auto gameplay = first.find("scene MyGamePlayGT"), result = first.find("demo: levelCompletePanel"),
         back = first.rfind("scene MyMainMenu");
    // The return to the menu is sought from the end: with a single visit, back would equal menu
    // and could not come after the result.
    ASSERT_NE(result, std::string::npos) << first;
    EXPECT_LT(menu, gameplay);
    EXPECT_LT(gameplay, result);
    EXPECT_LT(result, back);
    EXPECT_NE(first.find("demo: done"), std::string::npos);
    EXPECT_EQ(state["scene"], "MyMainMenu");
    EXPECT_EQ(state["GameManager"]["Initialized"], true);
    EXPECT_EQ(state["SaveData"]["GTLevelsUnlocked"], 2);
    EXPECT_GT(state["SaveData"]["Coins"].get<int>(), 500);
    EXPECT_EQ(state["GameManager"]["selectedPlayer"], 0);
    EXPECT_TRUE(state["events"].is_array());

    std::string savePath = dir / "SavedGame.json";
    // A missing or malformed save becomes a value that is not an object, so the assertion reports
    // it before any key is read.
    auto save = nlohmann::ordered_json::parse(vorn::ReadFile(savePath).value_or(""), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_TRUE(std::regex_match(save["hashOfSaveData"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(vorn::PathExists(dir / "analytics.jsonl"));
    EXPECT_NE(vorn::ReadFile(dir / "prefs.json").value_or("").find("\"IsFirsttime\": 1"), std::string::npos);

    // The same folder is used again, so this run has to load the save that the first one wrote.
    std::string second = RunGame("--headless --fast --data-dir " + dir.path(), "", status);
    ASSERT_EQ(status, 0) << second;
    EXPECT_NE(second.find("Game Load Successful --> " + savePath), std::string::npos) << second;
    EXPECT_NE(second.find("scene MyMainMenu"), std::string::npos) << second;
}

TEST(StartupRun, AScriptSeesTheSessionRecordsAndDeclinesTheConsent) {
    vorn::test::TempFolder dir;
    int status = 0;
    std::string out = RunGame("--headless --fast --data-dir " + dir.path() + " --script -",
                              "wait 0.6\\nclick No\\nwait 2.1\\nexpect scene MySplashScreen\\nwait 3.1\\n"
                              "expect scene MyMainMenu\\nexpect GameManager.Initialized true\\n"
                              "expect SaveData.GTLevelsUnlocked 1\\nexpect SaveData.Players []\\nstate\\n",
                              status);
    EXPECT_EQ(status, 0) << out;
    // A prefs file that was never written reads as empty text and passes too.
    EXPECT_EQ(vorn::ReadFile(dir / "prefs.json").value_or("").find("IsFirsttime"), std::string::npos)
        << "declining stores nothing";
}

}  // namespace
