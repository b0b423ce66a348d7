#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Clock.h"

namespace vorn {

Time::Time(const Clock& clock) : clock_(clock), origin_(clock.Now()), last_(origin_) {}

int Time::BeginFrame() {
    before_ = Save();
    double now = clock_.Now();
    double real = std::max(0.0, now - last_);
    last_ = now;
    frameReal_ = now - origin_;
    if (tick_ > 0) {
        // Whole ticks since the origin; the frame's times are made from the integers alone.
        std::int64_t t = std::llround(frameReal_ / tick_);
        frameTicks_ = std::max<std::int64_t>(0, t - lastTick_);
        lastTick_ = std::max(t, lastTick_);
        real = static_cast<double>(frameTicks_) * tick_;
        frameReal_ = static_cast<double>(lastTick_) * tick_;
    }
    ++frame_;
    frameHeld_ = held_;
    unscaledDelta_ = std::min(real, frameCap);
    delta_ = unscaledDelta_ * TimeScale();
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;

    // A tiny tolerance keeps 0.02 s worth of scaled time from being one step short.
    accumulator_ += delta_;
    int steps = 0;
    while (accumulator_ + 1e-9 >= kFixedStep && steps < maxCatchUpSteps) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    // Time past the catch-up budget is dropped rather than owed forever.
    if (steps == maxCatchUpSteps && accumulator_ >= kFixedStep) accumulator_ = 0;
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    // Advanced first, so code inside the step reads the time at its end.
    fixedTime_ += kFixedStep;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

void Time::SetTickLength(double seconds) {
    tick_ = seconds > 0 ? seconds : 0;
    frameTicks_ = 0;
    if (tick_ > 0) lastTick_ = std::llround(frameReal_ / tick_);
}

Time::State Time::Save() const {
    return State{frameReal_,   delta_,     unscaledDelta_, time_,     unscaledTime_, fixedTime_,
                 accumulator_, timeScale_, tick_,          lastTick_, frame_};
}

void Time::Restore(const State& s) {
    // The clock goes on from its present reading: the origin moves so that it reads as s.frameReal.
    last_ = clock_.Now();
    origin_ = last_ - s.frameReal;
    frameReal_ = s.frameReal;
    delta_ = s.delta;
    unscaledDelta_ = s.unscaledDelta;
    time_ = s.time;
    unscaledTime_ = s.unscaledTime;
    fixedTime_ = s.fixedTime;
    accumulator_ = s.accumulator;
    timeScale_ = s.timeScale;
    tick_ = s.tick;
    lastTick_ = s.lastTick;
    frameTicks_ = 0;
    frame_ = s.frame;
}

double Time::Realtime() const { return clock_.Now() - origin_; }

}  // namespace vorn
