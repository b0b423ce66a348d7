#pragma once
// A timed sequence of calls (the intro and finish camera sequences): each event calls a public
// operation when the timeline's time reaches it.
//
// Time runs from the frame after Play, by the frame's scaled time (unscaled when useUnscaledTime)
// times speed, so a scaled timeline stands still at time scale 0. On each frame every event whose
// time has been reached and that has not fired in this pass fires, in time order (list order among
// equal times), so several may fire in one frame. The pass ends when the time reaches `length`, or
// the last event if that is later: a looping timeline starts its next pass there, carrying the
// time over; otherwise it stops, holding its time at the end, and raises onFinished.
//
// An action that calls Play or Stop on its own timeline ends the frame's firing there. An action
// that throws is logged and the timeline carries on. Disabling the timeline or deactivating its
// object stops it (without onFinished); playOnEnable plays it each time it is enabled. The events
// are read at Play: changing the list affects the next Play.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Event.h"

namespace vorn {

struct TimelineEvent {
    double time = 0;
    std::string name;
    std::function<void()> action;
};

class AnimationTimeline final : public Behaviour {
public:
    static constexpr int kMaxPassesPerFrame = 1000;  // bounds a looping timeline with a tiny length

    std::vector<TimelineEvent> events;
    double length = 0;
    bool playOnEnable = false;
    bool useUnscaledTime = false;
    double speed = 1;
    bool loop = false;
    Event<> onFinished;

    // From the start, also when already playing. Ignored with a warning when disabled or inactive.
    void Play();
    void Stop();  // back to the start, no onFinished
    bool isPlaying() const { return playing_; }
    double currentTime() const { return time_; }
    int passes() const { return passes_; }  // passes completed since Play

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Fire();

    std::vector<TimelineEvent> schedule_;  // events at Play, in firing order
    std::size_t next_ = 0;
    double time_ = 0;
    double end_ = 0;
    bool playing_ = false;
    std::uint64_t playFrame_ = 0;
    std::uint64_t generation_ = 0;  // bumped by Play and Stop
    int passes_ = 0;
};

}  // namespace vorn
