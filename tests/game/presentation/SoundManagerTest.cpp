// The sound manager on the recording back end: music tracks in order and at random, switching and
// stopping, one-shot effects flat and positioned, the temporary one-shot object, and the music
// object kept across scenes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/random/Random.h"
#include "game/presentation/BgSoundController.h"
#include "game/presentation/SoundManager.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

std::shared_ptr<AudioClip> Clip(std::string name, double length = 1.0) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), "content/sounds/" + name + ".wav", length});
}

// The seed whose first draw in [0, n) is `wanted`.
std::uint32_t SeedDrawing(int wanted, int n) {
    // Seeds are tried from 1 upward, each in a fresh generator, so only the first draw counts. The
    // loop has no upper end: a `wanted` outside [0, n) would never be found and the call would not
    // return.
    for (std::uint32_t seed = 1;; ++seed)
        if (RandomSource(seed).Range(0, n) == wanted) return seed;
}

// Builds a scene holding one manager and reads the results back from the recording back end. The
// tests build with Make, run a frame when they need the start hook, call the manager, then compare
// its fields with the recorded events.
class SoundManagerTest : public test::SceneFixture {
protected:
    // A manager with its own source and three one-second tracks, built into a scene.
    SoundManager* Make(MusicStart start = MusicStart::Immediate, PlayMode mode = PlayMode::Order, int tracks = 3,
                       bool withSource = true) {
        SoundManager* made = nullptr;
        Build("Level", [&] {
            GameObject& go = GameObject::Create("SoundManager");
            // The source goes on before the manager, and playOnAwake is off so that it makes no
            // sound of its own. Leaving it out gives the manager with an empty audioSource.
            if (withSource) go.AddComponent<AudioSource>()->playOnAwake = false;
            made = go.AddComponent<SoundManager>();
            // These fields are set after AddComponent, yet still count for the start, because the
            // music waits for the first frame. A start made inside AddComponent would see an empty
            // track list.
            made->musicStart = start;
            made->playMode = mode;
            for (int i = 0; i < tracks; ++i) made->backgroundMusic.push_back(Clip("track" + std::to_string(i)));
            // Two entries share the name "coin" with different clips, so one call by name has to
            // reach both. "crash" is the single-entry case.
            made->additionalGameSounds = {
                {"coin", Clip("coinA", 0.2)}, {"coin", Clip("coinB", 0.3)}, {"crash", Clip("crash", 0.5)}};
        });
        return made;
    }
    NullAudioBackend& rec() { return *engine.audio.recorder(); }
    // Gives an empty string when the source or its clip is missing, so a failed start shows up as
    // a mismatch instead of a null dereference.
    std::string MusicClip(SoundManager* m) { return m->bgmAudio && m->bgmAudio->clip ? m->bgmAudio->clip->name : ""; }
    // Clips played on the music source, in order.
    std::vector<std::string> MusicPlays() {
        std::vector<std::string> out;
        for (const AudioEvent& e : rec().events())
            if (e.kind == AudioEventKind::Play && e.source == "Bg Music") out.push_back(e.clip);
        return out;
    }
};

TEST_F(SoundManagerTest, OrderStartsTrackZeroLoopingAndSwitchesThroughTheList) {
    SoundManager* m = Make();
    EXPECT_EQ(SoundManager::instance.get(), m);
    EXPECT_FALSE(m->bgmAudio);  // nothing before the first frame
    Frame();

    ASSERT_TRUE(m->bgmAudio);
    AudioSource& music = *m->bgmAudio;
    EXPECT_EQ(music.gameObject().name, "Bg Music");
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.spatialBlend, 0);
    // The start takes the level as it stood, 0.25, and only then raises musicVolume to 0.5. The
    // running source keeps 0.25, and the raised level is there for a later start.
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_FLOAT_EQ(m->musicVolume, 0.5f);
    EXPECT_EQ(MusicClip(m), "track0");
    EXPECT_EQ(m->lastIndex, 0);
    Advance(3.5);  // a one-second track keeps repeating
    EXPECT_TRUE(music.isPlaying());

    // The cursor begins at 0 and moves before the track is chosen, so three switches give 1, 2 and
    // then 0 again after wrapping at the list's end.
    for (const char* expected : {"track1", "track2", "track0"}) {
        m->SwitchMusic();
        EXPECT_EQ(MusicClip(m), expected);
        EXPECT_TRUE(music.isPlaying());
    }
    EXPECT_EQ(MusicPlays(), (std::vector<std::string>{"track0", "track1", "track2", "track0"}));
    EXPECT_EQ(m->lastIndex, 0);  // switching moves its own cursor only
    EXPECT_FLOAT_EQ(music.volume, 0.25f);

    m->StopMusic();
    EXPECT_FALSE(music.isPlaying());
    Advance(2);
    EXPECT_FALSE(music.isPlaying());  // never restarted by the manager
}

// The drawn track goes into lastIndex while the switch cursor stays at 0, so the first switch
// lands on track 1 whatever was drawn. When 1 was drawn, it selects the same track again.
TEST_F(SoundManagerTest, RandomStartPlaysTheDrawnTrackAndTheFirstSwitchGoesToTrackOne) {
    for (int drawn : {0, 1, 2}) {
        SCOPED_TRACE(drawn);
        // Seeding has to come before the frame that starts the music, and the manager's pick has
        // to be the first draw after it, since SeedDrawing looks at the first draw alone.
        engine.random.Seed(SeedDrawing(drawn, 3));
        SoundManager* m = Make(MusicStart::Immediate, PlayMode::Random);
        Frame();
        EXPECT_EQ(MusicClip(m), "track" + std::to_string(drawn));
        EXPECT_EQ(m->lastIndex, drawn);
        m->SwitchMusic();
        EXPECT_EQ(MusicClip(m), "track1");
    }
}

TEST_F(SoundManagerTest, NewRandomTrackNeverRepeatsTheLastTrack) {
    // A fixed seed makes the 60 draws the same on every run, so the check that all three tracks
    // turn up cannot fail by chance.
    engine.random.Seed(5);
    SoundManager* m = Make();
    Frame();
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        int before = m->lastIndex;
        m->NewRandomTrack();
        EXPECT_NE(m->lastIndex, before);
        EXPECT_EQ(MusicClip(m), "track" + std::to_string(m->lastIndex));
        seen.insert(m->lastIndex);
    }
    // Avoiding the last track is not enough by itself: a sequence swinging between 0 and 1 would
    // pass the loop's checks, so the set confirms that track 2 is reached too.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(SoundManagerTest, NewRandomTrackWithFewerThanTwoTracks) {
    struct Case {
        int tracks;
        std::vector<std::string> plays;  // after the start and one NewRandomTrack
    };
    // With one track there is no other to change to, so it is played again: once from the start
    // and once from the call. With none, neither step plays anything.
    for (const Case& c : std::vector<Case>{{1, {"track0", "track0"}}, {0, {}}}) {
        SCOPED_TRACE(c.tracks);
        // MusicPlays reads the full history, so without this the empty case would still find the
        // two plays of the one-track case.
        rec().Clear();
        SoundManager* m = Make(MusicStart::Immediate, PlayMode::Order, c.tracks);
        Frame();
        m->NewRandomTrack();  // returns: no endless draw
        EXPECT_EQ(MusicPlays(), c.plays);
    }
}

TEST_F(SoundManagerTest, CountdownStartsWaitForStartMusic) {
    for (MusicStart start : {MusicStart::BeforeCountdown, MusicStart::AfterCountdown}) {
        SoundManager* m = Make(start);
        Frames(3);
        EXPECT_FALSE(m->bgmAudio);
        // Looks for the object as well as the reference, since a music object could exist without
        // being assigned. In the second round it also shows that the first round's music object
        // left with its scene.
        EXPECT_EQ(GameObject::Find("Bg Music"), nullptr);
        m->StartMusic();
        ASSERT_TRUE(m->bgmAudio);
        EXPECT_EQ(MusicClip(m), "track0");
    }
}

TEST_F(SoundManagerTest, StartMusicWithoutTracksMakesNothing) {
    SoundManager* m = Make(MusicStart::Immediate, PlayMode::Order, 0);
    Frame();
    m->StartMusic();
    EXPECT_FALSE(m->bgmAudio);
    EXPECT_EQ(GameObject::Find("Bg Music"), nullptr);
    // The level is still 0.25, so a start without tracks gives up before the step that raises it
    // to 0.5.
    EXPECT_FLOAT_EQ(m->musicVolume, 0.25f);
}

TEST_F(SoundManagerTest, AStartMusicAgainReplacesTheMusicSourceSoStopSilencesAll) {
    SoundManager* m = Make();
    Frame();
    // A Ref turns empty when its object is destroyed, where a raw pointer would dangle.
    // Destruction waits for the end of the frame, so the old source can still be asked below
    // whether it is playing.
    Ref<AudioSource> first = m->bgmAudio;
    m->StartMusic();
    ASSERT_TRUE(m->bgmAudio);
    EXPECT_NE(m->bgmAudio.get(), first.get());
    EXPECT_FLOAT_EQ(m->bgmAudio->volume, 0.5f);  // the level set by the first start
    EXPECT_FALSE(first->isPlaying());
    Frame();
    EXPECT_FALSE(first);  // gone at the end of the frame
    EXPECT_EQ(Engine::Current().world.FindObjectsOfType<AudioSource>().size(), 2u);  // manager's + music
    m->StopMusic();
    for (AudioSource* s : FindObjectsOfType<AudioSource>()) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, WithoutAMusicSourceStopAndSwitchOnlyAdvanceTheCursor) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    Frame();
    m->StopMusic();
    // The cursor moves and wraps at three even with no source to play on, so a later switch
    // carries on from where these calls left it.
    for (int expected : {1, 2, 0, 1}) {
        m->SwitchMusic();
        EXPECT_EQ(m->musicIndex, expected);
    }
    EXPECT_TRUE(MusicPlays().empty());
    EXPECT_FLOAT_EQ(m->musicVolume, 0.25f);
}

TEST_F(SoundManagerTest, PlayMusicTrackRefusesBadIndicesAndAMissingSource) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    Frame();
    // Index 1 is a valid track, so the refusal can only come from the missing music source.
    m->PlayMusicTrack(1);
    EXPECT_TRUE(LogHas("SoundManager: PlayMusicTrack(1) ignored, the music has not been started"));
    m->StartMusic();
    // The two indices just outside 0..2. Both are refused without touching lastIndex, which stays
    // at the 0 set by the start.
    for (int bad : {-1, 3}) {
        m->PlayMusicTrack(bad);
        EXPECT_TRUE(LogHas("SoundManager: no music track " + std::to_string(bad) + " (there are 3)"));
    }
    EXPECT_EQ(m->lastIndex, 0);
    m->PlayMusicTrack(2);
    EXPECT_EQ(MusicClip(m), "track2");
    EXPECT_EQ(m->lastIndex, 2);
}

TEST_F(SoundManagerTest, AdjustVolumeSetsTheLevelForTheNextStart) {
    // No frame is run here: StartMusic works straight after the build, and the countdown start
    // keeps the manager from starting the music itself.
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    m->AdjustVolume();
    EXPECT_FLOAT_EQ(m->musicVolume, 0.5f);
    m->StartMusic();
    EXPECT_FLOAT_EQ(m->bgmAudio->volume, 0.5f);
}

TEST_F(SoundManagerTest, PlaySoundPlaysEveryEntryOfTheNameAndKeepsTheBlend) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    Frame();
    AudioSource& fx = *m->audioSource;

    // The second argument asks for a flat sound: false sets the source's blend to 1, true sets it
    // to 0. The blend belongs to the shared source, so it stays as the last play left it.
    m->PlaySound("coin", false);
    EXPECT_EQ(rec().Count(AudioEventKind::OneShot, "coinA"), 1u);
    EXPECT_EQ(rec().Count(AudioEventKind::OneShot, "coinB"), 1u);
    EXPECT_EQ(fx.spatialBlend, 1);
    m->PlaySound("crash", false);
    EXPECT_EQ(fx.spatialBlend, 1);  // stays positional until a flat play
    m->PlayDefaultSound(Clip("go"));
    EXPECT_EQ(fx.spatialBlend, 0);
    EXPECT_EQ(rec().Count(AudioEventKind::OneShot, "go"), 1u);
    m->PlaySound("coin", false);
    EXPECT_EQ(fx.spatialBlend, 1);
    m->PlaySound("crash", true);
    EXPECT_EQ(fx.spatialBlend, 0);
    EXPECT_TRUE(fx.isPlaying());  // one-shots overlap on the one source

    // Counts all one-shots so far, so that the two unknown names can be shown to add none,
    // whatever clip they might have picked.
    std::size_t before = rec().Count(AudioEventKind::OneShot);
    m->PlaySound("Coin", true);  // names are case-sensitive
    m->PlaySound("horn", true);
    EXPECT_EQ(rec().Count(AudioEventKind::OneShot), before);
    EXPECT_TRUE(LogHas("SoundManager: no sound named 'Coin'"));
    EXPECT_TRUE(LogHas("SoundManager: no sound named 'horn'"));
}

TEST_F(SoundManagerTest, PlaySoundAtLocationPlaysAtThePointAtFullVolume) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    Frame();
    // Made flat first, so the 1 checked below must have been set by the call and is not left over
    // from before.
    m->audioSource->spatialBlend = 0;
    m->PlaySoundAtLocation("coin", glm::vec3(4, 5, 6));
    EXPECT_EQ(m->audioSource->spatialBlend, 1);
    std::vector<std::string> clips;
    for (const AudioEvent& e : rec().events())
        if (e.kind == AudioEventKind::AtPoint) {
            clips.push_back(e.clip);
            EXPECT_EQ(e.position, glm::vec3(4, 5, 6));
            EXPECT_FLOAT_EQ(e.volume, 1);
        }
    EXPECT_EQ(clips, (std::vector<std::string>{"coinA", "coinB"}));
}

// Flat and named effects need the manager's own source and quietly do nothing without it. A
// positioned effect goes to the back end as a sound at a point, so it still plays.
TEST_F(SoundManagerTest, WithoutItsOwnSourceEffectsOnTheSourceDoNothing) {
    SoundManager* m = Make(MusicStart::BeforeCountdown, PlayMode::Order, 3, false);
    Frame();
    EXPECT_FALSE(m->audioSource);
    m->PlayDefaultSound(Clip("go"));
    m->PlaySound("coin", true);
    EXPECT_EQ(rec().Count(AudioEventKind::OneShot), 0u);
    m->PlaySoundAtLocation("crash", glm::vec3(1));  // needs no source of its own
    EXPECT_EQ(rec().Count(AudioEventKind::AtPoint, "crash"), 1u);
}

TEST_F(SoundManagerTest, AOneShotObjectLivesExactlyTheClipsLength) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    m->PlayClip(Clip("splash", 0.5), glm::vec3(1, 2, 3), 0.7f, 4.0f);
    GameObject* holder = GameObject::Find("One shot audio");
    ASSERT_NE(holder, nullptr);
    // Watches the holder through its destruction; the raw pointer must not be used after the frame
    // that removes it.
    Ref<GameObject> alive(holder);
    EXPECT_EQ(holder->transform().position(), glm::vec3(1, 2, 3));
    auto* s = holder->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spatialBlend, 1);
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_FLOAT_EQ(s->minDistance, 4.0f);
    EXPECT_EQ(rec().Count(AudioEventKind::Play, "splash"), 1u);

    // Half a second is 30 frames at 60 a second: the object is still there after 29 and gone after
    // the 30th.
    Frames(29);  // 1/60 s short of the clip's end
    EXPECT_TRUE(alive);
    Frame();
    EXPECT_FALSE(alive);
}

TEST_F(SoundManagerTest, AOneShotObjectWaitsOutAPausedListener) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    m->PlayClip(Clip("splash", 0.5), glm::vec3(0), 1, 1);
    Ref<GameObject> alive(GameObject::Find("One shot audio"));
    // Only unpaused frames count towards the clip's 30: 15 before the pause and 14 after make 29,
    // and one more ends it. The 60 paused frames are twice the clip's length, so a holder that
    // ignored the pause would be gone.
    Frames(15);
    engine.audio.SetListenerPaused(true);
    Frames(60);
    EXPECT_TRUE(alive);  // the sound stands still while paused
    engine.audio.SetListenerPaused(false);
    Frames(14);
    EXPECT_TRUE(alive);
    Frame();
    EXPECT_FALSE(alive);
}

TEST_F(SoundManagerTest, PlayClipRefusesAMissingClipAndNonNumbers) {
    SoundManager* m = Make(MusicStart::BeforeCountdown);
    m->PlayClip(nullptr, glm::vec3(0), 1, 1);
    // Only the volume is not a number here, and that alone stops the holder from being created.
    // The log names the clip, which the null case above cannot do.
    m->PlayClip(Clip("x"), glm::vec3(0), std::nanf(""), 1);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
    EXPECT_TRUE(LogHas("SoundManager: PlayClip ignored, no clip"));
    EXPECT_TRUE(LogHas("SoundManager: PlayClip of x ignored, its position, volume or distance is not a number"));
}

TEST_F(SoundManagerTest, InstanceIsTheLatestManagerAndEmptyOnceItIsGone) {
    SoundManager* first = Make();
    EXPECT_EQ(SoundManager::instance.get(), first);
    SoundManager* second = nullptr;
    // The additive load leaves the first manager in place, so the empty instance at the end shows
    // that it does not fall back to an older manager.
    engine.scenes.LoadBuilt(
        "Other", [&] { second = GameObject::Create("SM").AddComponent<SoundManager>(); }, LoadSceneMode::Additive);
    EXPECT_EQ(SoundManager::instance.get(), second);
    Destroy(&second->gameObject());
    // Destroy takes effect at the end of the frame, so the instance is checked only after one has
    // run.
    Frame();
    EXPECT_FALSE(SoundManager::instance);
}

TEST_F(SoundManagerTest, TheFirstMusicObjectSurvivesScenesAndLaterCopiesGo) {
    BgSoundController* kept = nullptr;
    Build("MyMainMenu", [&] { kept = GameObject::Create("Music").AddComponent<BgSoundController>(); });
    EXPECT_EQ(BgSoundController::Instance(), kept);
    Frame();
    // The second scene brings its own copy, as a return to a menu would. After a frame that copy
    // is gone, and the first object lives on in the scene that loads do not clear.
    Build("MyLevelSelection", [&] { GameObject::Create("Music").AddComponent<BgSoundController>(); });
    Frame();
    EXPECT_EQ(BgSoundController::Instance(), kept);
    EXPECT_EQ(FindObjectsOfType<BgSoundController>().size(), 1u);
    EXPECT_EQ(kept->gameObject().scene()->name(), "DontDestroyOnLoad");
}

}  // namespace
