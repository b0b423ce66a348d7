#pragma once
// Random draws for game code: uniform integers in [min, max) and uniform floats in [min, max).
//
// The Engine owns one RandomSource (Engine::random); game code draws through the Random facade,
// which answers for the running engine (defined in engine/EngineShorthands.cpp). A run is seeded
// from the machine unless the runner seeds it (--seed); tests seed it so their draws are known.
// An empty range gives its minimum.
#include <cstdint>
#include <random>

namespace vorn {

class RandomSource {
public:
    RandomSource();  // seeded from the machine
    explicit RandomSource(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxExclusive);
    float Value() { return Range(0.0f, 1.0f); }  // [0, 1)

private:
    std::mt19937 engine_;
};

class Random {
public:
    Random() = delete;
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxExclusive);
    static float value();
};

}  // namespace vorn
