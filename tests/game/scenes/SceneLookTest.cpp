// What the scenes bring besides behaviour: clips from the sound list on the screens' sources,
// music, the sky moods, one chase camera, and the showroom's vehicles.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneSounds.h"
#include "game/screens/Vorn_MainMenu.h"
#include "game/screens/Vorn_PlayerSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Loads real scenes, lets some frames pass and then inspects what they show and play. Sound is
// checked through the audio recorder: Played counts the play events of a clip name, so an exact
// count catches a sound started twice as well as one never started. The rest is read from
// components found in the world, such as the cars, skies and cameras.
class SceneLook : public test::GameFixture {
protected:
    void SetUp() override { RegisterGameScenes(engine); }
    std::size_t Played(const char* clip) const { return engine.audio.recorder()->Count(AudioEventKind::Play, clip); }
};

TEST_F(SceneLook, ClipsComeFromTheSoundList) {
    auto click = SceneSounds::Clip("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->path, "sounds/click.ogg");
    EXPECT_GT(click->length, 0);
    // Comparing the handles, not the contents, shows that the second request returns the same clip
    // object.
    EXPECT_EQ(SceneSounds::Clip("click"), click);  // read once
    // An unknown name gives an empty result and a log line, so callers have to test what they get.
    EXPECT_FALSE(SceneSounds::Clip("kazoo"));
    EXPECT_TRUE(LogHas("sounds/sounds.json has no sound named kazoo"));
}

TEST_F(SceneLook, TheMenuClicksAndPlaysItsMusic) {
    ASSERT_TRUE(engine.scenes.LoadNow("MyMainMenu"));
    Frames(3);
    auto* menu = FindObjectOfType<Vorn_MainMenu>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->defaultBtn_SFX);
    EXPECT_EQ(menu->defaultBtn_SFX->clip->name, "click");
    EXPECT_EQ(Played("music_menu"), 1u);
    // The count of one after this call also shows that loading the menu made no click of its own.
    menu->ShowHelp();
    EXPECT_EQ(Played("click"), 1u);
}

TEST_F(SceneLook, TheShowroomShowsTheChosenVehicleAsACar) {
    ASSERT_TRUE(engine.scenes.LoadNow("MyPlayerSelection"));
    Frames(3);
    auto* screen = FindObjectOfType<Vorn_PlayerSelection>();
    ASSERT_TRUE(screen);
    ASSERT_GE(screen->playerProps.size(), 2u);
    // Counting the active cars, instead of testing the first, lets any vehicle be the chosen one
    // as long as exactly one is visible.
    int shown = 0;
    for (const auto& p : screen->playerProps) {
        ASSERT_TRUE(p.playerObject);
        EXPECT_TRUE(p.playerObject->GetComponent<VehicleController>());
        shown += p.playerObject->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    // Positions count from zero, so this picks the second vehicle; the size check above guarantees
    // that it exists.
    screen->SelectVehicle(1);
    Frames(2);
    EXPECT_TRUE(screen->playerProps[1].playerObject->activeSelf());
    EXPECT_FALSE(screen->playerProps[0].playerObject->activeSelf());
}

TEST_F(SceneLook, GameplayHasMoodsOneChaseCameraEffectsAndAnEngineNote) {
    ASSERT_TRUE(engine.scenes.LoadNow("MyGamePlayGT"));
    // Gives the intro a second to begin before its skip button is looked for. Without such a
    // button the test goes straight on.
    Advance(1);
    // Past the intro, whose cut cameras stand in for the chase view.
    if (GameObject* skip = GameObject::Find("EnableCameras")) skip->GetComponent<Button>()->onClick.Invoke();
    // Half a second more lets the hand-over settle before the cameras are counted.
    Advance(0.5);
    auto* gc = FindObjectOfType<Vorn_GameController>();
    ASSERT_TRUE(gc);
    ASSERT_EQ(gc->selectedSkies.size(), 4u);
    for (const auto& sky : gc->selectedSkies) EXPECT_TRUE(sky->HasProperty("_FogDensity")) << sky->name;
    EXPECT_EQ(FindObjectsOfType<ChaseCamera>().size(), 1u);  // the scene's own rig, or the one put round its camera
    ASSERT_TRUE(Camera::main());
    ASSERT_TRUE(gc->soundProps.checkPointSFX);
    EXPECT_EQ(gc->soundProps.checkPointSFX->clip->name, "checkpoint");
    EXPECT_EQ(gc->soundProps.nitroSFX->clip->name, "nitro");
    // The count covers the intro too, so music restarted at the hand-over would give 2 and fail.
    EXPECT_EQ(Played("music_race"), 1u);
    auto notes = FindObjectsOfType<EngineSound>();
    // An engine sound on any other active car would raise this count. The assertion also guards
    // the access to the first element below.
    ASSERT_EQ(notes.size(), 1u);  // the player's car
    auto* source = notes[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->clip);
    EXPECT_EQ(source->clip->name, "engine_loop");
    EXPECT_TRUE(source->loop);
}

}  // namespace
}  // namespace vorn
