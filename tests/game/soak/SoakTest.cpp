// Soak: many scene transitions and many whole levels in one process on the manual clock. Objects,
// routines and memory come back to what they were after the first round; under the sanitizer
// build LeakSanitizer checks the process at exit.
//
// VORN_SOAK_TRANSITIONS and VORN_SOAK_LEVELS set the counts (scripts/soak: 1,000 and 100).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/TestLevels.h"
#include "game/gameplay/GameplaySessionFixture.h"

namespace vorn {
namespace {

int Count(const char* variable, int fallback) {
    const char* v = std::getenv(variable);
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

// Resident memory of this process in MB.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What grows without bound when something is kept past its scene. AddressSanitizer holds freed
// memory back in its quarantine (256 MB) before reusing it, so there the bound counts that too and
// LeakSanitizer is the sharper check.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ASAN 1
#endif
#endif
#ifdef VORN_ASAN
constexpr double kMemoryGrowthMb = 64 + 256;
#else
constexpr double kMemoryGrowthMb = 64;
#endif

class Soak : public test::GameplaySessionFixture {
protected:
    std::size_t Objects() const { return engine.world.AllObjects(true).size(); }
};

TEST_F(Soak, SceneTransitionsComeBackToTheSameObjectsAndMemory) {
    const char* kScenes[] = {"MyMainMenu",     "MyPlayerSelection",    "MyLevelSelection",     "MyGamePlayGT",
                             "MyGamePlayMega", "MyGamePlayImpossible", "MyGamePlayMultiPlayer"};
    const int kinds = static_cast<int>(std::size(kScenes));
    const int transitions = Count("VORN_SOAK_TRANSITIONS", 100);
    std::vector<std::size_t> firstObjects(kinds);
    double baseline = 0;
    int compared = 0;
    for (int t = 0; t < transitions; ++t) {
        int k = t % kinds;
        GameManager::Instance().currentMode = k >= 3 ? k - 3 : 0;
        GameManager::Instance().selectedLevel = t % TestLevels::kCount;
        // The way screens change scene: by name, at the end of the frame.
        ASSERT_TRUE(engine.scenes.LoadScene(kScenes[k])) << kScenes[k];
        Frames(4);
        ASSERT_EQ(engine.scenes.activeSceneName(), kScenes[k]);
        if (t < kinds) {
            firstObjects[k] = Objects();
        } else if (GameManager::Instance().selectedLevel == k % TestLevels::kCount) {
            // Same scene, same level as the first round: the same objects (give or take the
            // routines still winding down from the scene before).
            EXPECT_EQ(Objects(), firstObjects[k]) << kScenes[k] << " at transition " << t;
            ++compared;
        }
        if (t == kinds) baseline = ResidentMb();
    }
    double growth = ResidentMb() - baseline;
    EXPECT_GT(compared, transitions / 4);
    RecordProperty("transitions", transitions);
    RecordProperty("memoryGrowthKb", static_cast<int>(growth * 1024));
    std::printf("[ soak ] %d scene transitions, resident memory %+.1f MB after the first round\n", transitions, growth);
    EXPECT_LT(growth, kMemoryGrowthMb);
}

TEST_F(Soak, WholeLevelsOneAfterAnotherPayAndSaveEachTime) {
    const int levels = Count("VORN_SOAK_LEVELS", 10);
    double baseline = 0;
    std::size_t objectsAfterFirst = 0;
    int won = 0;
    for (int n = 0; n < levels; ++n) {
        GameManager& gm = GameManager::Instance();
        Vorn_GameController& gc = Open(n % 3, (n / 3) % TestLevels::kCount, n % 3);
        ASSERT_TRUE(gc.activeCar) << "level " << n;
        WaitForHandOver();
        Advance(1);
        int coins = SaveData::Instance().Coins;
        DriveInto(gc, "Finish");
        ASSERT_TRUE(gm.isFinished) << "level " << n;
        Advance(2.5);
        // The last level of a mode ends on the game-complete panel instead.
        ASSERT_TRUE(gc.gameplay_UI.levelCompletePanel->activeSelf() || gc.gameplay_UI.gameCompletePanel->activeSelf())
            << "level " << n;
        EXPECT_GT(SaveData::Instance().Coins, coins);
        won += SaveData::Instance().Coins > coins;
        if (n == 2) {
            baseline = ResidentMb();
            objectsAfterFirst = Objects();
        }
    }
    EXPECT_EQ(won, levels);
    // The last save holds the last win, and loads cleanly.
    EXPECT_EQ(SavedFile()["Coins"], SaveData::Instance().Coins);
    double growth = ResidentMb() - baseline;
    std::printf("[ soak ] %d whole levels won, resident memory %+.1f MB after the first three, objects %zu then %zu\n",
                levels, growth, objectsAfterFirst, Objects());
    RecordProperty("levels", levels);
    RecordProperty("memoryGrowthKb", static_cast<int>(growth * 1024));
    EXPECT_LT(growth, kMemoryGrowthMb);
}

}  // namespace
}  // namespace vorn
