// Play state of audio sources on the manual clock, and what the recording back end hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

using namespace vorn;

namespace {

// Sources are played, paused and stopped while the clock is stepped by hand, and each test checks
// both the source's own play state and the events that reached the back end. The engine starts
// with a recording back end, read through rec(), so no sound device is needed. A clip's length is
// simply the number given to it, which makes the end of a play a count of frames: 0.5 s is 30 of
// them. Ends are tested on both sides, one frame short and then on the frame itself.
constexpr double kAudioSourceFrame = 1.0 / 60;

// The engine is built on the clock, so the clock is declared first and outlives it.
struct AudioTest : ::testing::Test {
    ManualClock clock;
    Engine engine{clock};
    AudioTest() { engine.log.SetEcho(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(kAudioSourceFrame);
            engine.RunFrame();
        }
    }
    std::shared_ptr<AudioClip> Clip(std::string name, double length) {
        return std::make_shared<AudioClip>(AudioClip{std::move(name), "content/sounds/x.wav", length});
    }
    // The source is enabled as soon as it is added, but it has no clip yet and so plays nothing.
    // Turning playOnAwake off then keeps a later enable from starting a play the test did not ask
    // for.
    AudioSource* Source(std::string name, std::shared_ptr<AudioClip> clip) {
        auto* s = GameObject::Create(std::move(name)).AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    // Valid only while the recording back end is in place: recorder() is null once another one has
    // been set.
    NullAudioBackend& rec() { return *engine.audio.recorder(); }
};

TEST_F(AudioTest, PlaysForTheClipLengthOnBothSidesOfTheEnd) {
    auto* s = Source("engine", Clip("horn", 1.0));
    // Frames run before Play make it start at a time other than zero, so the end must be counted
    // from the Play and not from the engine's start.
    Frames(3);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    Frames(29);  // 59 frames: 1/60 s short of the end
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // A finished play reports 0, not the clip's length.
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, ExactDeadlineOnExactFrames) {
    // Frames of 1/16 s sum without rounding: the last frame lands exactly on the clip's end.
    auto* s = Source("engine", Clip("horn", 0.5));
    s->Play();
    // Seven frames of 0.0625 s reach 0.4375 and the eighth reaches 0.5.
    for (int i = 0; i < 7; ++i) {
        clock.Advance(0.0625);
        engine.RunFrame();
    }
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.4375);
    clock.Advance(0.0625);
    engine.RunFrame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TimeScaleDoesNotSlowSound) {
    auto* s = Source("engine", Clip("horn", 0.5));
    // Even at scale 0 the half-second clip ends after 30 frames: sources follow real time, not
    // game time.
    Time::SetTimeScale(0);
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PitchShortensThePlay) {
    auto* s = Source("engine", Clip("rev", 1.0));
    // One second of clip at pitch 2 lasts half a second, or 30 frames.
    s->pitch = 2;
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    auto* s = Source("music", Clip("theme", 1.0));
    s->loop = true;
    s->Play();
    // 2.5 s through a 1 s loop is two full rounds and a half, so the playhead reads 0.5 and not
    // 2.5.
    Frames(150);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::Stop, "theme"), 1u);
    s->Stop();  // nothing is sounding: not heard again
    EXPECT_EQ(rec().Count(AudioEventKind::Stop, "theme"), 1u);
}

TEST_F(AudioTest, LoopTurnedOffEndsAtTheClipEnd) {
    auto* s = Source("music", Clip("theme", 1.0));
    s->loop = true;
    s->Play();
    Frames(90);
    s->loop = false;  // 1.5 s in: past the clip's length, so it has ended
    // No frame has run since the flag changed, so the answer must already take the new flag into
    // account.
    EXPECT_FALSE(s->isPlaying());
    Frames(1);
    s->loop = true;  // a finished play does not come back
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlayhead) {
    auto* s = Source("engine", Clip("horn", 1.0));
    s->Play();
    Frames(30);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // The clip has 0.5 s left when it is paused. The 200 frames of pause use none of it, so the
    // end comes exactly 30 frames after UnPause.
    Frames(200);
    s->UnPause();
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::Pause), 1u);
    EXPECT_EQ(rec().Count(AudioEventKind::UnPause), 1u);
}

TEST_F(AudioTest, ListenerPauseHoldsEveryPlay) {
    auto* a = Source("engine", Clip("horn", 1.0));
    auto* b = Source("crowd", Clip("cheer", 0.5));
    a->Play();
    Frames(30);
    b->Play();
    // One clip is half through its second and the other starts a half-second now, so both have 30
    // frames left and must end together after the pause.
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    Frames(300);
    // Unlike a source's own Pause, the listener's pause leaves isPlaying true; only the playhead
    // stands still.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_NEAR(a->time(), 0.5, 1e-6);
    AudioListener::SetPause(false);
    Frames(29);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    Frames(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::ListenerPause), 1u);
    EXPECT_EQ(rec().Count(AudioEventKind::ListenerUnPause), 1u);
}

// A button's sound on a paused screen: it plays its length while the listener is paused, both
// sides of its end, and the rest stand still.
TEST_F(AudioTest, ASourceThatIgnoresTheListenersPausePlaysThroughIt) {
    auto* game = Source("engine", Clip("horn", 1.0));
    auto* button = Source("click", Clip("click", 0.5));
    button->ignoreListenerPause = true;
    // This play starts just before the pause, so its time must stay at 0 through the button's 30
    // frames and reach 0.5 only after 30 frames without the pause.
    game->Play();
    AudioListener::SetPause(true);
    button->Play();
    Frames(29);
    EXPECT_TRUE(button->isPlaying());
    EXPECT_NEAR(button->time(), 29 * kAudioSourceFrame, 1e-6);
    Frames(1);
    EXPECT_FALSE(button->isPlaying());
    EXPECT_TRUE(game->isPlaying());
    EXPECT_NEAR(game->time(), 0, 1e-9);
    AudioListener::SetPause(false);
    Frames(30);
    EXPECT_NEAR(game->time(), 0.5, 1e-6);
}

TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
    auto* s = Source("engine", Clip("horn", 1.0));
    s->Play();
    // Ten frames are left of the first play, so lasting another 59 shows that the second Play went
    // back to the start.
    Frames(50);
    s->Play();
    Frames(59);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::Play, "horn"), 2u);
}

TEST_F(AudioTest, OneShotsAreRecordedAndSoundForTheirLength) {
    auto* s = Source("ui", nullptr);
    s->volume = 0.8f;
    s->transform().SetPosition({1, 2, 3});
    Frames(6);
    // The recorded volume is the source's times the shot's: 0.8 * 0.5 = 0.4. The next shot gives
    // no scale and is heard at the source's full 0.8.
    s->PlayOneShot(Clip("click", 0.25), 0.5f);
    s->PlayOneShot(Clip("coin", 0.5));
    ASSERT_EQ(rec().events().size(), 2u);
    const AudioEvent& e = rec().events()[0];
    EXPECT_EQ(e.kind, AudioEventKind::OneShot);
    EXPECT_EQ(e.source, "ui");
    EXPECT_EQ(e.clip, "click");
    EXPECT_FLOAT_EQ(e.volume, 0.4f);
    EXPECT_FALSE(e.loop);
    // The six frames before the shots put them at 0.1 s of real time.
    EXPECT_NEAR(e.realTime, 0.1, 1e-6);
    EXPECT_EQ(e.position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(rec().events()[1].volume, 0.8f);

    EXPECT_TRUE(s->isPlaying());
    Frames(29);  // the longer one-shot is 1/60 s from its end
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);  // one-shots are not the main clip
}

TEST_F(AudioTest, StopEndsOneShotsToo) {
    auto* s = Source("ui", nullptr);
    s->PlayOneShot(Clip("whoosh", 2.0));
    // The source has no main clip, so the one-shot alone is what makes this Stop worth recording.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::Stop), 1u);
}

TEST_F(AudioTest, MutedSourcesPlayAtZeroVolume) {
    auto* s = Source("engine", Clip("idle", 1.0));
    // Muting changes only the volume that is heard; the play goes on and counts as playing.
    s->mute = true;
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(rec().events().back().volume, 0);
    EXPECT_TRUE(rec().events().back().loop);
}

TEST_F(AudioTest, PlayClipAtPointIsRecorded) {
    AudioSource::PlayClipAtPoint(Clip("crash", 1.0), {5, 0, -2}, 0.7f);
    // A null clip is logged and not recorded, which is why one event is expected from two calls.
    AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
    ASSERT_EQ(rec().events().size(), 1u);
    const AudioEvent& e = rec().events().back();
    EXPECT_EQ(e.kind, AudioEventKind::AtPoint);
    EXPECT_EQ(e.clip, "crash");
    EXPECT_EQ(e.position, glm::vec3(5, 0, -2));
    EXPECT_FLOAT_EQ(e.volume, 0.7f);
    EXPECT_TRUE(engine.log.Contains("PlayClipAtPoint ignored, no clip"));
}

TEST_F(AudioTest, DisabledOrInactiveSourcesDoNotPlay) {
    auto* s = Source("engine", Clip("horn", 1.0));
    s->SetEnabled(false);
    // Both the play and the one-shot are refused while disabled. The message counted below comes
    // twice from the two Play calls, once for the disabled source and once for the inactive
    // object.
    s->Play();
    s->PlayOneShot(Clip("beep", 1.0));
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    s->gameObject().SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(rec().events().empty());
    EXPECT_EQ(engine.log.Count("audio source engine: Play ignored, the source is disabled or inactive"), 2u);
}

TEST_F(AudioTest, DisablingStopsThePlay) {
    auto* s = Source("music", Clip("theme", 10.0));
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::Stop, "theme"), 1u);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabled) {
    auto& o = GameObject::Create("music");
    // The object is inactive until the clip is set; otherwise the source would be enabled with
    // nothing to play.
    o.SetActive(false);
    auto* s = o.AddComponent<AudioSource>();
    s->clip = Clip("theme", 10.0);
    EXPECT_TRUE(rec().events().empty());
    o.SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(rec().Count(AudioEventKind::Play, "theme"), 1u);
    // Each activation starts the clip again, not just the first.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(rec().Count(AudioEventKind::Play, "theme"), 2u);

    // No clip yet: nothing to play, nothing logged.
    GameObject::Create("empty").AddComponent<AudioSource>();
    EXPECT_EQ(rec().Count(AudioEventKind::Play), 2u);
    EXPECT_TRUE(engine.log.lines().empty());
}

TEST_F(AudioTest, PlayWithoutClipIsLogged) {
    auto* s = Source("engine", nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(engine.log.Contains("audio source engine: Play ignored, no clip"));
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndHeard) {
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    // Values are clamped to 0..1, so 4 becomes 1 and -1 becomes 0, and the back end is told the
    // clamped value.
    AudioListener::SetVolume(4);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    ASSERT_EQ(rec().Count(AudioEventKind::ListenerVolume), 3u);
    EXPECT_FLOAT_EQ(rec().events().back().volume, 0);
}

// Turns each call into a short text, so a test can compare the whole sequence, order included, in
// one expectation.
struct CountingBackend final : AudioBackend {
    std::vector<std::string> calls;
    void Play(const AudioSource& s) override { calls.push_back("play " + s.name()); }
    void Stop(const AudioSource& s) override { calls.push_back("stop " + s.name()); }
    void Pause(const AudioSource&) override { calls.push_back("pause"); }
    void UnPause(const AudioSource&) override { calls.push_back("unpause"); }
    void PlayOneShot(const AudioSource&, const AudioClip& c, float) override { calls.push_back("shot " + c.name); }
    void PlayAtPoint(const AudioClip& c, const glm::vec3&, float) override { calls.push_back("point " + c.name); }
    void SetListenerVolume(float) override { calls.push_back("volume"); }
    void SetListenerPause(bool p) override { calls.push_back(p ? "listener pause" : "listener unpause"); }
};

TEST_F(AudioTest, AnotherBackendHearsTheSameCalls) {
    auto owned = std::make_unique<CountingBackend>();
    // The engine takes ownership in the next line, so this pointer is good only until the back end
    // is replaced; the calls are compared before that.
    CountingBackend* backend = owned.get();
    engine.audio.SetBackend(std::move(owned));
    EXPECT_EQ(engine.audio.recorder(), nullptr);
    auto* s = Source("engine", Clip("horn", 1.0));
    s->Play();
    s->Pause();
    s->UnPause();
    s->PlayOneShot(Clip("beep", 0.1));
    AudioListener::SetPause(true);
    AudioListener::SetPause(true);  // no change, not heard
    s->Stop();
    EXPECT_EQ(
        backend->calls,
        (std::vector<std::string>{"play engine", "pause", "unpause", "shot beep", "listener pause", "stop engine"}));
    // Passing null brings back a recording back end, with an empty record.
    engine.audio.SetBackend(nullptr);
    ASSERT_NE(engine.audio.recorder(), nullptr);
    EXPECT_TRUE(engine.audio.recorder()->events().empty());
}

TEST_F(AudioTest, RecordKeepsABoundedTail) {
    auto* s = Source("ui", nullptr);
    auto c = Clip("tick", 0.01);
    // Ten more than the record holds: the list stays at kKeep events while total() goes on
    // counting all of them.
    for (std::size_t i = 0; i < NullAudioBackend::kKeep + 10; ++i) s->PlayOneShot(c);
    EXPECT_EQ(rec().events().size(), NullAudioBackend::kKeep);
    EXPECT_EQ(rec().total(), NullAudioBackend::kKeep + 10);
}

}  // namespace
