#include "engine/time/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vorn {

void FrameStats::Add(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) return;
    frames_.push_back(seconds);
    total_ += seconds;
    // Keep the last window's worth, and always the frame just added.
    while (frames_.size() > 1 && total_ - frames_.front() >= window_) {
        total_ -= frames_.front();
        frames_.pop_front();
    }
}

void FrameStats::Clear() {
    frames_.clear();
    total_ = 0;
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary s;
    s.frames = frames_.size();
    if (frames_.empty()) return s;
    std::vector<double> sorted(frames_.begin(), frames_.end());
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : sorted) sum += t;
    s.seconds = sum;
    auto at = [&](double q) {
        auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        return sorted[std::min(sorted.size() - 1, i > 0 ? i - 1 : 0)];
    };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    // From the slowest down: the first frame whose time, with all slower ones, reaches 1 % of
    // the whole sets the budget; only frames slower than it miss it.
    double slower = 0;
    double budget = sorted.back();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (slower + *it >= 0.01 * sum) {
            budget = *it;
            break;
        }
        slower += *it;
    }
    s.steadyRate = budget > 0 ? 1.0 / budget : 0;
    return s;
}

}  // namespace vorn
