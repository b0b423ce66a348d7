// A level of moving props (a sliding platform, a pushing and a deadly swinging arm, a boost pad)
// recorded with the autopilot replays to the very outcome it was recorded with, again and again:
// the props move by the level's own physics steps, so re-simulating the inputs meets them where
// the recorded run did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/App.h"
#include "app/Options.h"
#include "app/ReplayRunner.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/LevelMover.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/ContentSounds.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// The game's content with the first GT level swapped for a fixture, for as long as it lives.
class ElementContent {
public:
    explicit ElementContent(const std::string& fixture) {
        namespace fs = std::filesystem;
        // Built by appending: GCC 12 warns falsely on chains of string and literal.
        std::string source = VORN_SOURCE_DIR;
        dir_ = folder_.path();
        dir_ += "/content";
        std::string from = source;
        from += "/content";
        fs::copy(fs::path(from), fs::path(dir_), fs::copy_options::recursive);
        std::string fixtureFile = source;
        fixtureFile += "/tests/game/scenes/elements/";
        fixtureFile += fixture;
        std::string level = dir_;
        level += "/levels/gt/01.json";
        fs::copy_file(fs::path(fixtureFile), fs::path(level), fs::copy_options::overwrite_existing);
        // The sound list is read once a run: read it from the game's own content first, so that
        // no later test looks for clips in this folder once it is gone.
        ContentSounds::Clip("click");
        if (const char* was = std::getenv("VORN_STUNTS_CONTENT_DIR")) before_ = was;
        ::setenv("VORN_STUNTS_CONTENT_DIR", dir_.c_str(), 1);
    }
    ~ElementContent() {
        if (before_.empty())
            ::unsetenv("VORN_STUNTS_CONTENT_DIR");
        else
            ::setenv("VORN_STUNTS_CONTENT_DIR", before_.c_str(), 1);
    }

private:
    test::TempFolder folder_;
    std::string dir_, before_;
};

AppOptions ElementReplayOptions(const std::string& folder) {
    ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder, "--seed", "5"});
    EXPECT_EQ(r.error, "");
    return r.options;
}

TEST(ElementReplay, ALevelOfMovingPropsReplaysToItsRecordedOutcome) {
    ElementContent content("moving.json");
    test::TempFolder data;
    std::optional<ReplayRun> run;
    int movers = 0;
    {
        AppOptions o = ElementReplayOptions(data.path());
        o.startScene = "MyGamePlayGT";
        App app(o);
        GameManager& gm = GameManager::Instance();
        gm.currentMode = 0;
        gm.selectedLevel = 0;
        gm.selectedPlayer = 0;
        gm.selectedSky = 0;
        gm.Initialized = true;
        SaveData::instance = std::make_shared<SaveData>();
        ASSERT_TRUE(app.Start());
        Vorn_GameController* gc = nullptr;
        for (int i = 0; i < 200 && !(gc && gc->activeCar); ++i) {
            app.Frame();
            gc = FindObjectOfType<Vorn_GameController>();
        }
        ASSERT_TRUE(gc && gc->activeCar && gc->replay);
        movers = static_cast<int>(FindObjectsOfType<LevelMover>().size());
        Ref<ReplayRecorder> recorder = gc->replay;
        if (GameObject* panel = gc->gameplay_UI.instructionPanel.get())
            for (Button* b : panel->GetComponentsInChildren<Button>())
                if (b->gameObject().name == "StartPlaying" && b->isActiveAndEnabled()) b->Click();
        gc->activeCar->AddComponent<Autopilot>();
        for (int i = 0; i < 120 * 60 && recorder && !recorder->finished(); ++i) app.Frame();
        ASSERT_TRUE(recorder && recorder->finished());
        std::string path;
        for (const auto& e : std::filesystem::directory_iterator(ReplayRecorder::Folder())) path = e.path().string();
        auto bytes = ReadFile(path);
        ASSERT_TRUE(bytes);
        run = ReplayFile::Decode(*bytes, nullptr);
    }
    EXPECT_EQ(movers, 3) << "a platform and two arms";
    ASSERT_TRUE(run);
    EXPECT_EQ(run->result, "won");
    std::string first;
    for (int i = 0; i < 2; ++i) {
        std::string problem;
        auto line = Resimulate(*run, ElementReplayOptions(data.path()), &problem);
        ASSERT_TRUE(line) << problem;
        EXPECT_EQ((*line)["result"], run->result);
        EXPECT_EQ((*line)["hash"], run->hash);
        EXPECT_EQ((*line)["matchesRecording"], true);
        if (i == 0)
            first = line->dump();
        else
            EXPECT_EQ(line->dump(), first);
    }
}

}  // namespace
}  // namespace vorn
