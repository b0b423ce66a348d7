// The menus as a player walks them: consent, splash, main menu (claiming the daily reward), vehicle
// selection (buying a vehicle), level selection, and into a gameplay scene, by clicks only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// The second vehicle costs 1200: a player who has won a few levels (700 coins) and claims the
// first daily reward (500) can buy it.
void SaveWithCoins(const std::string& dataDir, int coins) {
    vorn::SaveData record;
    record.Coins = coins;
    vorn::WriteFileAtomic(dataDir + "/SavedGame.json", vorn::Vorn_SaveLoad::Serialise(record), nullptr);
}

std::string RunScript(const std::string& dataDir, const std::string& script, int& status) {
    return vorn::test::RunGame("--headless --fast --data-dir " + dataDir + " --script -", script, status);
}

constexpr const char* kToTheShowroom =
    "wait 1\\nclick Yes\\nwait 4\\nexpect scene MyMainMenu\\n"
    "click ClaimReward\\nexpect SaveData.Coins 1200\\n"
    "click PlayBtn\\nwait 1.5\\nexpect scene MyPlayerSelection\\n"
    "click SelectVehicle_1\\nclick BuyBtn\\nexpect SaveData.Coins 0\\n";

TEST(MenuWalk, BuysAVehicleAndReachesGameplayByClicks) {
    vorn::test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    SaveWithCoins(dir.path(), 700);
    int status = 0;
    std::string out = RunScript(dir.path(),
                                std::string(kToTheShowroom) +
                                    "click PlayLevel\\nwait 1.5\\nexpect scene MyLevelSelection\\n"
                                    "click SelectMode_0\\nclick LevelCard_0\\nclick SelectSky_0\\nwait 1.5\\n"
                                    "expect scene MyGamePlayGT\\nexpect GameManager.selectedPlayer 1\\n"
                                    "expect GameManager.currentMode 0\\nquit\\n",
                                status);
    ASSERT_EQ(status, 0) << out;
}

TEST(MenuWalk, ThePurchaseIsInTheSaveFileAfterPointTwoSeconds) {
    struct Case {
        const char* wait;
        bool saved;
    } cases[] = {{"0.1", false}, {"0.25", true}};
    for (const Case& c : cases) {
        vorn::test::TempFolder dir;
        SaveWithCoins(dir.path(), 700);
        int status = 0;
        std::string out = RunScript(dir.path(), std::string(kToTheShowroom) + "wait " + c.wait + "\\nquit\\n", status);
        ASSERT_EQ(status, 0) << out;
        auto save = nlohmann::json::parse(vorn::ReadFile(dir / "SavedGame.json").value_or("{}"), nullptr, false);
        bool bought = save.contains("Players") && save["Players"].size() > 1 &&
            save["Players"][1]["isLocked"] == false && save["Coins"] == 0;
        EXPECT_EQ(bought, c.saved) << c.wait << "\n" << save.dump(1);
    }
}

}  // namespace
