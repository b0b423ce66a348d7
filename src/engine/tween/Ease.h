#pragma once
// Easing curves by name.
//
// A curve maps the linear progress t of a tween pass (0..1) to the eased fraction of the way from
// the start value to the target. Every curve here answers exactly 0 at t <= 0 and exactly 1 at
// t >= 1 (punch: 0 at both ends), so a tween lands on its target, not a rounding error away.
// Curves that overshoot (back, elastic, spring) may leave 0..1 in between.
//
// Most curves are tweeny's (tweeny::easing); spring and punch are our own.
#include <string_view>
#include <vector>

namespace vorn {

using EaseFunction = float (*)(float t);

// The curve of that name (case is ignored), or nullptr when there is none. Does not log;
// Tweens::ResolveEase warns about unknown names.
EaseFunction FindEase(std::string_view name);

// The names FindEase knows, in their canonical spelling.
std::vector<std::string_view> EaseNames();

float EaseLinear(float t);

// A damped overshoot that settles on 1.
float EaseSpring(float t);

// The shape of a punch: a decaying oscillation that starts and ends at 0, peaking near 1 early.
float PunchCurve(float t, int oscillations);
float EasePunch(float t);  // PunchCurve with three oscillations

}  // namespace vorn
