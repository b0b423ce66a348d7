// The frame-rate label: its text, the pause, surviving scenes and the frame-rate target.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/scenes/SceneLoader.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/FPSDisplay.h"
#include "game/screens/Vorn_SplashScreen.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Checks the frame-rate label by stepping frames and changing the time scale under an FPSDisplay
// built with its Text. The display measures in intervals timed by game time, so a pause freezes
// the wait, and the label has to turn to "Pause" without waiting for it to end.
class Fps : public test::GameFixture {
protected:
    void MakeDisplay() {
        Build("WithFps", [&] {
            GameObject& o = GameObject::Create("FPSDisplay");
            text = o.AddComponent<Text>();
            fps = o.AddComponent<FPSDisplay>();
            fps->_text = text;
        });
    }
    FPSDisplay* fps = nullptr;
    Text* text = nullptr;
};

TEST_F(Fps, ShowsTheRateWithoutASpaceAfterTheColon) {
    MakeDisplay();
    Frame();
    // Five frames after the first are still short of the 0.1-second interval, so no label exists
    // yet. The sixth completes it.
    Frames(5);
    EXPECT_EQ(fps->label, "");
    Frame();  // 0.1 s after the first frame
    EXPECT_EQ(fps->label, "FPS :60");
    Frame();
    EXPECT_EQ(text->text, "FPS :60");
    EXPECT_NEAR(fps->count, 60, 1e-3);
}

TEST_F(Fps, SaysPauseWhileTheTimeScaleIsNotOne) {
    MakeDisplay();
    Advance(0.2);
    ASSERT_EQ(fps->label, "FPS :60");
    Time::SetTimeScale(0);  // in the middle of the wait between two measurements
    Frame();
    EXPECT_EQ(fps->label, "Pause");
    // With a time scale of 0 the wait never ends, however many frames pass, so the text must hold.
    Advance(5);
    EXPECT_EQ(text->text, "Pause") << "held inside a scaled wait";
    Time::SetTimeScale(0.5f);  // slow motion is not 1 either
    Advance(0.5);
    EXPECT_EQ(fps->label, "Pause");
    Time::SetTimeScale(1);
    Advance(1.2);
    EXPECT_EQ(fps->label, "FPS :60");
}

TEST_F(Fps, StartedDuringAPauseSaysPauseFromTheFirstFrame) {
    Time::SetTimeScale(0);
    MakeDisplay();
    Frame();
    Frame();
    EXPECT_EQ(text->text, "Pause");
}

TEST_F(Fps, RoundsHalvesToTheEvenNumber) {
    // Halves go to the even neighbour: 59.5 and 60.5 both give 60, 61.5 gives 62 and 0.5 gives 0.
    const std::pair<double, const char*> cases[] = {{59.5, "FPS :60"}, {60.5, "FPS :60"}, {61.5, "FPS :62"},
                                                    {29.4, "FPS :29"}, {0.5, "FPS :0"},   {144.0, "FPS :144"}};
    for (auto& [rate, label] : cases) EXPECT_EQ(FPSDisplay::Label(rate), label) << rate;
}

TEST_F(Fps, SurvivesSceneLoadsAndSetsSixtyWhichTheSplashLowersToThirty) {
    engine.scenes.Register(0, "Other", [] {});
    MakeDisplay();
    EXPECT_EQ(engine.device.targetFrameRate(), 60);
    engine.scenes.LoadNow("Other");
    EXPECT_TRUE(GameObject::Find("FPSDisplay"));
    Build("Splash", [] { GameObject::Create("Vorn_SplashScreen").AddComponent<Vorn_SplashScreen>(); });
    Frame();
    EXPECT_EQ(engine.device.targetFrameRate(), 30);
    Advance(1);
    // The target is now 30 but the label still says 60, because it reports the frames that really
    // ran and not the target.
    EXPECT_EQ(fps->label, "FPS :60") << "still measuring";
}

// The splash scene of the game carries one: its label shows the rate while the splash does, and
// the frame-rate target is the splash's 30.
TEST_F(Fps, TheSplashSceneShowsTheRate) {
    RegisterGameScenes(engine);
    SceneManager::LoadScene("MySplashScreen");
    Frames(2);
    auto* fps = FindObjectOfType<FPSDisplay>();
    ASSERT_NE(fps, nullptr);
    ASSERT_TRUE(fps->_text);
    Advance(0.7);
    EXPECT_EQ(fps->_text->text.rfind("FPS :", 0), 0u) << fps->_text->text;
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

}  // namespace
}  // namespace vorn
