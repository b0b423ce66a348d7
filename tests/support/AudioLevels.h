#pragma once
// Levels of recorded sound, measured as sox's `stats` does: the peak and the RMS level in dBFS
// over every sample of every channel, and how many samples sit at full scale.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace vorn::test {

struct AudioLevels {
    double peak = 0;  // largest |sample|, 1 = full scale
    double rms = 0;
    std::size_t clipped = 0;  // samples at or past full scale
    double PeakDb() const { return peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity(); }
    double RmsDb() const { return rms > 0 ? 20 * std::log10(rms) : -std::numeric_limits<double>::infinity(); }
};

// Interleaved stereo at `rate`; the part from `from` seconds for `seconds` (to the end when 0).
inline AudioLevels Measure(const std::vector<float>& stereo, int rate, double from = 0, double seconds = 0) {
    auto first = std::min(stereo.size(), static_cast<std::size_t>(from * rate) * 2);
    auto last =
        seconds > 0 ? std::min(stereo.size(), first + static_cast<std::size_t>(seconds * rate) * 2) : stereo.size();
    AudioLevels l;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) {
        double x = std::abs(stereo[i]);
        l.peak = std::max(l.peak, x);
        sum += x * x;
        if (x >= 1.0) ++l.clipped;
    }
    if (last > first) l.rms = std::sqrt(sum / static_cast<double>(last - first));
    return l;
}

}  // namespace vorn::test
