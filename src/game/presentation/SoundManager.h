#pragma once
// The scene audio helper: background music (a list of looping tracks, in order or at random) and
// one-shot effects, flat or positioned in the world, from a name-keyed table or a clip handed in.
//
// It sits on one scene object and is reached through `instance`, the most recently created
// manager (empty once that manager is gone). It owns the "Bg Music" object it creates; a later
// StartMusic replaces it. "One shot audio" objects made by PlayClip remove themselves when their
// clip has played (OneShotAudio).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

// Named clips of the race. The manager never picks among them: whatever is bound to
// PlayDefaultSound passes one.
struct DefaultSounds {
    std::shared_ptr<AudioClip> countdownSound_3;
    std::shared_ptr<AudioClip> countdownSound_2;
    std::shared_ptr<AudioClip> countdownSound_1;
    std::shared_ptr<AudioClip> goSound;
    std::shared_ptr<AudioClip> startRaceSound;
    std::shared_ptr<AudioClip> checkpointSound;
    std::shared_ptr<AudioClip> speedTrapSound;
};

// One entry of the effect table. Keys need not be unique: every entry of a name plays.
struct AdditionalGameSounds {
    std::string soundName;
    std::shared_ptr<AudioClip> sound;
};

enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
enum class PlayMode { Order = 0, Random = 1 };

class SoundManager final : public Behaviour {
public:
    static constexpr float kAdjustedMusicVolume = 0.5f;

    static inline Ref<SoundManager> instance;

    // Designer-set.
    Ref<AudioSource> audioSource;  // one-shot effects; the source on the same object unless set
    DefaultSounds defaultSounds;
    std::vector<AdditionalGameSounds> additionalGameSounds;
    MusicStart musicStart = MusicStart::Immediate;
    PlayMode playMode = PlayMode::Order;
    float musicVolume = 0.25f;  // given to the music source when it is created
    std::vector<std::shared_ptr<AudioClip>> backgroundMusic;

    // Run-time.
    Ref<AudioSource> bgmAudio;
    int lastIndex = 0;  // track last started by PlayMusicTrack
    int musicIndex = 0;  // cursor of SwitchMusic, independent of lastIndex

    void StartMusic();
    void PlayMusicTrack(int index);
    void StopMusic();
    void SwitchMusic();
    void NewRandomTrack();
    void AdjustVolume();
    void PlayDefaultSound(const std::shared_ptr<AudioClip>& c);
    void PlaySound(const std::string& name, bool sound2D);
    void PlaySoundAtLocation(const std::string& name, const glm::vec3& location);
    void PlayClip(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position, float volume, float minDistance);

    // The player's settings as mix groups: MUSIC (SaveData.isMusic) switches the music group only,
    // SOUND (SaveData.isSound) every other group (engines, effects, clicks, voices), whatever the
    // sources are and whenever they start. Screens apply both when they open, the settings panel
    // when they change. Where the listener's volume was once set to 0 for music off, this is it.
    static void ApplyMusicSetting(bool musicOn);
    static void ApplySoundSetting(bool soundOn);

    void Awake() override;
    void Start() override;

private:
    int TrackCount() const { return static_cast<int>(backgroundMusic.size()); }
};

}  // namespace vorn
