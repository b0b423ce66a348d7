#pragma once
// Holds each windowed frame to the frame-rate target (Device::targetFrameRate) on the real clock.
// Unlimited (-1) leaves the pace to vsync, or to the display's refresh rate when there is no vsync,
// so a window never spins a core for frames no one sees. A frame that ran late does not make the
// next ones hurry: the schedule restarts from now.
#include <chrono>

namespace vorn {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds a frame should last for that target; 0 when nothing needs waiting for.
    static double PeriodFor(int targetFrameRate, bool vsync, int refreshRate);
    // Called as each frame ends: how long to wait so frame ends are `period` apart (0 for the first).
    double NextWait(double period, Clock::time_point now);
    // Sleeps out NextWait.
    void Wait(double period);

private:
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace vorn
