// The first play's lesson is the player's once: a later run of the game (a new process on the same
// data folder) does not teach it again, and the flag lives in the per-user store, not in the save.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Options.h"
#include "engine/storage/Files.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/presentation/GameTutorial.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Whether a run of the game on that folder, straight into GT level 1, shows the lesson.
bool RunShowsTheLesson(const std::string& folder) {
    ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder});
    r.options.startScene = "MyGamePlayGT";
    App app(r.options);
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    if (!app.Start()) return false;
    for (int i = 0; i < 30; ++i) app.Frame();
    bool shown = FindObjectOfType<GameTutorial>() != nullptr;
    app.engine().Shutdown();
    return shown;
}

TEST(LessonAcrossRuns, IsShownInTheFirstRunOnlyAndKeptBesideTheSave) {
    test::TempFolder folder;
    EXPECT_TRUE(RunShowsTheLesson(folder.path()));
    EXPECT_FALSE(RunShowsTheLesson(folder.path()));
    EXPECT_FALSE(RunShowsTheLesson(folder.path()));
    auto prefs = ReadFile(folder / "prefs.json");
    ASSERT_TRUE(prefs);
    EXPECT_NE(prefs->find("\"TutorialShown\": 1"), std::string::npos) << *prefs;
    auto save = ReadFile(folder / "SavedGame.json");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->find("Tutorial"), std::string::npos);
}

}  // namespace
}  // namespace vorn
