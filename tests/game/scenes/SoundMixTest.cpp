// The game's sound as a player hears it: the real scenes, clips and mix, rendered by the SDL back
// end in step with the manual clock and measured from what it mixed (as sox's stats would):
// routing of the music and sound settings, the balance of the groups, headroom, and loops that
// join without a jump.
#include <gtest/gtest.h>

#include <SDL_hints.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/Content.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneSounds.h"
#include "game/screens/Vorn_MainMenu.h"
#include "support/AudioLevels.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

using test::AudioLevels;

constexpr int kRate = MixerAudioBackend::kFrequency;
constexpr double kSilentDb = -70;

class SoundMix : public test::GameFixture {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string why;
        auto b = MixerAudioBackend::Open(engine.log, engine.world, Content::Folder(), &why,
                                         MixerAudioBackend::Mode::Clocked);
        if (!b) GTEST_SKIP() << "no dummy audio device here: " << why;
        mixer = b.get();
        engine.audio.SetBackend(std::move(b));
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    void TearDown() override {
        engine.Shutdown();
        engine.audio.SetBackend(nullptr);
        GameFixture::TearDown();
    }
    // What the mixer made over the next `seconds` of the game.
    std::vector<float> Record(double seconds) {
        mixer->StartRecording(seconds + 1);
        Advance(seconds);
        return mixer->TakeRecording();
    }
    AudioLevels Hear(double seconds) { return test::Measure(Record(seconds), kRate); }
    void Click(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_TRUE(o) << name;
        auto* b = o->GetComponent<Button>();
        ASSERT_TRUE(b) << name;
        b->onClick.Invoke();
    }
    void OpenMenu() {
        ASSERT_TRUE(engine.scenes.LoadNow("MyMainMenu"));
        Advance(0.5);
    }
    // A gameplay scene past its intro, the player's car idling.
    Vorn_GameController* OpenLevel(const char* scene = "MyGamePlayGT") {
        EXPECT_TRUE(engine.scenes.LoadNow(scene));
        Advance(1);
        if (GameObject* skip = GameObject::Find("EnableCameras")) skip->GetComponent<Button>()->onClick.Invoke();
        Advance(1);
        return FindObjectOfType<Vorn_GameController>();
    }
    MixerAudioBackend* mixer = nullptr;
};

// The player's two settings on the menu and in a level: MUSIC rules the music (the race's too,
// which starts from the scene's sound manager), SOUND every other sound.
TEST_F(SoundMix, MusicAndSoundEachSilenceOnlyTheirOwn) {
    struct Case {
        bool music, sound;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " + (c.sound ? "on" : "off"));
        SaveData::Instance().isMusic = c.music;
        SaveData::Instance().isSound = c.sound;
        engine.audio.SetGroupGain(AudioGroup::Music, 1);
        OpenMenu();
        EXPECT_EQ(Hear(1).RmsDb() > kSilentDb, c.music) << "the menu music";
        // The click alone: the test takes the music's own gain out (the player's setting stays).
        engine.audio.SetGroupGain(AudioGroup::Music, 0);
        Advance(0.1);
        Click("ShowHelp");
        EXPECT_EQ(Hear(0.1).PeakDb() > kSilentDb, c.sound) << "the click";

        engine.audio.SetGroupGain(AudioGroup::Music, 1);
        auto* gc = OpenLevel();
        ASSERT_TRUE(gc);
        ASSERT_TRUE(SoundManager::instance && SoundManager::instance->bgmAudio);
        EXPECT_EQ(SoundManager::instance->bgmAudio->group, AudioGroup::Music);
        // The car idles throughout: with music and sound both off the level is silent.
        AudioLevels level = Hear(1);
        EXPECT_EQ(level.RmsDb() > kSilentDb, c.music || c.sound) << level.RmsDb();
        engine.audio.SetGroupGain(AudioGroup::Music, 0);
        Advance(0.1);
        EXPECT_EQ(Hear(1).RmsDb() > kSilentDb, c.sound) << "the engine without the music";
        engine.audio.SetGroupGain(AudioGroup::Music, 1);
    }
}

// The balance: a button's click, heard alone, peaks no higher than a little over the menu
// music's peaks, and the level clock's tick stays under the race (the music and the idling car).
TEST_F(SoundMix, ClicksAndTheClockTickSitNearTheMusic) {
    OpenMenu();
    AudioLevels music = Hear(2);
    ASSERT_GT(music.RmsDb(), -40) << "the menu music is heard";
    engine.audio.SetGroupGain(AudioGroup::Music, 0);  // the click alone
    Advance(0.1);
    double loudest = -200;
    for (const char* button : {"ShowHelp", "PlayBtn"}) {
        Click(button);
        loudest = std::max(loudest, Hear(0.12).PeakDb());
        Advance(0.3);
    }
    EXPECT_GT(loudest, -30) << "the clicks are heard";
    EXPECT_LE(loudest, music.PeakDb() + 3) << "a click peaks " << loudest << " dBFS, the music " << music.PeakDb();

    engine.audio.SetGroupGain(AudioGroup::Music, 1);
    auto* gc = OpenLevel();
    ASSERT_TRUE(gc && gc->soundProps.countDownSFX);
    AudioLevels race = Hear(2);
    engine.audio.SetGroupGain(AudioGroup::Music, 0);
    engine.audio.SetGroupGain(AudioGroup::Engine, 0);
    Advance(0.1);
    gc->soundProps.countDownSFX->Play();
    AudioLevels tick = Hear(0.06);
    EXPECT_GT(tick.PeakDb(), -40) << "the tick is heard";
    EXPECT_LE(tick.PeakDb(), race.PeakDb())
        << "the tick peaks " << tick.PeakDb() << " dBFS, the race " << race.PeakDb();
}

// On the pause panel the buttons click as on any screen, while the race (its music, the idling
// car) holds until the game resumes.
TEST_F(SoundMix, APausedGameHoldsItsSoundsButItsButtonsAreHeard) {
    auto* gc = OpenLevel();
    ASSERT_TRUE(gc && gc->soundProps.clickSFX);
    ASSERT_GT(Hear(1).RmsDb(), kSilentDb) << "the race is heard";
    Click("pauseBtn");
    ASSERT_TRUE(AudioListener::pause());
    Advance(0.2);
    // The game stands still while paused: nothing of the race is heard.
    EXPECT_LT(Hear(1).PeakDb(), kSilentDb) << "the race while paused";
    // The panel's buttons click (heard alone) while the game is still paused: RETRY and MENU leave
    // the level with the listener paused until the next screen.
    for (const char* button : {"RetryLevel", "MainMenu"}) {
        SCOPED_TRACE(button);
        gc = OpenLevel();
        ASSERT_TRUE(gc);
        Click("pauseBtn");
        engine.audio.SetGroupGain(AudioGroup::Music, 0);
        engine.audio.SetGroupGain(AudioGroup::Engine, 0);
        Advance(0.2);
        ASSERT_TRUE(AudioListener::pause());
        Click(button);
        EXPECT_GT(Hear(0.12).PeakDb(), -40) << "the click";
        engine.audio.SetGroupGain(AudioGroup::Music, 1);
        engine.audio.SetGroupGain(AudioGroup::Engine, 1);
    }
}

// Each moment of a level, heard alone over silence, peaks where the mix puts it: effects well
// under full scale, the voice-overs above them, nothing near the limiter's ceiling on its own.
TEST_F(SoundMix, EachGameplaySoundPeaksWhereTheMixPutsIt) {
    auto* gc = OpenLevel();
    ASSERT_TRUE(gc);
    engine.audio.SetGroupGain(AudioGroup::Music, 0);
    engine.audio.SetGroupGain(AudioGroup::Engine, 0);
    Advance(0.2);
    GamePlay_Sounds& s = gc->soundProps;
    struct Case {
        const char* name;
        Ref<AudioSource> source;
        double low, high;  // dBFS
    } cases[] = {{"checkpoint", s.checkPointSFX, -18, -9},
                 {"pickup", s.nitroPickSFX, -18, -9},
                 {"crash", s.crashSFX, -18, -9},
                 {"revive", s.reviveSFX, -18, -9},
                 {"win", s.winSFX, -18, -9},
                 {"lose", s.loseSFX, -18, -9},
                 {"coin", s.coinSFX, -18, -9},
                 {"fanfare", s.fanfareSFX, -18, -9},
                 {"nitro start", s.nitroStartSFX, -18, -9},
                 {"click", s.clickSFX, -20, -10},
                 {"tick", s.countDownSFX, -24, -12}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.source) << c.name;
        c.source->Play();
        AudioLevels l = Hear(c.source->clip ? c.source->clip->length + 0.05 : 0.1);
        EXPECT_GE(l.PeakDb(), c.low) << c.name;
        EXPECT_LE(l.PeakDb(), c.high) << c.name;
        Advance(0.3);
    }
}

// Headroom: the loudest moment of a level (checkpoint, nitro pickup and the clock's tick at once,
// over the music and the engine at full throttle) stays under full scale before the limiter, and
// nothing reaches full scale after it.
TEST_F(SoundMix, CheckpointPickupAndTickTogetherDoNotClip) {
    auto* gc = OpenLevel();
    ASSERT_TRUE(gc);
    GamePlay_Sounds& s = gc->soundProps;
    ASSERT_TRUE(s.checkPointSFX && s.nitroPickSFX && s.countDownSFX);
    mixer->mixer().TakeUnlimitedPeak();
    mixer->StartRecording(2);
    for (int i = 0; i < 3; ++i) {
        s.checkPointSFX->Play();
        s.nitroPickSFX->Play();
        s.countDownSFX->Play();
        Advance(0.5);
    }
    auto l = test::Measure(mixer->TakeRecording(), kRate);
    EXPECT_EQ(l.clipped, 0u);
    EXPECT_LT(l.PeakDb(), -1.0 + 0.01);
    EXPECT_LT(mixer->mixer().TakeUnlimitedPeak(), 1.0f) << "the mix itself keeps its headroom";
    EXPECT_GT(l.PeakDb(), -20) << "and is heard";
}

// Every clip the game loops (music, engine notes, the nitro hiss) joins its end to its start with
// no larger step than the largest one inside it, as the mixer plays it.
TEST_F(SoundMix, EveryLoopedClipJoinsWithoutAJump) {
    std::set<std::string> checked;
    auto check = [&](const std::shared_ptr<AudioClip>& clip) {
        if (!clip || !checked.insert(clip->name).second) return;
        auto b = mixer->Decode(*clip);
        ASSERT_TRUE(b && b->frames() > 2) << clip->name;
        for (int ch = 0; ch < 2; ++ch) {
            float inside = 0;
            const auto& x = b->samples;
            for (std::size_t i = 1; i < b->frames(); ++i)
                inside = std::max(inside, std::abs(x[i * 2 + ch] - x[(i - 1) * 2 + ch]));
            float across = std::abs(x[ch] - x[(b->frames() - 1) * 2 + ch]);
            EXPECT_LE(across, inside) << clip->name << " jumps " << across << " at its loop point, at most " << inside
                                      << " inside";
        }
    };
    auto collect = [&] {
        for (AudioSource* a : FindObjectsOfType<AudioSource>(true))
            if (a->loop) check(a->clip);
        for (SoundManager* m : FindObjectsOfType<SoundManager>(true))
            for (const auto& clip : m->backgroundMusic) check(clip);
    };
    OpenMenu();
    collect();
    for (const char* scene : {"MyPlayerSelection", "MyLevelSelection", "MyGamePlayGT", "MyGamePlayMultiPlayer"}) {
        if (std::string(scene).find("GamePlay") != std::string::npos) {
            ASSERT_TRUE(OpenLevel(scene));
            Advance(6);  // the race's opponents come with the intro
        } else {
            ASSERT_TRUE(engine.scenes.LoadNow(scene));
            Advance(0.5);
        }
        collect();
    }
    for (const char* expected : {"music_menu", "music_race", "engine_loop", "nitro"})
        EXPECT_TRUE(checked.count(expected)) << expected;
}

// The mix file is designer data: a bad value is a log line naming it, and the level it would have
// set stays as it was; the good ones apply.
class SoundMixFile : public test::SceneFixture {
protected:
    void TearDown() override {
        Content::SetFolder(previous);
        SceneFixture::TearDown();
    }
    std::string previous = Content::Folder();
    test::TempFolder folder;
};

TEST_F(SoundMixFile, BadValuesAreReportedAndLeftOut) {
    if (std::getenv("VORN_STUNTS_CONTENT_DIR")) GTEST_SKIP() << "the content folder is fixed by the environment";
    std::filesystem::create_directories(folder / "sounds");
    std::ofstream(folder / "sounds/mix.json")
        << R"({"master": 2, "groups": {"music": 0.5, "bass": 1, "ui": "loud", "voice": 0.25}})";
    Content::SetFolder(folder.path());
    SceneSounds::ApplyMix(engine.audio);
    EXPECT_EQ(engine.audio.masterGain(), 1);
    EXPECT_TRUE(LogHas("sounds/mix.json: master must be a number from 0 to 1; the engine's level stays"));
    EXPECT_TRUE(LogHas("sounds/mix.json: no mix group named bass"));
    EXPECT_TRUE(LogHas("sounds/mix.json: ui must be a number from 0 to 1; the engine's level stays"));
    EXPECT_EQ(engine.audio.groupGain(AudioGroup::UI), 1);
    EXPECT_FLOAT_EQ(engine.audio.groupGain(AudioGroup::Music), 0.5f);
    EXPECT_FLOAT_EQ(engine.audio.groupGain(AudioGroup::Voice), 0.25f);

    std::ofstream(folder / "sounds/mix.json") << "[1, 2]";
    SceneSounds::ApplyMix(engine.audio);
    EXPECT_TRUE(LogHas("sounds/mix.json is not an object; the engine's levels stay"));
    EXPECT_FLOAT_EQ(engine.audio.groupGain(AudioGroup::Music), 0.5f);
}

}  // namespace
}  // namespace vorn
