/*
 * Plays a list of timed calls against the engine's frame clock. Play checks and sorts the events
 * into a private schedule and rewinds; Update then adds each frame's time and lets Fire run what
 * is due and decide whether the pass goes on, wraps or finishes. The generation counter, raised by
 * Play and Stop, is how Fire notices that an action restarted or stopped the timeline while it was
 * firing.
 */
#include "engine/anim/AnimationTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Guarded.h"
#include "engine/objects/GameObject.h"

namespace vorn {

namespace {
// Rounding in summed frame times must not make an event a frame late.
constexpr double kTimelineEps = 1e-9;
}  // namespace

void AnimationTimeline::Play() {
    Engine& e = Engine::Current();
    if (!isActiveAndEnabled() || IsMarkedForDestroy() || gameObject().IsMarkedForDestroy()) {
        e.log.Warning("timeline " + name() + ": Play ignored, the timeline is disabled or inactive");
        return;
    }
    ++generation_;
    schedule_.clear();
    for (const TimelineEvent& ev : events) {
        if (!std::isfinite(ev.time)) {
            e.log.Warning("timeline " + name() + ": event '" + ev.name + "' has no finite time; skipped");
            continue;
        }
        schedule_.push_back(ev);
        // Only the scheduled copy is moved to 0; the entry in events keeps its own time.
        if (ev.time < 0) {
            e.log.Warning("timeline " + name() + ": event '" + ev.name + "' is before the start; it fires at 0");
            schedule_.back().time = 0;
        }
    }
    std::stable_sort(schedule_.begin(), schedule_.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
    end_ = std::isfinite(length) ? std::max(0.0, length) : 0.0;
    // The schedule is sorted, so its back is the latest event. With length 2 and a last event at
    // 3, end_ becomes 3 and that event still fires.
    if (!schedule_.empty() && schedule_.back().time > end_) {
        e.log.Warning("timeline " + name() + ": event '" + schedule_.back().name + "' is past the length " +
                      std::to_string(length) + "; the pass ends with it");
        end_ = schedule_.back().time;
    }
    if (loop && end_ <= 0) e.log.Warning("timeline " + name() + ": a looping timeline needs a length; it plays once");
    // Written as a negation so that NaN is caught too; Update makes the same choice.
    if (!(speed >= 0)) e.log.Warning("timeline " + name() + ": speed below 0 is taken as 0");
    next_ = 0;
    time_ = 0;
    passes_ = 0;
    playing_ = true;
    playFrame_ = e.time.FrameCount();
}

void AnimationTimeline::Stop() {
    ++generation_;
    playing_ = false;
    time_ = 0;
    next_ = 0;
}

void AnimationTimeline::OnEnable() {
    if (playOnEnable) Play();
}

void AnimationTimeline::OnDisable() { Stop(); }

void AnimationTimeline::Update() {
    if (!playing_) return;
    Time& t = Engine::Current().time;
    // Time runs from the frame after Play, whichever side of this Update it was called.
    if (t.FrameCount() == playFrame_) return;
    double rate = speed >= 0 ? speed : 0;
    time_ += (useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime()) * rate;
    Fire();
}

void AnimationTimeline::Fire() {
    const std::uint64_t generation = generation_;
    for (int pass = 0; pass < kMaxPassesPerFrame; ++pass) {
        while (next_ < schedule_.size() && schedule_[next_].time <= time_ + kTimelineEps) {
            // Copied: the action may Play again, which rebuilds the schedule.
            TimelineEvent ev = schedule_[next_++];
            if (ev.action) Guarded("timeline " + name() + " event '" + ev.name + "'", ev.action);
            // Play leaves playing_ true, so only the generation shows that the schedule and cursor
            // were replaced.
            if (generation_ != generation || !playing_) return;
        }
        if (time_ + kTimelineEps < end_) return;
        ++passes_;
        if (loop && end_ > 0) {
            // With end_ 2 and a time of 2.5, the next pass starts at 0.5 and its events up to
            // there fire in this same frame.
            time_ -= end_;
            next_ = 0;
            continue;
        }
        // Cleared before onFinished, so a listener may call Play and have the new run stand.
        playing_ = false;
        time_ = end_;
        Guarded("timeline " + name() + " onFinished", [&] { onFinished.Invoke(); });
        return;
    }
    // A pass shorter than the frame many times over: drop the backlog rather than stall the frame.
    time_ = std::fmod(time_, end_ > 0 ? end_ : 1.0);
}

}  // namespace vorn
