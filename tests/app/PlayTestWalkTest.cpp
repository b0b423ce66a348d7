// Faults a player met walking the game with the binary: each test replays the walk that showed it.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// Runs the game headless on `dataDir` with the script on stdin; a failed `expect` exits non-zero.
std::string Play(const std::string& dataDir, const std::string& script, int& status) {
    return vorn::test::RunGame("--headless --fast --seed 1 --data-dir " + dataDir + " --script -", script, status);
}

constexpr const char* kFirstStart = "wait 1\\nclick Yes\\nwait 4\\nexpect scene MyMainMenu\\n";
constexpr const char* kReturning = "wait 6\\nexpect scene MyMainMenu\\n";

// Settings closed with DONE keep their new values across a restart; CANCEL puts back what the
// panel opened with.
TEST(PlayTestWalk, SettingsClosedWithDoneSurviveARestartAndCancelPutsThemBack) {
    struct Case {
        const char* close;
        const char* music;
        const char* right;
    } cases[] = {{"CloseSettings", "false", "false"}, {"HideSettingsPopup", "true", "true"}};
    for (const Case& c : cases) {
        vorn::test::TempFolder dir;
        ASSERT_TRUE(dir.ok());
        int status = 0;
        std::string out = Play(dir.path(),
                               std::string(kFirstStart) +
                                   "click ShowSettingsPanel\\nclick AdjustMusic\\nclick LeftControls\\n"
                                   "click " +
                                   c.close + "\\nwait 0.5\\nquit\\n",
                               status);
        ASSERT_EQ(status, 0) << out;
        out = Play(dir.path(),
                   std::string(kReturning) + "expect SaveData.isMusic " + c.music +
                       "\\nexpect SaveData.isRightControls " + c.right + "\\nquit\\n",
                   status);
        EXPECT_EQ(status, 0) << c.close << "\n" << out;
    }
}

// The name and avatar a player chose show in the menu when the game is started again.
TEST(PlayTestWalk, TheProfileShowsAfterARestart) {
    vorn::test::TempFolder dir;
    int status = 0;
    std::string out = Play(dir.path(),
                           std::string(kFirstStart) +
                               "click ShowProfile\\nclick SelectAvatar_2\\ntype inputName speedy\\n"
                               "click CreateProfile\\nexpect texts.profileName SPEEDY\\nwait 0.5\\nquit\\n",
                           status);
    ASSERT_EQ(status, 0) << out;
    out = Play(dir.path(),
               std::string(kReturning) + "expect texts.profileName SPEEDY\\nexpect SaveData.SelectedAvatar 2\\nquit\\n",
               status);
    EXPECT_EQ(status, 0) << out;
}

// Claiming the daily reward raises the balance the menu shows, once per calendar day.
TEST(PlayTestWalk, TheDailyClaimShowsInTheMenuBalanceOncePerDay) {
    vorn::test::TempFolder dir;
    int status = 0;
    std::string out = Play(dir.path(),
                           std::string(kFirstStart) +
                               "expect texts.totalCoins 0\\nclick ClaimReward\\n"
                               "expect texts.totalCoins 500\\nwait 0.5\\nquit\\n",
                           status);
    ASSERT_EQ(status, 0) << out;
    out =
        Play(dir.path(), std::string(kReturning) + "expect texts.totalCoins 500\\nclick ClaimReward\\nquit\\n", status);
    EXPECT_NE(status, 0) << "a second claim on the same day\n" << out;
    EXPECT_NE(out.find("no active, interactable button named 'ClaimReward'"), std::string::npos) << out;
}

}  // namespace

namespace {

// Off the track until the chances are used up, decline the revive, and leave at once from the
// failure panel: the result's adaptive banner must not come up over the level selection. The
// interstitial on the way into the level holds it until the ad closes itself (5.5 s).
TEST(PlayTestWalk, LeavingTheResultAtOnceLeavesNoAdaptiveBannerBehind) {
    vorn::test::TempFolder dir;
    int status = 0;
    std::string out =
        Play(dir.path(),
             std::string(kFirstStart) +
                 "click PlayBtn\\nwait 1.5\\nclick PlayLevel\\nwait 1.5\\nclick SelectMode_0\\nclick LevelCard_0\\n"
                 "click SelectSky_0\\nwait 8\\nclick EnableCameras\\ninput throttle on\\nwait 60\\n"
                 "input throttle off\\nclick ShowFinalPanels\\nclick MainMenu\\nwait 3\\n"
                 "expect scene MyLevelSelection\\nexpect ads.manager.isAdaptiveBannerShowing false\\nquit\\n",
             status);
    EXPECT_EQ(status, 0) << out;
}

}  // namespace
