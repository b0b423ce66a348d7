// Easing curves: known values of the named curves, the ends of every curve, unknown names.
#include <cmath>
#include <numbers>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenFixture.h"

namespace vorn::test {
namespace {

struct EaseCase {
    const char* name;
    float atHalf;
};

// Values at t = 0.5 worked out from each curve's formula.
const EaseCase kHalfway[] = {
    {"linear", 0.5f},
    {"easeInQuad", 0.25f},
    {"easeOutQuad", 0.75f},
    {"easeInOutQuad", 0.5f},
    {"easeInCubic", 0.125f},
    {"easeOutCubic", 0.875f},
    {"easeInOutCubic", 0.5f},
    {"easeInSine", 1.0f - std::cos(std::numbers::pi_v<float> / 4)},
    {"easeOutSine", std::sin(std::numbers::pi_v<float> / 4)},
    {"easeInOutSine", 0.5f},
    {"easeInExpo", 1.0f / 32},
    {"easeOutExpo", 1.0f - 1.0f / 32},
    {"easeInCirc", 1.0f - std::sqrt(0.75f)},
    {"easeOutCirc", std::sqrt(0.75f)},
    {"easeInBack", 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {"easeOutBack", 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {"easeInOutBack", 0.5f},
    {"easeOutBounce", 0.765625f},
    {"easeInBounce", 0.234375f},
    {"easeInOutBounce", 0.5f},
    {"spring", 1.0f - 0.5f * std::exp(-1.5f) * std::cos(1.75f * std::numbers::pi_v<float>)},
    {"punch", 0.0f},  // sin(3π) · 0.25
};

TEST(Ease, NamedCurvesHaveTheirKnownValues) {
    for (const EaseCase& c : kHalfway) {
        SCOPED_TRACE(c.name);
        EaseFunction f = FindEase(c.name);
        // The next check calls through this pointer, so a missing curve has to end the test here.
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f(0.5f), c.atHalf, 2e-5f);
    }
    // A point off the centre, where a curve and its mirror image are easy to tell apart: 0.3² =
    // 0.09 going in, 1 - 0.7² = 0.51 going out.
    EXPECT_NEAR(FindEase("easeInQuad")(0.3f), 0.09f, 1e-6f);
    EXPECT_NEAR(FindEase("easeOutQuad")(0.3f), 0.51f, 1e-6f);
    // At t = 1/12 the sine of 6πt is exactly 1, which leaves only the fade (1 - t)², about 0.84.
    EXPECT_NEAR(FindEase("punch")(1.0f / 12), std::pow(11.0f / 12, 2.0f), 1e-5f);  // first peak
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyOnOne) {
    const char* required[] = {
        "linear",          "spring",         "easeInQuad",     "easeOutQuad",      "easeInOutQuad",
        "easeInCubic",     "easeOutCubic",   "easeInOutCubic", "easeInSine",       "easeOutSine",
        "easeInOutSine",   "easeInExpo",     "easeOutExpo",    "easeInCirc",       "easeOutCirc",
        "easeOutBack",     "easeInBack",     "easeInOutBack",  "easeInBounce",     "easeOutBounce",
        "easeInOutBounce", "easeOutElastic", "easeInElastic",  "easeInOutElastic", "punch"};
    // This list catches a curve that has vanished from the table; the loop below can only check
    // the names the table still has.
    for (const char* name : required) EXPECT_NE(FindEase(name), nullptr) << name;
    for (std::string_view name : EaseNames()) {
        SCOPED_TRACE(std::string(name));
        EaseFunction f = FindEase(name);
        // The comparison is exact on purpose. The exponential that gives easeInExpo its 1/32 at
        // half way would still be 1/1024 at t = 0, so the ends cannot be left to the formula.
        // Times outside 0 to 1 act like the nearer end.
        EXPECT_EQ(f(0.0f), 0.0f);
        EXPECT_EQ(f(-0.5f), 0.0f);
        // Punch describes an offset that comes back, so it ends on 0 where the others end on 1.
        EXPECT_EQ(f(1.0f), name == "punch" ? 0.0f : 1.0f);
        EXPECT_EQ(f(1.5f), name == "punch" ? 0.0f : 1.0f);
    }
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
    // From the formula used in the table: 0.09 · (2.70158 · 0.3 - 1.70158) is about -0.08.
    // easeOutBack mirrors it, giving about 1.08 at 0.7.
    EXPECT_LT(FindEase("easeInBack")(0.3f), 0.0f);
    EXPECT_GT(FindEase("easeOutBack")(0.7f), 1.0f);
    EXPECT_GT(FindEase("spring")(2.0f / 7), 1.25f);
    EXPECT_GT(FindEase("easeOutElastic")(0.2f), 1.0f);
    EXPECT_LT(FindEase("easeInElastic")(0.8f), 0.0f);
}

TEST(Ease, NamesIgnoreCaseAndUnknownOnesAreNull) {
    EXPECT_EQ(FindEase("EaseOutBack"), FindEase("easeOutBack"));
    EXPECT_EQ(FindEase("EASEINQUAD"), FindEase("easeInQuad"));
    EXPECT_EQ(FindEase("wobbly"), nullptr);
    EXPECT_EQ(FindEase(""), nullptr);
}

class EaseOnTween : public TweenTest {};

TEST_F(EaseOnTween, TheEaseShapesTheTweenAndAnUnknownNameWarnsOnceAndIsLinear) {
    float eased = -1, unknown = -1, again = -1;
    Tween::Value(0, 10, 1.0, [&](float v) { eased = v; }).SetEase("easeInQuad");
    Tween::Value(0, 10, 1.0, [&](float v) { unknown = v; }).SetEase("wobbly");
    Tween::Value(0, 10, 1.0, [&](float v) { again = v; }).SetEase("wobbly");
    // Two tweens ask for the same unknown name, but it is reported once.
    EXPECT_EQ(Warnings("Tween.SetEase: unknown ease 'wobbly'; easing linearly"), 1u);
    // Half of the 1 s: easeInQuad gives 10 · 0.25 = 2.5, the linear fallback 5.
    Frames(30);
    EXPECT_NEAR(eased, 2.5f, 1e-4f);
    EXPECT_NEAR(unknown, 5.0f, 1e-4f);
    EXPECT_NEAR(again, 5.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(eased, 10.0f);
    EXPECT_EQ(unknown, 10.0f);
}

TEST_F(EaseOnTween, AnOvershootingEaseStillEndsOnTheTarget) {
    GameObject& o = GameObject::Create("pop");
    float peak = 0;
    Tween::Scale(o, {2, 2, 2}, 0.5).SetEase("easeOutBack");
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, o.transform().localScale().x);
    }
    // The scale goes from 1 to 2 and the curve overshoots by about a tenth of that way, so the
    // peak is near 2.1. The peak is taken over single frames because the overshoot is gone again
    // by the last one.
    EXPECT_GT(peak, 2.05f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2));
}

}  // namespace
}  // namespace vorn::test
