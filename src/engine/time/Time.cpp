#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace vorn {

Time::Time(const Clock& clock) : clock_(clock), origin_(clock.Now()), last_(origin_) {}

int Time::BeginFrame() {
    double now = clock_.Now();
    double real = std::max(0.0, now - last_);
    last_ = now;
    frameReal_ = now - origin_;
    ++frame_;
    unscaledDelta_ = std::min(real, frameCap);
    delta_ = unscaledDelta_ * timeScale_;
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
    fixedTime_ += kFixedStep;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

double Time::Realtime() const { return clock_.Now() - origin_; }

}  // namespace vorn
