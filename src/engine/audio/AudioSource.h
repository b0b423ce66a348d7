#pragma once
// A sound emitter on an object: one main clip (Play, Stop, Pause) plus any number of one-shots
// layered over it.
//
// Play state lives here, not in the back end, so it is the same with or without sound. A play
// lasts the clip's length divided by |pitch| on the audio playback clock (unscaled, standing still
// while the listener is paused, see Audio); a looping play lasts until stopped. isPlaying is true
// while the main clip or a one-shot is still sounding and the source is not paused. A pitch change
// is taken up the next time the source is read or updated.
//
// A source only sounds while it is enabled and its object active: Play and PlayOneShot on one that
// is not log a warning and do nothing, and disabling it stops it. playOnAwake plays the clip each
// time the source is enabled.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/objects/Behaviour.h"

namespace vorn {

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;  // 0 flat, 1 fully positioned
    float minDistance = 1;
    float maxDistance = 500;
    bool mute = false;
    bool playOnAwake = true;
    AudioGroup group = AudioGroup::Effects;  // the mix group of its plays
    bool ignoreListenerPause = false;  // set before it first plays

    void Play();  // from the start, also when already playing or paused
    void Stop();  // the main clip and the one-shots
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip (within the clip when looping); 0 when it is not playing.
    double time() const;

    // A one-off sound at a point in the world, owned by the back end.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The source's own clock: playback time run at |pitch|, standing still while paused.
    double Run() const;
    double Clock() const;  // the playback clock, or the unscaled one for a source that ignores the pause
    void Sync() const;
    bool MainSounding() const;
    bool CanSound(const char* operation) const;

    bool mainPlaying_ = false;
    bool paused_ = false;
    double mainStart_ = 0;  // on the source clock
    std::vector<double> oneShotEnds_;
    // Anchor of the source clock: its reading at a playback time, and the rate since.
    mutable double runAt_ = 0;
    mutable double anchor_ = 0;
    mutable float rate_ = 1;
};

}  // namespace vorn
