// Punch and shake: they move away, stay within their amount, come back to the start, and a
// shake's pattern depends only on its seed.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/tween/TweenFixture.h"

namespace vorn::test {
namespace {

class PunchShake : public TweenTest {};

// One kind of punch or shake: start launches it on an object, and away measures the result in the
// unit of limit, which is length for position and scale and degrees for rotation.
struct OffsetCase {
    const char* name;
    std::function<TweenHandle(GameObject&)> start;
    // How far the transform is from where it started.
    std::function<float(GameObject&)> away;
    float limit;  // the largest distance the offset may reach
};

// Degrees between two rotations; the sine form keeps small angles precise.
float Angle(const glm::quat& a, const glm::quat& b) {
    // The rotation that leads from a to b. The length of its vector part is the sine of half the
    // angle: for 30 degrees it is sin 15° = 0.259, and twice the arcsine gives 30 again. The min
    // keeps rounding just above 1 from turning the arcsine into NaN.
    glm::quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::asin(std::min(1.0f, glm::length(glm::vec3(d.x, d.y, d.z)))));
}

TEST_F(PunchShake, EveryKindMovesWithinItsAmountAndReturnsToTheStart) {
    // None of these is a default value, so an offset that returned to the origin, to scale 1 or to
    // no rotation would be noticed.
    const glm::vec3 startPos(1, 2, 3), startScale(2, 2, 2), startEuler(0, 40, 0);
    const glm::quat startRot = Transform::FromEuler(startEuler);
    auto fromPos = [=](GameObject& o) { return glm::length(o.transform().localPosition() - startPos); };
    auto fromScale = [=](GameObject& o) { return glm::length(o.transform().localScale() - startScale); };
    auto fromRot = [=](GameObject& o) { return Angle(o.transform().localRotation(), startRot); };
    const OffsetCase cases[] = {
        {"PunchPosition",
         [](GameObject& o) {
             return Tween::PunchPosition(o, {0, 1, 0}, 0.5);
         },
         fromPos, 1.0f},
        {"PunchScale",
         [](GameObject& o) {
             // The limit is the length of the amount: 3 · 0.5² = 0.75 under the root. For
             // ShakePosition it is 2 · 0.3² = 0.18.
             return Tween::PunchScale(o, {0.5f, 0.5f, 0.5f}, 0.5, 4);
         },
         fromScale, std::sqrt(0.75f)},
        {"PunchRotation",
         [](GameObject& o) {
             return Tween::PunchRotation(o, {0, 0, 30}, 0.5);
         },
         fromRot, 30.0f},
        {"ShakePosition",
         [](GameObject& o) {
             return Tween::ShakePosition(o, {0.3f, 0.3f, 0}, 0.5, 7);
         },
         fromPos, std::sqrt(0.18f)},
        {"ShakeRotation",
         [](GameObject& o) {
             // Swings of 10 degrees about two axes at right angles combine to about 14.1 degrees,
             // so 15 leaves a little room.
             return Tween::ShakeRotation(o, {10, 0, 10}, 0.5, 7);
         },
         fromRot, 15.0f},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = GameObject::Create(c.name);
        o.transform().SetLocalPosition(startPos);
        o.transform().SetLocalScale(startScale);
        o.transform().SetLocalRotation(startRot);
        TweenHandle h = c.start(o);
        float most = 0;
        // The 0.5 s last 30 frames. Stopping at 29 shows the tween still running, and the single
        // frame after the loop must end it.
        for (int f = 0; f < 29; ++f) {
            Frames(1);
            most = std::max(most, c.away(o));
        }
        EXPECT_TRUE(h.IsRunning());
        // A lower bound as well, since a tween that did nothing would pass the limit and the
        // return to the start.
        EXPECT_GT(most, 0.25f * c.limit);
        EXPECT_LE(most, c.limit * 1.001f);
        Frames(1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_LT(c.away(o), 1e-4f);
    }
}

TEST_F(PunchShake, APunchPeaksEarlyTowardsItsAmountAndOscillatesBack) {
    GameObject& button = GameObject::Create("PlayBtn");
    // Three swings in 1.2 s put the first peak a quarter swing in, at 1/12 of the time, which is
    // frame 6. The fade leaves 0.2 · (11/12)², so the scale is about 1.168.
    Tween::PunchScale(button, {0.2f, 0.2f, 0}, 1.2, 3);  // first peak at 0.1 s
    Frames(6);
    EXPECT_NEAR(button.transform().localScale().x, 1 + 0.2f * std::pow(1 - 1.0f / 12, 2.0f), 1e-4f);
    EXPECT_EQ(button.transform().localScale().z, 1);
    // Frame 18 is a quarter of the time, three quarters through the first swing, where the sine is
    // -1: about 1 - 0.2 · 0.75² = 0.89.
    Frames(12);  // 0.3 s: the opposite swing
    EXPECT_LT(button.transform().localScale().x, 1);
}

// Offsets go on top of the other tweens of the frame, whatever order the tweens were made in.
TEST_F(PunchShake, OffsetsRideOnTopOfTweensThatSetTheSameParts) {
    GameObject& prop = GameObject::Create("prop");
    // The punch is made before the move that also writes y, so an offset applied in creation order
    // would be overwritten. The z move comes after the full move and wins for its axis.
    Tween::PunchPosition(prop, {0, 2, 0}, 0.5);
    Tween::MoveLocal(prop, {6, 0, 0}, 1.0);
    Tween::MoveLocalZ(prop, 3, 1.0);
    Tween::ShakeRotation(prop, {0, 0, 20}, 0.5, 3);
    Tween::RotateLocal(prop, {0, 90, 0}, 1.0);
    for (int f = 1; f <= 30; ++f) {
        Frames(1);
        float t = static_cast<float>(f) / 60;
        glm::vec3 p = prop.transform().localPosition();
        ASSERT_NEAR(p.x, 6 * t, 1e-4f) << "frame " << f;
        // The move holds y at 0, so what remains is the punch alone. It lasts 0.5 s, hence
        // progress 2t, with three swings by default.
        ASSERT_NEAR(p.y, 2 * PunchCurve(2 * t, 3), 1e-4f) << "frame " << f;
        ASSERT_NEAR(p.z, 3 * t, 1e-4f) << "frame " << f;
    }
    Frames(30);
    EXPECT_EQ(prop.transform().localPosition(), glm::vec3(6, 0, 3));
    EXPECT_NEAR(prop.transform().localEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(prop.transform().localEulerAngles().z, 0, 1e-3f);
}

// Game code that nudges a transform keeps its nudges while a shake runs over it.
class Drifter : public Behaviour {
public:
    void Update() override { transform().Translate({0.01f, 0, 0}, Space::World); }
};

TEST_F(PunchShake, OffsetsKeepTheNudgesOfGameCode) {
    GameObject& o = GameObject::Create("drifter");
    o.AddComponent<Drifter>();
    Tween::ShakePosition(o, {0.5f, 0.5f, 0.5f}, 0.5, 11);
    Frames(30);
    // Thirty updates of 0.01 add up to 0.3. A shake that wrote its remembered start plus an offset
    // would wipe out the nudges and end at 0.
    EXPECT_NEAR(glm::length(o.transform().localPosition() - glm::vec3(0.3f, 0, 0)), 0, 1e-4f);
}

TEST_F(PunchShake, ACancelledPunchTakesItsOffsetOff) {
    GameObject& button = GameObject::Create("BuyBtn");
    TweenHandle punch = Tween::PunchScale(button, {0.5f, 0.5f, 0.5f}, 1.0);
    TweenHandle move = Tween::MoveLocal(button, {2, 0, 0}, 1.0);
    Frames(4);
    ASSERT_GT(button.transform().localScale().x, 1.2f);
    glm::vec3 where = button.transform().localPosition();
    // Cancelling by object stops both tweens and returns their number. No frame runs before the
    // checks, so Cancel itself has to take the offset off.
    EXPECT_EQ(Tween::Cancel(&button), 2);
    EXPECT_FALSE(punch.IsRunning());
    EXPECT_NEAR(glm::length(button.transform().localScale() - glm::vec3(1)), 0, 1e-6f);
    EXPECT_EQ(button.transform().localPosition(), where);  // a move just stops
}

TEST_F(PunchShake, AShakeIsTheSameForTheSameSeedWhateverTheFrameRate) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    Tween::ShakePosition(a, {1, 1, 1}, 1.0, 42);
    // The seed can be given as an argument or set afterwards; both must lead to the same path,
    // compared exactly below.
    Tween::ShakePosition(b, {1, 1, 1}, 1.0).SetSeed(42);
    Tween::ShakePosition(c, {1, 1, 1}, 1.0, 43);
    bool differs = false;
    std::vector<glm::vec3> path;
    for (int f = 0; f < 59; ++f) {
        Frames(1);
        EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
        differs = differs || glm::length(a.transform().localPosition() - c.transform().localPosition()) > 0.01f;
        // Keeps the position after every second frame, so path[0] is at 2/60 s, where the slower
        // engine stands after its first frame.
        if (f % 2 == 1) path.push_back(a.transform().localPosition());
    }
    EXPECT_TRUE(differs);

    // Replayed on frames twice as long, the same seed passes the same points.
    ManualClock slowClock;
    // The newest engine takes over the static calls, so d and its shake belong to slow and are
    // moved by slow.RunFrame.
    Engine slow(slowClock);
    slow.log.SetEcho(false);
    GameObject& d = GameObject::Create("d");
    Tween::ShakePosition(d, {1, 1, 1}, 1.0, 42);
    for (std::size_t i = 0; i < path.size(); ++i) {
        slowClock.Advance(2 * kFrame);
        slow.RunFrame();
        // Close but not exact, because the two clocks add up their time in steps of different
        // size.
        EXPECT_NEAR(glm::length(d.transform().localPosition() - path[i]), 0, 1e-5f) << "step " << i;
    }
}

}  // namespace
}  // namespace vorn::test
