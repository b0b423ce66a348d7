#include "engine/window/FramePacer.h"

#include <thread>

namespace vorn {

double FramePacer::PeriodFor(int target, bool vsync, int refreshRate) {
    if (target > 0) return 1.0 / target;
    if (vsync) return 0;
    return 1.0 / (refreshRate > 0 ? refreshRate : 60);
}

double FramePacer::NextWait(double period, Clock::time_point now) {
    if (period <= 0) {
        started_ = false;
        return 0;
    }
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    if (!started_) {
        started_ = true;
        next_ = now;
        return 0;
    }
    next_ += step;
    if (now > next_ + step) {  // late by more than a frame: start over from here
        next_ = now;
        return 0;
    }
    return now < next_ ? std::chrono::duration<double>(next_ - now).count() : 0;
}

void FramePacer::Wait(double period) {
    double wait = NextWait(period, Clock::now());
    if (wait <= 0) return;
    // Sleep most of it; the scheduler's wake-up slack is taken by a short spin.
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.0015));
    while (Clock::now() < until) std::this_thread::yield();
}

}  // namespace vorn
