// The SDL_mixer back end under SDL's dummy audio driver: it receives, loads and plays the clips
// the game plays.
#include <gtest/gtest.h>

#include <SDL_hints.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "support/SceneFixture.h"

namespace vorn::test {
namespace {

// Runs audio sources against the real mixer on SDL's dummy driver, with clips loaded from the
// source tree's content folder. SetUp opens the mixer and hands it to the engine, which owns it
// from then on; `mixer` is a plain pointer for looking inside and is good until TearDown replaces
// the back end. Tests act through the sources and the listener, then ask the mixer which clips
// hold a channel. Where no dummy device can be opened, the tests are skipped.
class MixerBackend : public SceneFixture {
protected:
    void SetUp() override {
        // The driver has to be chosen before Open, which is when SDL opens the device.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string why, content = VORN_SOURCE_DIR;
        content += "/content";  // appended: GCC 12 warns falsely on a string + literal here
        auto b = MixerAudioBackend::Open(engine.log, engine.world, content, &why);
        if (!b) GTEST_SKIP() << "no dummy audio device here: " << why;
        // The pointer is taken before the move, after which `b` is empty.
        mixer = b.get();
        engine.audio.SetBackend(std::move(b));
    }
    void TearDown() override {
        // The engine shuts down while the mixer is still there, so sources that stop on the way
        // out have a back end to tell. This also runs after a skipped SetUp.
        engine.Shutdown();
        engine.audio.SetBackend(nullptr);
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& name, double length) {
        return std::make_shared<AudioClip>(AudioClip{name, "sounds/" + name + ".ogg", length});
    }
    AudioSource* Source(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop) {
        auto& o = GameObject::Create(name);
        auto* s = o.AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    bool Sounding(const std::string& clip) const {
        auto p = mixer->Playing();
        return std::find(p.begin(), p.end(), clip) != p.end();
    }
    MixerAudioBackend* mixer = nullptr;
};

TEST_F(MixerBackend, PlaysTheClipsTheGamePlays) {
    EXPECT_EQ(mixer->driver(), "dummy");
    auto* engineSound = Source("playerCar", Clip("engine_loop", 1.0), true);
    engineSound->Play();
    engineSound->PlayOneShot(Clip("coin", 0.3));
    AudioSource::PlayClipAtPoint(Clip("crash", 0.6), {3, 0, 4});
    EXPECT_TRUE(Sounding("engine_loop"));
    EXPECT_TRUE(Sounding("coin"));
    EXPECT_TRUE(Sounding("crash"));
    EXPECT_EQ(mixer->started(), (std::deque<std::string>{"engine_loop", "coin", "crash"}));
    EXPECT_FALSE(LogHas("sound engine_loop: cannot load 'sounds/engine_loop.ogg'")) << "the clip files exist";
    // Pitch and volume follow the source live; a stop ends its clip and its one-shots.
    engineSound->pitch = 1.6f;
    engineSound->volume = 0.4f;
    Frames(3);
    EXPECT_TRUE(Sounding("engine_loop"));
    engineSound->Stop();
    EXPECT_FALSE(Sounding("engine_loop"));
    EXPECT_FALSE(Sounding("coin"));
    // The clip played at a point belongs to no source, so stopping this one leaves it sounding.
    EXPECT_TRUE(Sounding("crash"));
}

TEST_F(MixerBackend, PauseHoldsAndDestructionSilences) {
    auto* music = Source("bgMusic", Clip("music_menu", 8.0), true);
    music->Play();
    AudioListener::SetPause(true);
    // The source is paused on its own while the listener is paused too, so lifting the listener's
    // pause must not cost it its channel.
    music->Pause();
    AudioListener::SetPause(false);
    EXPECT_TRUE(Sounding("music_menu")) << "paused channels still hold their clip";
    music->UnPause();
    Destroy(&music->gameObject());
    Frames(2);
    EXPECT_FALSE(Sounding("music_menu"));
}

TEST_F(MixerBackend, AClipThatCannotBeReadStaysSilentAndIsReportedOnce) {
    auto* s = Source("sfx", std::make_shared<AudioClip>(AudioClip{"missing", "sounds/no_such_file.ogg", 1}), false);
    s->Play();
    // The second Play tries the same unreadable clip again, yet the log must hold one report, not
    // two.
    s->Play();
    EXPECT_TRUE(mixer->Playing().empty());
    EXPECT_EQ(engine.log.lines().size() > 0
                  ? std::count_if(engine.log.lines().begin(), engine.log.lines().end(),
                                  [](const LogLine& l) { return l.text.find("sound missing: cannot load") == 0; })
                  : 0,
              1);
}

}  // namespace
}  // namespace vorn::test
