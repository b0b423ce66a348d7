#include "engine/random/Random.h"

#include <cmath>

namespace vorn {

RandomSource::RandomSource() {
    std::random_device machine;
    engine_.seed(machine());
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float RandomSource::Range(float minInclusive, float maxExclusive) {
    if (!std::isfinite(minInclusive) || !std::isfinite(maxExclusive) || maxExclusive <= minInclusive)
        return minInclusive;
    // Drawn in double and kept below the top: a float distribution may round up onto maxExclusive.
    double u = std::generate_canonical<double, 53>(engine_);
    auto v = static_cast<float>(minInclusive + (static_cast<double>(maxExclusive) - minInclusive) * u);
    // If rounding lands on maxExclusive, the nearest float below it is returned.
    return v < maxExclusive ? v : std::nextafter(maxExclusive, minInclusive);
}

}  // namespace vorn
