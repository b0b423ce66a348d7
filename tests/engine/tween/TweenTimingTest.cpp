// Deadlines of tweens: the end of a pass, the start delay, the time scale, bad durations.
#include <cmath>
#include <functional>

#include "engine/tween/TweenFixture.h"

namespace vorn::test {
namespace {

// Runs tweens frame by frame at 60 frames a second and checks on which frame they end and what
// value they leave behind. The deadline cases straddle the end: run up to the frame before it,
// expect the handle to be still running, run one more frame, expect it finished and on its target.
// TimedCase hides a tween kind behind one start and one read function, so a single loop can hold
// different kinds to the same rule. Later cases cover delays, tweens made in mid-frame, the time
// scale and bad input, whose warnings are counted by their text.
struct TimedCase {
    const char* name;
    std::function<TweenHandle(GameObject&)> start;
    std::function<glm::vec3(GameObject&)> read;
    glm::vec3 target;
};

class TweenTiming : public TweenTest {};

// 0.5 s is 30 frames: frame 29 must still be short of the target, frame 30 exactly on it.
TEST_F(TweenTiming, EveryKindReachesItsTargetExactlyAtItsDurationAndNotBefore) {
    // The Value case has no object property to read back, so its callback writes here and its
    // reader returns it as a vector. Both lambdas capture it by reference.
    float value = 0;
    const TimedCase cases[] = {
        {"Scale",
         [](GameObject& o) {
             return Tween::Scale(o, {2, 3, 4}, 0.5);
         },
         [](GameObject& o) { return o.transform().localScale(); },
         {2, 3, 4}},
        {"Move",
         [](GameObject& o) {
             return Tween::Move(o, {1, -2, 3}, 0.5);
         },
         [](GameObject& o) { return o.transform().position(); },
         {1, -2, 3}},
        {"MoveLocal",
         [](GameObject& o) {
             return Tween::MoveLocal(o, {-4, 5, 6}, 0.5);
         },
         [](GameObject& o) { return o.transform().localPosition(); },
         {-4, 5, 6}},
        {"MoveLocalY",
         [](GameObject& o) { return Tween::MoveLocalY(o, 7, 0.5); },
         [](GameObject& o) { return o.transform().localPosition(); },
         {0, 7, 0}},
        {"MovePath",
         [](GameObject& o) {
             // The target is the last point. The corner at (1, 0, 0) is still 2 units away from
             // it.
             return Tween::MovePath(o, {{1, 0, 0}, {1, 0, 2}}, 0.5);
         },
         [](GameObject& o) { return o.transform().position(); },
         {1, 0, 2}},
        {"Value", [&](GameObject&) { return Tween::Value(0, 10, 0.5, [&](float v) { value = v; }); },
         [&](GameObject&) { return glm::vec3(value); }, glm::vec3(10)},
    };
    for (const TimedCase& c : cases) {
        // Adds the kind's name to a failure message; without it a failed line in this loop would
        // not tell which tween broke.
        SCOPED_TRACE(c.name);
        GameObject& o = GameObject::Create(c.name);
        value = 0;
        TweenHandle h = c.start(o);
        Frames(29);
        EXPECT_TRUE(h.IsRunning());
        // Progress is even by default, so at frame 29 a thirtieth of the way is left: MoveLocalY
        // to 7 is still about 0.23 short, far above the margin.
        EXPECT_GT(glm::length(c.read(o) - c.target), 1e-3f);
        Frames(1);
        EXPECT_FALSE(h.IsRunning());
        // Compared without a tolerance: the last frame has to leave the target itself, and a
        // rounding error from interpolating would fail here.
        EXPECT_EQ(c.read(o), c.target);
        // A finished tween must not write again, so a few more frames change nothing.
        Frames(5);
        EXPECT_EQ(c.read(o), c.target);
    }
}

TEST_F(TweenTiming, RotateLandsOnItsEulerAnglesAtItsDuration) {
    GameObject& parent = GameObject::Create("parent");
    // The turned parent separates the two spaces: a world angle of 120 needs a local angle of 90,
    // and a local angle of 45 comes out as 75 in the world.
    parent.transform().SetEulerAngles({0, 30, 0});
    GameObject& world = GameObject::Create("world", &parent.transform());
    GameObject& local = GameObject::Create("local", &parent.transform());
    Tween::Rotate(world, {0, 120, 0}, 0.5);
    Tween::RotateLocal(local, {0, 45, 0}, 0.5);
    Frames(29);
    // One frame early, the world turn from 30 to 120 is 3 degrees short and the local one from 0
    // to 45 is 1.5 short, both above the 0.5 allowed here.
    EXPECT_GT(std::abs(world.transform().eulerAngles().y - 120), 0.5f);
    EXPECT_GT(std::abs(local.transform().localEulerAngles().y - 45), 0.5f);
    Frames(1);
    EXPECT_NEAR(world.transform().eulerAngles().y, 120, 1e-3);
    EXPECT_NEAR(local.transform().localEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(local.transform().eulerAngles().y, 75, 1e-3);
}

TEST_F(TweenTiming, AnglesInterpolateNumericallySoAWholeTurnSpins) {
    GameObject& o = GameObject::Create("spinner");
    // As an orientation 360 degrees equals 0, so blending rotations along the shortest way would
    // not move at all. Blending the numbers gives 90 after 15 of the 60 frames.
    Tween::RotateLocal(o, {0, 360, 0}, 1.0);
    Frames(15);  // a quarter of the way
    EXPECT_NEAR(o.transform().localEulerAngles().y, 90, 1e-3);
    Frames(15);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 180, 1e-3);
}

TEST_F(TweenTiming, StartValuesAreReadWhenTheFirstPassBeginsAfterTheDelay) {
    GameObject& o = GameObject::Create("late");
    // The delay takes 15 frames and the pass 30, so the end falls on frame 45.
    TweenHandle h = Tween::MoveLocalX(o, 10, 0.5).SetDelay(0.25);
    Frames(10);
    o.transform().SetLocalPosition({4, 1, 0});  // moved during the delay
    Frames(5);  // 0.25 s: the delay is over, nothing has moved yet
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 4);
    Frames(15);  // half of the pass
    // Half way from 4 to 10. A start value read when the tween was created would give 5 instead.
    EXPECT_NEAR(o.transform().localPosition().x, 7, 1e-3);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 1);  // other axes are left alone
    Frames(14);
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(10, 1, 0));
}

TEST_F(TweenTiming, ATweenMadeDuringAFrameBeginsCountingOnTheNextFrame) {
    GameObject& o = GameObject::Create("chained");
    TweenHandle second;
    // The first tween has no setter callback and serves as a timer. Its completion runs inside the
    // tween pass of frame 30 and adds a tween while that pass is under way.
    Tween::Value(0, 1, 0.5, nullptr).OnComplete([&] { second = Tween::MoveLocalX(o, 1, 0.5); });
    Frames(30);
    ASSERT_TRUE(second.IsRunning());
    EXPECT_EQ(o.transform().localPosition().x, 0);  // made in this frame's pass: not advanced
    // The second tween gets its full 30 frames, counted from the frame after the one that made it.
    Frames(29);
    EXPECT_TRUE(second.IsRunning());
    Frames(1);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(o.transform().localPosition().x, 1);
}

// Starts a tween from its first Update, before the frame's tween pass.
class Starter : public Behaviour {
public:
    TweenHandle made;
    void Update() override {
        // The id of a default-made handle tests as false, so the first Update starts the tween.
        // Without this check each frame would start another one.
        if (!made.id()) made = Tween::MoveLocalX(gameObject(), 1, 0.5);
    }
};

TEST_F(TweenTiming, ATweenMadeInAnUpdateHookIsNotAdvancedByThatFrame) {
    GameObject& o = GameObject::Create("starter");
    Starter* s = o.AddComponent<Starter>();
    Frames(1);
    ASSERT_TRUE(s->made.IsRunning());
    EXPECT_EQ(o.transform().localPosition().x, 0);
    // The frame that made the tween does not count, so it ends on frame 31 of the object's life
    // and not on frame 30.
    Frames(29);
    EXPECT_TRUE(s->made.IsRunning());
    Frames(1);
    EXPECT_FALSE(s->made.IsRunning());
    EXPECT_EQ(o.transform().localPosition().x, 1);
}

TEST_F(TweenTiming, IgnoreTimeScaleRunsAtTimeScaleZeroWhileANormalTweenStandsStill) {
    GameObject& normal = GameObject::Create("normal");
    GameObject& free = GameObject::Create("free");
    Time::SetTimeScale(0);
    TweenHandle a = Tween::MoveLocalX(normal, 1, 0.5).SetDelay(0.25);
    TweenHandle b = Tween::MoveLocalX(free, 1, 0.5).SetDelay(0.25).SetIgnoreTimeScale();
    // 15 frames of delay and 29 of the pass: x is 29/30, about 0.97, which lies between the two
    // bounds below.
    Frames(44);
    EXPECT_TRUE(b.IsRunning());
    EXPECT_LT(free.transform().localPosition().x, 1);
    EXPECT_GT(free.transform().localPosition().x, 0.9f);
    Frames(1);  // 0.75 s of real time: delay and pass, both unscaled
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(free.transform().localPosition().x, 1);
    // With the time scale at 0 the normal tween uses up neither its delay nor its pass, however
    // many frames go by.
    Frames(100);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_EQ(normal.transform().localPosition().x, 0);

    // At half speed the normal one needs twice the frames: 1.5 s for its 0.75 s.
    Time::SetTimeScale(0.5);
    // Each frame now counts for half, so the 45 frames' worth of delay and pass take 90 real ones.
    // Frame 89 is the last one before the end.
    Frames(89);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_LT(normal.transform().localPosition().x, 1);
    Frames(1);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(normal.transform().localPosition().x, 1);
}

TEST_F(TweenTiming, ANegativeDurationWarnsAndJumpsOnTheFirstFrame) {
    GameObject& o = GameObject::Create("jump");
    TweenHandle h = Tween::Scale(o, {3, 3, 3}, -1);
    EXPECT_EQ(Warnings("Tween.Scale: duration -1 s is not valid; using 0"), 1u);
    // Even with a duration of 0 the call itself changes nothing: the tween stays alive and the
    // scale stays at 1 until the next tween pass.
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1));
    Frames(1);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(3));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TweenTiming, AZeroLengthEndlessLoopTakesOnePassPerFrameInsteadOfSpinning) {
    int passes = 0;
    // Counts the calls that deliver the end value. An endless loop of zero-length passes uses up
    // no time, so without a limit of one pass a frame the first frame would never return.
    Tween::Value(0, 1, 0, [&](float v) { passes += v == 1 ? 1 : 0; }).SetLoop(LoopType::Loop);
    Frames(3);
    EXPECT_EQ(passes, 3);
}

TEST_F(TweenTiming, BadInputWarnsAndHarmsNothing) {
    GameObject& o = GameObject::Create("victim");
    TweenHandle none = Tween::Move(static_cast<GameObject*>(nullptr), {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsRunning());
    EXPECT_EQ(Warnings("Tween.Move: no object to tween (null or destroyed); ignored"), 1u);
    // Setters on an empty handle do nothing.
    none.SetEase("easeOutBack").SetDelay(1).SetLoop(LoopType::Loop).OnComplete([] {}).Cancel();

    EXPECT_FALSE(Tween::MoveLocal(o, {NAN, 0, 0}, 1).IsRunning());
    EXPECT_EQ(Warnings("Tween.MoveLocal: the target is not a finite vector; ignored"), 1u);
    EXPECT_FALSE(Tween::MovePath(o, {}, 1).IsRunning());
    EXPECT_EQ(Warnings("Tween.MovePath: the path has no points; ignored"), 1u);

    // Each refused value falls back and the chain goes on: the delay becomes 0, the tween plays
    // once, and the scale stays in local space.
    TweenHandle h = Tween::Scale(o, {2, 2, 2}, 0.5).SetDelay(-3).SetLoop(LoopType::Loop, -7).SetLocal(false);
    EXPECT_EQ(Warnings("Tween.SetDelay: delay -3 s is not valid; using 0"), 1u);
    EXPECT_EQ(Warnings("Tween.SetLoop: repeat count -7 is not valid (-1 repeats forever); playing once"), 1u);
    EXPECT_EQ(Warnings("Tween.SetLocal: a Scale tween works in local space only"), 1u);
    h.SetOrientToPath().SetSeed(4);
    EXPECT_EQ(Warnings("Tween.SetOrientToPath: only path tweens can face along their path"), 1u);
    EXPECT_EQ(Warnings("Tween.SetSeed: only shake tweens take a seed"), 1u);
    // 30 frames are enough only because both fallbacks took effect; a delay or a second pass would
    // leave the tween running.
    Frames(30);  // no delay, played once
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2));
    // Neither the refused calls nor the finished tween may leave an entry behind.
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTiming, SwitchingSpaceAfterTheStartIsRefused) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& o = GameObject::Create("child", &parent.transform());
    // Move aims at a world position unless told otherwise. Switched in time, it now aims at (1, 0,
    // 0) relative to the parent.
    TweenHandle h = Tween::Move(o, {1, 0, 0}, 0.5).SetLocal(true);  // before the start: fine
    Frames(1);
    // One frame has run, so the start value was already taken in local space; changing space now
    // would mix two kinds of coordinates.
    h.SetLocal(false);
    EXPECT_EQ(Warnings("Tween.SetLocal: ignored, the tween has already begun"), 1u);
    Frames(29);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 0, 0));
    // The parent's 10 plus the local 1. Had the late switch been accepted, the world x would have
    // ended at 1.
    EXPECT_NEAR(o.transform().position().x, 11, 1e-5);
}

}  // namespace
}  // namespace vorn::test
