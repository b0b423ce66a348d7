/*
 * Maps easing names to functions that turn progress t from 0 to 1 into a blend factor. Most table
 * entries wrap a tweeny curve in Pinned; linear, spring and punch are computed here. FindEase and
 * EaseNames both read the one table, so a new row shows up in each.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <tweeny/easing.h>

namespace vorn {

namespace {

// Pins the ends so a pass lands exactly on its target whatever rounding the curve carries
// (tweeny's exponential curves stop 2^-10 short of their ends).
template <class Curve>
float Pinned(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve::run(t, 0.0f, 1.0f);
}

using E = tweeny::easing;

// The names are string literals, so the views EaseNames hands out stay valid for the whole run.
struct NamedEase {
    std::string_view name;
    EaseFunction fn;
};

// The array size is deduced from the rows, so adding one needs no count changed.
const std::array kEases = {
    NamedEase{"linear", &EaseLinear},
    NamedEase{"spring", &EaseSpring},
    NamedEase{"punch", &EasePunch},
    NamedEase{"easeInQuad", &Pinned<E::quadraticInEasing>},
    NamedEase{"easeOutQuad", &Pinned<E::quadraticOutEasing>},
    NamedEase{"easeInOutQuad", &Pinned<E::quadraticInOutEasing>},
    NamedEase{"easeInCubic", &Pinned<E::cubicInEasing>},
    NamedEase{"easeOutCubic", &Pinned<E::cubicOutEasing>},
    NamedEase{"easeInOutCubic", &Pinned<E::cubicInOutEasing>},
    NamedEase{"easeInQuart", &Pinned<E::quarticInEasing>},
    NamedEase{"easeOutQuart", &Pinned<E::quarticOutEasing>},
    NamedEase{"easeInOutQuart", &Pinned<E::quarticInOutEasing>},
    NamedEase{"easeInQuint", &Pinned<E::quinticInEasing>},
    NamedEase{"easeOutQuint", &Pinned<E::quinticOutEasing>},
    NamedEase{"easeInOutQuint", &Pinned<E::quinticInOutEasing>},
    NamedEase{"easeInSine", &Pinned<E::sinusoidalInEasing>},
    NamedEase{"easeOutSine", &Pinned<E::sinusoidalOutEasing>},
    NamedEase{"easeInOutSine", &Pinned<E::sinusoidalInOutEasing>},
    NamedEase{"easeInExpo", &Pinned<E::exponentialInEasing>},
    NamedEase{"easeOutExpo", &Pinned<E::exponentialOutEasing>},
    NamedEase{"easeInOutExpo", &Pinned<E::exponentialInOutEasing>},
    NamedEase{"easeInCirc", &Pinned<E::circularInEasing>},
    NamedEase{"easeOutCirc", &Pinned<E::circularOutEasing>},
    NamedEase{"easeInOutCirc", &Pinned<E::circularInOutEasing>},
    NamedEase{"easeInBack", &Pinned<E::backInEasing>},
    NamedEase{"easeOutBack", &Pinned<E::backOutEasing>},
    NamedEase{"easeInOutBack", &Pinned<E::backInOutEasing>},
    NamedEase{"easeInBounce", &Pinned<E::bounceInEasing>},
    NamedEase{"easeOutBounce", &Pinned<E::bounceOutEasing>},
    NamedEase{"easeInOutBounce", &Pinned<E::bounceInOutEasing>},
    NamedEase{"easeInElastic", &Pinned<E::elasticInEasing>},
    NamedEase{"easeOutElastic", &Pinned<E::elasticOutEasing>},
    NamedEase{"easeInOutElastic", &Pinned<E::elasticInOutEasing>},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are also what keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, and plain char may be signed, hence
    // the casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A linear search; an unknown name gives nullptr, so callers must check before calling the result.
EaseFunction FindEase(std::string_view name) {
    for (const NamedEase& e : kEases)
        if (SameIgnoringCase(e.name, name)) return e.fn;
    return nullptr;
}

std::vector<std::string_view> EaseNames() {
    std::vector<std::string_view> out;
    out.reserve(kEases.size());
    for (const NamedEase& e : kEases) out.push_back(e.name);
    return out;
}

float EaseLinear(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t;
}

float EaseSpring(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The (1 - t) factor brings the damped cosine to rest exactly at the end; about 30% overshoot.
    constexpr float kFrequency = 3.5f * std::numbers::pi_v<float>;
    constexpr float kDamping = 3.0f;
    // The cosine first reaches zero at t = 1/7, where the value crosses 1. At t = 2/7 the cosine
    // is -1 and the value peaks near 1 + 0.714 * 0.424 = 1.30.
    return 1.0f - (1.0f - t) * std::exp(-kDamping * t) * std::cos(kFrequency * t);
}

// Swings around 0 and returns to 0 at both ends, unlike the curves that finish at 1. Counts below
// 1 are treated as 1.
float PunchCurve(float t, int oscillations) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    if (oscillations < 1) oscillations = 1;
    // The squared fade has zero slope at the end, so the motion settles instead of stopping dead.
    float fade = (1.0f - t) * (1.0f - t);
    // With 3 oscillations, t = 1/12 gives a sine of 1 and a fade of 0.84, and t = 1/4 gives -1 and
    // 0.5625, so each swing is smaller than the one before.
    return std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(oscillations) * t) * fade;
}

float EasePunch(float t) { return PunchCurve(t, 3); }

}  // namespace vorn
