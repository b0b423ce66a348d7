// The level session: start, timer, pause, deaths and revives, leaving, the sky.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "game/gameplay/GameplayFixture.h"
#include "engine/vehicle/PlayerVehicleInput.h"
#include "game/gameplay/GameplayKeys.h"
#include "game/presentation/ControlHint.h"

namespace vorn {
namespace {

using test::GameplayFixture;

// Plays whole level sessions through the game controller: the start, the clock, pausing, deaths
// with their revives, the end and its coins, the sky and the sound groups. Play builds a level
// with changed properties and leaves the controller in gc; Advance then lets real time pass and
// Frames runs a few frames, so timed steps are checked just before and just after they fall due.
// GameManager and SaveData are shared between sessions, which matters wherever a test calls Play
// more than once. The later tests add GameplayKeys, which turns key presses into the same calls
// the screen buttons make.
class GameController : public GameplayFixture {};

// Mode and level are indices from zero, while the event's name and the number on the screen count
// levels from one: index 2 reads as level 3.
struct GameControllerStartCase {
    int mode;
    int level;
    const char* event;
};

TEST_F(GameController, SendsTheStartEventOfItsModeCountingLevelsFromOne) {
    for (GameControllerStartCase c : {GameControllerStartCase{0, 2, "gt_stunts_level_3_started"},
                                      GameControllerStartCase{1, 4, "mega_ramp_level_5_started"},
                                      GameControllerStartCase{2, 0, "impossible_level_1_started"},
                                      GameControllerStartCase{3, 1, "multiplayer_level_2_started"}}) {
        SCOPED_TRACE(c.event);
        Play(c.mode, c.level, {}, 5);
        auto names = Events();
        // Searched for rather than compared with the whole list, since other events may be sent
        // around the start.
        EXPECT_NE(std::find(names.begin(), names.end(), c.event), names.end());
        EXPECT_EQ(gc->gameplay_UI.gameLevel->text, std::to_string(c.level + 1));
    }
}

TEST_F(GameController, DebugSelectionPlaysTheGivenLevelAndCreatesTheCarAtTheSpawnPoint) {
    // A selection that debug mode has to override: level index 2 must give way to the 0 that
    // playLevel 1 stands for.
    GameManager::Instance().selectedLevel = 2;
    GameManager::Instance().currentMode = 2;
    // Debug: counted from 1 and written back into the session record.
    Build("Debug", [&] {
        auto* c = GameObject::Create("gc").AddComponent<Vorn_GameController>();
        c->isDebug = true;
        c->playLevel = 1;
        c->currentMode = 3;
        c->currentPlayer = 1;
        c->currentTexture = 1;
        c->currentSky = 1;
        // A single mode with three levels. The session record gets mode 3 - 1 = 2, yet the
        // controller's own currentMode ends as 0, the one valid index into this list.
        c->modeProps.push_back(ModeProps{{Gameplay_Level_Props{}, Gameplay_Level_Props{}, Gameplay_Level_Props{}}});
        gc = c;
    });
    Frame();
    EXPECT_EQ(gc->currentLevel, 0);
    EXPECT_EQ(gc->currentMode, 0);
    EXPECT_EQ(GameManager::Instance().currentMode, 2);
    EXPECT_EQ(GameManager::Instance().selectedSky, 0);

    // The second half is an ordinary start, without the debug fields.
    Play(2, 1);
    ASSERT_TRUE(gc->activeCar);
    EXPECT_NEAR(glm::distance(gc->activeCar->transform().position(), spawn->position()), 0,
                0.02);  // two frames of falling
    EXPECT_NEAR(gc->resetRotation.y, 30, 1e-3);
    EXPECT_TRUE(Shown(gc->gameplay_UI.pauseBtn));
}

TEST_F(GameController, SurvivalChancesReviveThatManyDeathsAndTheNextFails) {
    for (int chances : {0, 2, 5}) {
        SCOPED_TRACE(chances);
        Play(2, 0, [chances](Gameplay_Level_Props& l, int) { l.survivalChances = chances; });
        // With no chances the loop does not run at all, and the first death below already fails
        // the level.
        for (int death = 1; death <= chances; ++death) {
            gc->CheckLevelStatus();
            EXPECT_FALSE(Shown(controls));
            // The two waits add up to 3.9 s and then 4.1 s, one on each side of the four seconds a
            // revive takes.
            Advance(3.9);
            EXPECT_FALSE(Shown(controls)) << "revived before 4 s";
            Advance(0.2);
            EXPECT_TRUE(Shown(controls)) << "death " << death << " not revived";
            EXPECT_EQ(gc->deadCount, death);
        }
        // One death more than there are chances: the same wait now brings the fail panel, and the
        // controls stay hidden.
        gc->CheckLevelStatus();
        Advance(4.2);
        EXPECT_FALSE(Shown(controls));
        EXPECT_TRUE(Shown(gc->gameplay_UI.levelFailPanel));
        EXPECT_EQ(SaveData::Instance().Coins, 50);
        // The 50 coins for a failed level would otherwise add up over the cases.
        SaveData::Instance().Coins = 0;
    }
}

TEST_F(GameController, ReviveComesFourRealSecondsAfterTheDeathEvenWhenTimeStandsStill) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 2; });
    VehicleManager* vm = Manager();
    ASSERT_NE(vm, nullptr);
    auto& rb = *gc->activeCarRB;
    // Nitro is burning when the car dies, so that the test can see the death switch it off and the
    // revive leave no blur behind.
    gc->NitroDown();
    Frames(3);
    EXPECT_EQ(gc->blurMat->GetFloat("_Size"), 0.5f);
    vm->DestroyVehicle();  // a hurdle: parked high, no gravity
    EXPECT_FALSE(rb.useGravity);
    EXPECT_FALSE(gc->isNitro);
    // With the time scale at zero a wait in game time would never end; only a wait in real time
    // can bring the revive.
    Time::SetTimeScale(0);
    // The waits run to 1.1, 3.9 and 4.1 s after the death: the chance panel is up, the car is
    // still parked high, and then it is back at the spawn point.
    Advance(1.1);
    EXPECT_TRUE(Shown(gc->gameplay_UI.chancePanel));
    Advance(2.8);
    EXPECT_GT(gc->activeCar->transform().position().y, 500);
    Advance(0.2);
    EXPECT_FALSE(Shown(gc->gameplay_UI.chancePanel));
    EXPECT_NEAR(glm::distance(gc->activeCar->transform().position(), spawn->position()), 0, 1e-3);
    EXPECT_TRUE(rb.useGravity);
    // Exactly zero, not nearly: the speed from before the death must not survive, or the car would
    // roll off its reset pose.
    EXPECT_EQ(glm::length(rb.velocity()), 0);
    EXPECT_EQ(gc->blurMat->GetFloat("_Size"), 0);
    EXPECT_FALSE(GameManager::Instance().isFinished);
    EXPECT_FALSE(gc->isNitro);
}

TEST_F(GameController, ReviveAtACheckpointIsOneUnitAboveUprightAndFacesAlongTheRoad) {
    // A car that crossed the gate at an angle, tumbling, or even backwards, comes back facing the
    // way the road runs there: the gate's own heading, not the car's.
    for (float carYaw : {75.0f, 40.0f, -140.0f}) {
        SCOPED_TRACE(carYaw);
        Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 1; });
        GameObject& car = *gc->activeCar;
        car.transform().SetPosition({20, 4, 40});
        // Pitch and roll are far from level on purpose; only a reset that drops both can put the
        // car upright.
        car.transform().SetEulerAngles({170, carYaw, 20});  // tumbling through the checkpoint
        constexpr float kRoad = 40;  // the road's heading at the gate
        GameObject& cp = GameObject::Create("cp");
        cp.tag = "CheckPoint";
        cp.transform().SetPosition({21, 9, 41});
        cp.transform().SetEulerAngles({0, kRoad, 0});
        auto* box = cp.AddComponent<BoxCollider>();
        box->isTrigger = true;
        Manager()->OnTriggerEnter(*box);
        // The gate gives 21 and 41 across the ground, the car's height 4 + 1 gives the 5; the
        // gate's own height of 9 plays no part.
        EXPECT_NEAR(glm::distance(gc->resetPosition, glm::vec3(21, 5, 41)), 0, 1e-4);
        gc->CheckLevelStatus();
        Advance(3.95);
        EXPECT_FALSE(Shown(controls));
        // Going on frame by frame catches the pose before the car can fall or roll away from it.
        // The limit of one second keeps a revive that never comes from hanging the test.
        for (double until = Now() + 1; !Shown(controls) && Now() < until;) Frame();  // stop at the revive's own frame
        glm::vec3 at = car.transform().position();
        EXPECT_NEAR(glm::distance(at, glm::vec3(21, 5, 41)), 0, 0.05);
        EXPECT_NEAR(glm::dot(car.transform().up(), glm::vec3(0, 1, 0)), 1, 1e-3);
        glm::vec3 fwd = car.transform().forward();
        // For a heading of 40 degrees the forward vector is (sin 40, 0, cos 40), about (0.64, 0,
        // 0.77).
        EXPECT_NEAR(fwd.x, std::sin(glm::radians(kRoad)), 1e-3);
        EXPECT_NEAR(fwd.z, std::cos(glm::radians(kRoad)), 1e-3);
    }
}

// The time that goes in, the text it gives and the values the controller holds afterwards.
struct TimeCase {
    int minutes, seconds;
    const char* shows;
    int minutesAfter, secondsAfter;
};

// A whole minute is kept as the minute before plus 60 seconds, so 1 and 0 become 0 and 60 while
// the text still says 01 : 00. One second less is then 0 and 59, with no borrowing from the
// minutes. At 0 and 0 there is no minute to carry, and both stay zero.
TEST_F(GameController, SetTimeFormatsAndCarriesAWholeMinuteAsSixtySeconds) {
    Play(2, 0);
    for (TimeCase c :
         {TimeCase{2, 5, "02 : 05", 2, 5}, TimeCase{12, 40, "12 : 40", 12, 40}, TimeCase{1, 0, "01 : 00", 0, 60},
          TimeCase{0, 60, "01 : 00", 0, 60}, TimeCase{1, 1, "01 : 01", 1, 1}, TimeCase{0, 59, "00 : 59", 0, 59},
          TimeCase{0, 0, "00 : 00", 0, 0}}) {
        SCOPED_TRACE(c.shows);
        gc->totalMinutes = c.minutes;
        gc->totalSeconds = c.seconds;
        gc->SetTime();
        EXPECT_EQ(gc->gameplay_UI.levelTime->text, c.shows);
        EXPECT_EQ(gc->totalMinutes, c.minutesAfter);
        EXPECT_EQ(gc->totalSeconds, c.secondsAfter);
    }
}

TEST_F(GameController, TimerStartsFromTheLimitCountsInRealTimeAndHoldsWhilePaused) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) {
        l.isTimeBased = true;
        l.timeInSeconds = 120;
    });
    // 120 s are two whole minutes, stored as 1 and 60 by the same carrying.
    EXPECT_EQ(gc->totalMinutes, 1);
    EXPECT_EQ(gc->totalSeconds, 60);
    EXPECT_EQ(gc->gameplay_UI.levelTime->text, "02 : 00");
    gc->StartPlaying();
    gc->StartPlaying();  // a second press does not double the clock
    // Stops 0.05 s short of the first second; the next wait goes 0.05 s past it. A clock started
    // twice would show 01 : 58 there.
    Advance(0.95);
    EXPECT_EQ(gc->gameplay_UI.levelTime->text, "02 : 00");
    Advance(0.1);
    EXPECT_EQ(gc->gameplay_UI.levelTime->text, "01 : 59");
    gc->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(Shown(gc->gameplay_UI.pausePanel));
    // The clock runs in real time, so stopping game time alone would not hold it: three seconds
    // pass here and none may be taken off.
    Advance(3);
    EXPECT_EQ(gc->gameplay_UI.levelTime->text, "01 : 59");
    gc->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(gc->gameplay_UI.pausePanel));
    // One more second of play moves the clock by one, so the paused seconds are not made up after
    // resuming.
    Advance(1);
    EXPECT_EQ(gc->gameplay_UI.levelTime->text, "01 : 58");
}

TEST_F(GameController, TimeUpFailsTheLevelOnlyWhenTheLevelSaysSo) {
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        Play(2, 0, [fail](Gameplay_Level_Props& l, int) {
            l.isTimeBased = true;
            l.timeInSeconds = 3;
            l.failOnTimeUp = fail;
        });
        gc->StartPlaying();
        // The two waits reach 2.9 s and 3.1 s, either side of the limit of 3 s.
        Advance(2.9);
        EXPECT_FALSE(GameManager::Instance().showStats);
        Advance(0.2);
        EXPECT_EQ(GameManager::Instance().showStats, fail);
        // showStats is set at once when the level fails, but the panel follows only after this
        // pause.
        Advance(1.2);  // the end pause
        EXPECT_EQ(Shown(gc->gameplay_UI.levelFailPanel), fail);
    }
}

TEST_F(GameController, ACrashAfterTimeUpNeitherRevivesNorPaysAgain) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) {
        l.isTimeBased = true;
        l.timeInSeconds = 2;
        l.failOnTimeUp = true;
        l.survivalChances = 3;
    });
    gc->StartPlaying();
    Advance(2.1);
    // The coins are paid at the moment time runs out, before any panel is shown; every later check
    // is against this 50.
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    // A death and a second failure arrive after the end. Both have to be ignored although three
    // chances are left.
    gc->CheckLevelStatus();
    gc->LevelFailed();
    // Longer than the four seconds a revive needs, so one wrongly started would have happened by
    // now.
    Advance(5);
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    EXPECT_EQ(gc->deadCount, 0);
    // Time-up is final: no revive, and a later end pays nothing.
    gc->RevivePlayer();
    gc->LevelFailed();
    gc->LevelComplete();
    EXPECT_EQ(SaveData::Instance().Coins, 50);
}

TEST_F(GameController, NextLevelOnTheLastLevelReloadsTheSameLevel) {
    // Index 2 is the last level here, so there is no next one and the selection has to stay.
    Play(2, 2);
    gc->NextLevel();
    EXPECT_EQ(GameManager::Instance().selectedLevel, 2);
    EXPECT_TRUE(Shown(gc->gameplay_UI.loadingPanel));
    auto names = Events();
    EXPECT_NE(std::find(names.begin(), names.end(), "gameplay_to_next_level"), names.end());
}

TEST_F(GameController, EnvironmentNoticeShowsOncePerLevelAndItsOkSetsTheSky) {
    for (int mode : {0, 1, 3}) {
        SCOPED_TRACE(mode);
        // A fresh session record forgets that the notice was shown; without it one mode could
        // silence the notice for the next.
        GameManager::instance = std::make_unique<GameManager>();
        Play(mode, 2, {}, 5);
        gc->NextLevel();
        // Index 3 is the level that brings the notice, and loading waits until it is confirmed.
        EXPECT_EQ(GameManager::Instance().selectedLevel, 3);
        EXPECT_TRUE(Shown(gc->gameplay_UI.EnvironmentUnlockPanel));
        EXPECT_FALSE(Shown(gc->gameplay_UI.loadingPanel));
        gc->EnvironmentUnlockOK();
        EXPECT_EQ(GameManager::Instance().selectedSky, 1);
        EXPECT_EQ(RenderSettings::Current().skybox, gc->selectedSkies[1]);
        EXPECT_TRUE(Shown(gc->gameplay_UI.loadingPanel));
        // The same run reaching index 3 again goes straight on.
        Play(mode, 2, {}, 5);
        gc->NextLevel();
        EXPECT_FALSE(Shown(gc->gameplay_UI.EnvironmentUnlockPanel));
        EXPECT_TRUE(Shown(gc->gameplay_UI.loadingPanel));
    }
}

TEST_F(GameController, SkyTwoDimsTheSunAndOtherSkiesKeepIt) {
    for (int sky : {0, 1, 2, 3}) {
        SCOPED_TRACE(sky);
        // Set before Play, because the sky and the sun are set up when the level starts.
        GameManager::Instance().selectedSky = sky;
        Play(2, 0);
        // Only sky 2 changes the light, to 0.3; the others are here to show that neither a lower
        // nor a higher index does.
        EXPECT_FLOAT_EQ(light->intensity, sky == 2 ? 0.3f : 1.0f);
        EXPECT_EQ(RenderSettings::Current().skybox, gc->selectedSkies[sky]);
    }
}

// Music off silences the music group only (where the listener's volume went to 0, and every
// sound with it); sound off silences the rest, and switches the car's own sources off.
TEST_F(GameController, MusicAndSoundSettingsSilenceTheirOwnGroups) {
    struct Case {
        bool music, sound;
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " + (c.sound ? "on" : "off"));
        SaveData::Instance().isMusic = c.music;
        SaveData::Instance().isSound = c.sound;
        Play(2, 0, {});
        // The listener's volume covers every group, so it has to stay at 1 in all four
        // combinations; silence comes from the groups alone.
        EXPECT_EQ(AudioListener::volume(), 1);
        EXPECT_EQ(engine.audio.groupVolume(AudioGroup::Music), c.music ? 1 : 0);
        for (AudioGroup g : {AudioGroup::Engine, AudioGroup::Effects, AudioGroup::UI, AudioGroup::Voice})
            EXPECT_EQ(engine.audio.groupVolume(g), c.sound ? 1 : 0) << ToString(g);
    }
    // The car template has no sources of its own; the sources under it would be switched off.
    gc->VehicleSounds(true);
    // Added to the car of the last pass, so that DisableSounds has a source to switch off.
    auto* s = gc->activeCar->AddComponent<AudioSource>();
    gc->DisableSounds(gc->activeCar.get());
    EXPECT_FALSE(s->enabled());
}

// The clock ticks aloud only in its last ten seconds, once a second, down to zero.
TEST_F(GameController, TheClockTicksOnlyInItsLastTenSeconds) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) {
        l.isTimeBased = true;
        l.timeInSeconds = 14;
    });
    // The clip's name is what the recorder is asked for, and its 0.05 s end long before the next
    // tick.
    gc->soundProps.countDownSFX->clip = std::make_shared<AudioClip>(AudioClip{"tick", "", 0.05});
    auto ticks = [&] { return engine.audio.recorder()->Count(AudioEventKind::Play, "tick"); };
    gc->StartPlaying();
    // From 14 s the clock reaches 10 after 4 s, so 3.95 s are silent and 4.05 s have one tick. At
    // 13.05 s there are ten, for 10 down to 1, and the one at zero makes eleven. Two more seconds
    // add nothing, because the clock has stopped.
    Advance(3.95);
    EXPECT_EQ(ticks(), 0u) << "14 s to 11 s are silent";
    Advance(0.1);
    EXPECT_EQ(ticks(), 1u) << "10 s left";
    Advance(9);
    EXPECT_EQ(ticks(), 10u);
    Advance(1);
    EXPECT_EQ(ticks(), 11u) << "and the last, at zero";
    Advance(2);
    EXPECT_EQ(ticks(), 11u);
}

// Pause and resume by the on-screen buttons and by the key, mixed: the key always does the
// opposite of what the screen shows, and the level timer runs exactly while the game runs.
TEST_F(GameController, ThePauseKeyAndThePauseButtonsAgree) {
    // Each letter is one step: B is the pause button, R the resume button and K the escape key.
    // Every row ends with the game running, so a key that kept its own idea of paused would leave
    // the panel up after BK or KR.
    struct Case {
        const char* steps;
    } cases[] = {{"BK"}, {"KR"}, {"KK"}, {"BR"}, {"BKBK"}, {"KRKR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Play(2, 0, [](Gameplay_Level_Props&, int) {});
        auto* keys = GameObject::Create("keys").AddComponent<GameplayKeys>();
        keys->controller = gc;
        Frames(2);
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'B') gc->PauseGame();
            if (*step == 'R') gc->ResumeGame();
            if (*step == 'K') {
                // Down for one frame and then up, with a frame after it, so that a following K
                // counts as a new press.
                engine.input.SetKey("escape", true);
                Frames(1);
                engine.input.SetKey("escape", false);
            }
            Frames(1);
        }
        EXPECT_FALSE(Shown(gc->gameplay_UI.pausePanel));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // The clock's own hold must be released along with the time scale, or the game would run
        // on with a stopped timer.
        EXPECT_FALSE(gc->timerPaused);
    }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Nitro burns while any source holds it: a key, or the named control the script, a touch area
// and a game controller set.
TEST_F(GameController, NitroFollowsTheNitroControlAndTheNitroKeys) {
    Play(2, 0, [](Gameplay_Level_Props&, int) {});
    auto* keys = GameObject::Create("keys").AddComponent<GameplayKeys>();
    keys->controller = gc;
    Input& input = engine.input;
    Frames(2);
    // Nothing holds nitro yet, so whatever switches it on below is the source being tried.
    ASSERT_FALSE(gc->isNitro);
    input.SetControl("nitro", true);
    Frames(2);
    EXPECT_TRUE(gc->isNitro);
    input.SetControl("nitro", false);
    Frames(2);
    EXPECT_FALSE(gc->isNitro);
    // Each source is tried and released alone; nitro has to end with the release, so none may stay
    // latched for the next.
    for (const char* key : {"n", "left shift", "gamepad_a"}) {
        input.SetKey(key, true);
        Frames(2);
        EXPECT_TRUE(gc->isNitro) << key;
        input.SetKey(key, false);
        Frames(2);
        EXPECT_FALSE(gc->isNitro) << key;
    }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The controls line of the help screen and the showcase names keys that do what it says, as
// they are bound.
TEST_F(GameController, TheControlsLineTellsTheRealKeys) {
    engine.input.bindings.BindKey("restart", "f");  // a retry would leave the level
    // Composed from the bindings as they stand now; it is a plain string and does not follow a
    // later rebinding by itself.
    std::string line = ControlHint::Compose(GameplayKeys::kControlsLine, engine.input);
    Play(2, 0, [](Gameplay_Level_Props&, int) {});
    auto* keys = GameObject::Create("keys").AddComponent<GameplayKeys>();
    keys->controller = gc;
    Frames(2);
    struct Case {
        const char* key;
        const char* named;
        // What the key must do: t for throttle, h for hand brake, n for nitro, p for pause.
        char does;
    } cases[] = {{"w", "UP / W drives", 't'},
                 {"up", "UP / W drives", 't'},
                 {"space", "SPACE is the hand brake", 'h'},
                 {"left shift", "LEFT SHIFT / N burns nitro", 'n'},
                 {"n", "LEFT SHIFT / N burns nitro", 'n'},
                 {"escape", "ESCAPE / P pauses", 'p'},
                 {"p", "ESCAPE / P pauses", 'p'},
                 {"i", "I drives", 't'},
                 {"g", "G is the hand brake", 'h'}};
    // The order matters: the rows for i and g come last because the rebinding at i stays in force,
    // and the line composed then no longer has the wording the earlier rows look for.
    for (const Case& c : cases) {
        if (c.key == std::string("i")) {
            // Rebound: the line follows, and the new keys do it.
            engine.input.bindings.BindKey("throttle", "i");
            engine.input.bindings.BindKey("handbrake", "g");
            line = ControlHint::Compose(GameplayKeys::kControlsLine, engine.input);
        }
        EXPECT_NE(line.find(c.named), std::string::npos) << c.named << " in " << line;
        engine.input.SetKey(c.key, true);
        Frames(2);
        // Reads the driving inputs from the keys at this moment, while the key is still held;
        // nitro and pause are instead seen by their effect on the controller.
        VehicleInputs in = PlayerVehicleInput::Read(engine.input, nullptr);
        bool done = c.does == 't' ? in.throttle == 1
            : c.does == 'h'       ? in.handbrake == 1
            : c.does == 'n'       ? gc->isNitro
                                  : Shown(gc->gameplay_UI.pausePanel);
        EXPECT_TRUE(done) << c.key;
        engine.input.SetKey(c.key, false);
        Frames(2);
        // Left paused, the game would carry the open panel into the next row, where the second
        // pause key would close it instead of opening it.
        if (c.does == 'p') {
            gc->ResumeGame();
            Frames(2);
        }
    }
}

}  // namespace
}  // namespace vorn
