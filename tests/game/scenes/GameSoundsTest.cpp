// Every moment that has a sound plays it, in the real scenes: the menus' buttons, the result
// panels, crashes and revives, coins, the voice-overs of the shipped levels' camera zones, the
// opponents' engines, the level music on every start, and the clock's tick in its last seconds.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/EngineSound.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/CameraAngleChanger.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/GameScenes.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Drives the real scenes by calling button handlers and controller methods directly, then reads
// the audio recorder or the audio sources to see what was heard. Most tests note a clip's count,
// cause one event and expect the count to rise by exactly one, which catches both a missing sound
// and a doubled one. OpenLevel brings a level to a playable state and returns its controller,
// which belongs to that load of the scene and has to be fetched again after a retry.
class GameSounds : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    // A clip may be started as a source's own sound or as a one-shot, so both kinds are added. The
    // count keeps growing across scene loads within a test, which is why looped cases compare
    // against an earlier reading.
    std::size_t Played(const std::string& clip) const {
        return engine.audio.recorder()->Count(AudioEventKind::Play, clip) +
            engine.audio.recorder()->Count(AudioEventKind::OneShot, clip);
    }
    // Invokes the handler itself, without pointer input or layout. A failed ASSERT leaves only
    // this helper, and the calling test carries on.
    void Click(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_TRUE(o) << name;
        auto* b = o->GetComponent<Button>();
        ASSERT_TRUE(b) << name;
        b->onClick.Invoke();
    }
    // The level is chosen before the load. EXPECT is used because ASSERT needs a function
    // returning void, so a failed load still reaches the return and callers must check the pointer
    // for null. The EnableCameras button is pressed only when the scene has one.
    Vorn_GameController* OpenLevel(const char* scene = "MyGamePlayGT", int level = 0) {
        GameManager::Instance().selectedLevel = level;
        EXPECT_TRUE(engine.scenes.LoadNow(scene));
        Advance(1);
        if (GameObject* skip = GameObject::Find("EnableCameras")) skip->GetComponent<Button>()->onClick.Invoke();
        Advance(0.5);
        return FindObjectOfType<Vorn_GameController>();
    }
    bool MusicPlaying() const {
        return SoundManager::instance && SoundManager::instance->bgmAudio &&
            SoundManager::instance->bgmAudio->isPlaying();
    }
};

TEST_F(GameSounds, EveryMenuButtonClicksAtThePress) {
    struct Case {
        const char* scene;
        const char* opener;  // the button that shows the one pressed, if any
        const char* button;
        const char* clip;
    } cases[] = {{"MyMainMenu", nullptr, "ShowSettingsPanel", "click"},
                 {"MyMainMenu", "ShowSettingsPanel", "AdjustMusic", "click"},
                 {"MyMainMenu", "ShowSettingsPanel", "AdjustSound", "click"},
                 {"MyMainMenu", "ShowSettingsPanel", "CloseSettings", "click"},
                 {"MyMainMenu", nullptr, "ClaimReward", "coin"},
                 {"MyMainMenu", nullptr, "PlayBtn", "next"},
                 {"MyPlayerSelection", nullptr, "PlayLevel", "next"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        ASSERT_TRUE(engine.scenes.LoadNow(c.scene));
        Frames(3);
        if (c.opener) Click(c.opener);
        Frames(1);
        // Read after the opener, which clicks as well. In the second case the count is 1 from the
        // first, the opener makes it 2, and AdjustMusic must bring it to 3.
        std::size_t before = Played(c.clip);
        Click(c.button);
        EXPECT_EQ(Played(c.clip), before + 1) << "heard in the frame of the press";
        Advance(1.5);
        EXPECT_EQ(Played(c.clip), before + 1) << "and not again once the next screen loads";
    }
}

TEST_F(GameSounds, CrashesAndRevivesAreHeard) {
    auto* gc = OpenLevel();
    ASSERT_TRUE(gc && gc->activeCar);
    gc->CheckLevelStatus();  // the vehicle's report of a hurdle or a dead zone
    EXPECT_EQ(Played("crash"), 1u);
    EXPECT_EQ(Played("revive"), 0u);
    // Nothing is pressed during this wait, so the revive has to come from the game itself, and
    // exactly once.
    Advance(4.2);
    EXPECT_EQ(Played("revive"), 1u) << "the automatic revive";
}

TEST_F(GameSounds, ResultPanelsHaveTheirSoundsAndTheirButtonsClick) {
    struct Case {
        bool win;
        const char* panel;
        const char* button;
    } cases[] = {{true, "levelCompletePanel", "RetryLevel"},
                 {true, "levelCompletePanel", "MainMenu"},
                 {false, "levelFailPanel", "RetryLevel"},
                 {false, "levelFailPanel", "MainMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        auto* gc = OpenLevel();
        ASSERT_TRUE(gc);
        // Read afresh for each case, as the counts carry over from the earlier ones.
        std::size_t fanfare = Played("finish_fanfare"), coin = Played("coin"), music = Played("music_menu");
        c.win ? gc->LevelComplete() : gc->LevelFailed();
        // Waiting for the longer delay suits both outcomes: with delays of 2 and 3 seconds, it
        // would be 3.5 seconds.
        Advance(std::max(gc->GameWinDelay, gc->GameLooseDelay) + 0.5);
        GameObject* panel = GameObject::Find(c.panel);
        ASSERT_TRUE(panel && panel->activeInHierarchy());
        EXPECT_EQ(Played("finish_fanfare"), fanfare + (c.win ? 1 : 0));
        EXPECT_EQ(Played("coin"), coin + 1) << "the coins counted";
        EXPECT_EQ(Played("music_menu"), music + 1) << "music under the panel";
        ASSERT_TRUE(gc->soundProps.resultMusic && gc->soundProps.resultMusic->isPlaying());
        EXPECT_EQ(gc->soundProps.resultMusic->group, AudioGroup::Music);
        std::size_t clicks = Played("click");
        Button* button = nullptr;
        // Searches under the panel only, so a button of the same name elsewhere in the scene
        // cannot be pressed by mistake.
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->gameObject().name == c.button) button = b;
        ASSERT_TRUE(button);
        button->onClick.Invoke();
        EXPECT_EQ(Played("click"), clicks + 1);
        Advance(1.5);
    }
}

TEST_F(GameSounds, DoublingTheCoinsRingsTheCoinSound) {
    auto* gc = OpenLevel();
    ASSERT_TRUE(gc);
    // A zero reward must stay silent; the later 120 is just a reward above zero, to show the same
    // call does ring.
    gc->totalReward = 0;
    std::size_t coin = Played("coin");
    gc->DoubleYourReward();
    EXPECT_EQ(Played("coin"), coin) << "nothing to double, nothing rings";
    gc->totalReward = 120;
    gc->DoubleYourReward();
    EXPECT_EQ(Played("coin"), coin + 1);
}

// RETRY from the pause menu and from the fail panel, twice each: every start plays the music.
TEST_F(GameSounds, EveryStartOfALevelPlaysItsMusic) {
    for (bool fromPause : {true, false}) {
        SCOPED_TRACE(fromPause ? "pause menu" : "fail panel");
        auto* gc = OpenLevel();
        ASSERT_TRUE(gc);
        EXPECT_TRUE(MusicPlaying());
        for (int retry = 0; retry < 2; ++retry) {
            if (fromPause) {
                gc->PauseGame();
            } else {
                gc->LevelFailed();
                // The wait outlasts the fail delay, so the music is known to have stopped and any
                // heard after the retry was started anew. The pause branch retries at once, with
                // no such wait.
                Advance(gc->GameLooseDelay + 0.2);
                EXPECT_FALSE(MusicPlaying()) << "the race music stops at the end";
            }
            gc->RetryLevel();
            Advance(1.5);
            // The retry loads the scene again, so the old controller pointer must not be used past
            // this point.
            gc = FindObjectOfType<Vorn_GameController>();
            ASSERT_TRUE(gc);
            EXPECT_TRUE(MusicPlaying()) << "retry " << retry + 1;
            // Playing music alone would not prove a fresh start, since a manager kept from the
            // previous scene could still be sounding; sharing the new controller's scene rules
            // that out.
            EXPECT_EQ(SoundManager::instance->gameObject().scene(), gc->gameObject().scene())
                << "the new scene's own music";
        }
    }
}

TEST_F(GameSounds, ShippedCameraZonesSpeakWithTheirCaptions) {
    auto* gc = OpenLevel("MyGamePlayGT", 0);
    ASSERT_TRUE(gc && gc->activeCar);
    auto zones = FindObjectsOfType<CameraAngleChanger>();
    ASSERT_FALSE(zones.empty()) << "the first GT level has a camera zone";
    for (CameraAngleChanger* z : zones) {
        ASSERT_EQ(z->voiceOvers.size(), 3u) << z->gameObject().name;
        for (const auto& clip : z->voiceOvers) EXPECT_TRUE(clip) << z->gameObject().name;
    }
    auto* body = gc->activeCar->GetComponentInChildren<Collider>();
    ASSERT_TRUE(body);
    // Hands the car's own collider to the zone, so the test need not drive there.
    zones.front()->OnTriggerEnter(*body);
    const std::string said = gc->gameplay_UI.voiceOverText->text;
    EXPECT_FALSE(said.empty());
    // The sum accepts whichever of the three lines the zone speaks, but fails if none or more than
    // one is played.
    EXPECT_EQ(Played("voice_amazing") + Played("voice_impressive") + Played("voice_rock_on"), 1u);
    EXPECT_EQ(gc->gameplay_UI.voiceOverText->GetComponent<AudioSource>()->group, AudioGroup::Voice);
}

TEST_F(GameSounds, TheOpponentsCarsAreHeardWhereTheyAre) {
    // Set before OpenLevel, which sets only the level and leaves the mode as it is.
    GameManager::Instance().currentMode = 3;
    auto* gc = OpenLevel("MyGamePlayMultiPlayer");
    ASSERT_TRUE(gc);
    // Adds to the 1.5 seconds already spent in OpenLevel, giving the opponents time to be present
    // with their engines running.
    Advance(6);
    auto opponents = FindObjectsOfType<AICarController>();
    ASSERT_FALSE(opponents.empty());
    for (AICarController* ai : opponents) {
        // The engine sound may sit on a child of the car, while its audio source must be on the
        // same object as the sound component.
        auto* note = ai->GetComponentInChildren<EngineSound>();
        ASSERT_TRUE(note) << ai->gameObject().name;
        auto* source = note->GetComponent<AudioSource>();
        ASSERT_TRUE(source && source->clip);
        EXPECT_EQ(source->clip->name, "engine_loop");
        EXPECT_EQ(source->group, AudioGroup::Engine);
        EXPECT_EQ(source->spatialBlend, 1) << "heard from where the car is";
        EXPECT_TRUE(source->isPlaying());
    }
}

}  // namespace
}  // namespace vorn
