/*
 * Takes a test through one level: the scene is loaded, the intro is cut short, and frames are
 * stepped until the run ends. LoadLevel fills gc and level, which DriveToTheEnd and the closing
 * check use without testing them, so a test may go on only after it has returned true. SkipIntro
 * belongs between loading and driving.
 */
#include "support/LevelDriveFixture.h"

#include <glm/gtx/string_cast.hpp>

#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/IntroCue.h"

namespace vorn::test {

void LevelDriveFixture::SetUp() {
    RegisterGameScenes(engine);
    Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
    MakeAnalyticsReady();
}

bool LevelDriveFixture::LoadScene(const LevelCase& c, int vehicle) {
    GameManager& gm = GameManager::Instance();
    gm.currentMode = c.mode;
    gm.selectedLevel = c.level;
    gm.selectedPlayer = vehicle;
    SaveData::Instance().EventsUnlocked = 1;  // the special levels are bought
    // Indexed by the mode's number, so the order must follow the mode values and a new mode needs
    // its own entry.
    static const char* kScene[] = {"MyGamePlayGT", "MyGamePlayMega", "MyGamePlayImpossible", "MyGamePlayMultiPlayer"};
    bool loaded = engine.scenes.LoadNow(kScene[c.mode]);
    EXPECT_TRUE(loaded) << kScene[c.mode];
    return loaded;
}

bool LevelDriveFixture::LoadLevel(const LevelCase& c, int vehicle, int sky) {
    GameManager::Instance().selectedSky = sky;
    if (!LoadScene(c, vehicle)) return false;
    gc = FindObjectOfType<Vorn_GameController>();
    if (!gc) {
        ADD_FAILURE() << "no game controller in the scene";
        return false;
    }
    // The car may come some frames after the load; the wait ends early once it is there and gives
    // up after 30 frames.
    for (int i = 0; i < 30 && !gc->activeCar; ++i) Frame();
    level = gc->Level();
    EXPECT_TRUE(gc->activeCar) << "no player's car";
    EXPECT_NE(level, nullptr) << "no level";
    return gc->activeCar && level;
}

bool LevelDriveFixture::SkipIntro() {
    IntroCue* cue = FindObjectOfType<IntroCue>();
    if (!cue) {
        ADD_FAILURE() << "no intro in the scene";
        return false;
    }
    for (int i = 0; i < 30 && !cue->introStarted(); ++i) Frame();
    Frames(2);  // the intro places the opponents on its first frame
    cue->Skip();
    EXPECT_TRUE(cue->handedOver());
    return cue->handedOver();
}

LevelDriveFixture::Drive LevelDriveFixture::DriveToTheEnd(const std::function<void()>& eachFrame) {
    GameManager& gm = GameManager::Instance();
    // Long enough for any level; time-based ones fail by themselves at their limit.
    double limit = level->isTimeBased ? level->timeInSeconds + 5.0 : 240.0;
    double began = Now();
    Drive drive;
    while (Now() - began < limit) {
        Frame();
        if (eachFrame) eachFrame();
        // Any rank ends the run as finished, second place too; only the closing check asks for
        // rank 1. Waiting for the reward keeps the loop from stopping before it has been counted.
        if (gm.isFinished && gm.playerRank >= 1 && gc->totalReward > 0) {
            drive.finished = true;
            break;
        }
        // Tested after the win, so a frame showing both counts as won; otherwise finished stays
        // false.
        if (gc->gameplay_UI.levelFailPanel->activeSelf() || gc->gameplay_UI.revivePanel->activeSelf()) break;
    }
    drive.seconds = Now() - began;
    return drive;
}

void LevelDriveFixture::ExpectWonWithinTheLimitAndTheChances(const Drive& drive, int coinsBefore) {
    EXPECT_TRUE(drive.finished) << "stopped at " << glm::to_string(gc->activeCar->transform().position()) << " after "
                                << drive.seconds << " s";
    EXPECT_EQ(GameManager::Instance().playerRank, 1);
    // Using up exactly the chances still passes: 3 deaths with 3 chances are accepted.
    EXPECT_LE(gc->deadCount, level->survivalChances);
    if (level->isTimeBased) {
        EXPECT_LT(drive.seconds, level->timeInSeconds);
    }
    // With 100 coins before and a reward of 500, at least 600 are needed; coinsBefore must
    // therefore be read before the drive.
    EXPECT_GE(SaveData::Instance().Coins, coinsBefore + level->winReward);
}

}  // namespace vorn::test
