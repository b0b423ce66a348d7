#pragma once
// Frame pacing as players measure it, over the frames of the last `window` seconds: the median
// and 99th-percentile frame times, and the "steady" frame rate, the highest rate whose budget the
// frames keep to for all but 1 % of the time (frames slower than 1 / rate take under 1 % of it).
#include <cstddef>
#include <deque>

namespace vorn {

class FrameStats {
public:
    struct Summary {
        std::size_t frames = 0;
        double seconds = 0;  // the frames' total time
        double p50 = 0, p99 = 0;  // seconds
        double steadyRate = 0;  // frames a second; 0 with no frames
    };

    explicit FrameStats(double windowSeconds = 5) : window_(windowSeconds) {}
    // One frame of that length (real seconds); older frames past the window drop out.
    void Add(double seconds);
    void Clear();
    Summary Summarise() const;

private:
    double window_;
    double total_ = 0;
    std::deque<double> frames_;
};

}  // namespace vorn
