#pragma once
// An effect's play state (smoke, sparks, nitro flames); a renderer simulates the particles from it.
//
// Play starts a cycle of `duration` seconds, run on scaled time (unscaled when asked) times
// simulationSpeed, counted from the frame after Play. A looping system starts over at the end of
// each cycle; a non-looping one stops playing on the first frame its time reaches the duration.
// Pause holds the time; Play after Pause carries on. Clear drops the particles alive without
// changing the play state (the renderer watches clearCount). Emission is the play: isEmitting is
// true exactly when isPlaying is. Play, Stop, Pause and Clear also apply to the child systems
// unless asked not to. Disabling the system stops it; playOnAwake plays it each time it is enabled.
#include <cstdint>

#include "engine/objects/Behaviour.h"

namespace vorn {

class ParticleSystem final : public Behaviour {
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return isPlaying(); }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    double time() const { return time_; }  // seconds into the current cycle
    std::uint64_t clearCount() const { return clearCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Fn>
    void ForEach(bool withChildren, Fn&& fn);
    void PlaySelf();

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::uint64_t playFrame_ = 0;
    std::uint64_t clearCount_ = 0;
};

}  // namespace vorn
