// Tweens and their objects: finding, cancelling, destroyed objects, changes made by callbacks,
// and paths.
#include <memory>
#include <vector>

#include "engine/tween/TweenFixture.h"

namespace vorn::test {
namespace {

// Checks how tweens relate to the objects they move and to the handles that refer to them. The
// tests start tweens through the static Tween calls, step the engine in frames of 1/60 s where
// time matters, and then read transforms, handles and the manager's lists. A handle may be dropped
// or may outlive its tween, so these tests also cover what is left running and what an old handle
// still does. The path tests compare positions at known frames with values worked out by hand or
// with the given points.
class TweenObjects : public TweenTest {};

TEST_F(TweenObjects, FindAndCancelAnObjectsTweensByKind) {
    GameObject& menu = GameObject::Create("menu");
    GameObject& other = GameObject::Create("other");
    TweenHandle move = Tween::MoveLocal(menu, {0, 5, 0}, 1);
    TweenHandle axis = Tween::MoveLocalX(menu, 3, 1);
    TweenHandle scale = Tween::Scale(menu, {2, 2, 2}, 1);
    TweenHandle fade = Tween::Value(menu, 0, 1, 1, nullptr);
    TweenHandle elsewhere = Tween::Rotate(other, {0, 90, 0}, 1);
    Tween::Value(0, 1, 1, nullptr);  // no object: nobody's tween

    // Four of the six tweens belong to menu. The Value tween moves nothing by itself, but it was
    // given the object and so counts as one of its tweens.
    EXPECT_EQ(Tween::Find(&menu).size(), 4u);
    ASSERT_EQ(Tween::Find(&menu, TweenKind::Scale).size(), 1u);
    EXPECT_EQ(Tween::Find(&menu, TweenKind::Scale)[0].id(), scale.id());
    EXPECT_EQ(Tween::Find(&menu, TweenKind::Rotate).size(), 0u);
    EXPECT_EQ(scale.kind(), TweenKind::Scale);
    EXPECT_TRUE(Tween::IsTweening(&menu, TweenKind::MoveAxis));
    EXPECT_FALSE(Tween::IsTweening(&menu, TweenKind::MovePath));
    EXPECT_TRUE(Tween::IsTweening(&other));
    EXPECT_FALSE(Tween::IsTweening(nullptr));

    Frames(30);
    glm::vec3 halfway = menu.transform().localPosition();
    // Kinds match exactly: cancelling Move leaves the single-axis tween running, because its kind
    // is MoveAxis. Three tweens remain for the next Cancel.
    EXPECT_EQ(Tween::Cancel(&menu, TweenKind::Move), 1);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_TRUE(axis.IsRunning());
    EXPECT_EQ(Tween::Cancel(&menu), 3);
    EXPECT_FALSE(Tween::IsTweening(&menu));
    EXPECT_TRUE(Tween::Find(&menu).empty());
    EXPECT_EQ(Tween::Cancel(&menu), 0);

    Frames(60);
    EXPECT_EQ(menu.transform().localPosition(), halfway);  // cancelled tweens stop where they are
    EXPECT_NEAR(menu.transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_FALSE(elsewhere.IsRunning());
    EXPECT_NEAR(other.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(TweenObjects, ADestroyedObjectsTweenEndsSilently) {
    GameObject& prop = GameObject::Create("prop");
    Ref<GameObject> ref(prop);
    int completions = 0, updates = 0;
    TweenHandle move = Tween::Move(prop, {10, 0, 0}, 1).OnComplete([&] { ++completions; });
    // After ten frames this one is still in its 30-frame delay, so the test also covers an object
    // that dies before its tween has begun.
    TweenHandle punch = Tween::PunchScale(prop, {1, 1, 1}, 1).SetDelay(0.5);
    TweenHandle value = Tween::Value(prop, 0, 1, 1, [&](float) { ++updates; }).OnComplete([&] { ++completions; });
    Frames(10);
    int updatesBefore = updates;
    // Destroy only marks the object, which stays alive until the frame ends. The value tween
    // therefore gets one more update, and by the end of the following frame all three tweens are
    // gone without a call to OnComplete.
    Destroy(&prop);
    Frames(1);  // freed at the end of this frame
    EXPECT_FALSE(ref);
    Frames(1);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FALSE(punch.IsRunning());
    EXPECT_FALSE(value.IsRunning());
    Frames(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(updates, updatesBefore + 1);  // the frame it was marked, still alive
    EXPECT_EQ(engine.tweens.Count(), 0u);
    EXPECT_FALSE(Tween::Move(ref, {1, 1, 1}, 1).IsRunning());
    EXPECT_EQ(Warnings("Tween.Move: no object to tween (null or destroyed); ignored"), 1u);
}

TEST_F(TweenObjects, CallbacksMayStartAndCancelTweensWhileTheManagerWalksItsList) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    std::vector<TweenHandle> started;
    TweenHandle victim;
    TweenHandle first = Tween::Value(0, 1, 0.5, [&](float v) {
        // Over 30 frames v passes 0.5 at about frame 16, and the size check stops after three
        // starts on successive frames. Each start adds a tween while the manager is updating its
        // own.
        if (v > 0.5f && started.size() < 3) started.push_back(Tween::MoveLocalX(b, 2, 0.5));
    });
    // The lambda holds victim by reference, so it cancels the tween assigned further down, not the
    // empty handle that exists here.
    first.OnComplete([&] {
        victim.Cancel();
        Tween::Cancel(&a, TweenKind::Scale);
        started.push_back(Tween::Scale(a, {4, 4, 4}, 0.5));
    });
    victim = Tween::MoveLocalY(a, 9, 10);
    Tween::Scale(a, {3, 3, 3}, 10);
    Frames(30);
    EXPECT_FALSE(victim.IsRunning());
    ASSERT_EQ(started.size(), 4u);
    // The one left is the new tween to 4. The kind-wide cancel ran before it was started and took
    // only the 10 s tween to 3.
    EXPECT_EQ(Tween::Find(&a, TweenKind::Scale).size(), 1u);
    // Tweens of the same kind on one object run side by side; a new one doesn't replace the
    // earlier ones.
    EXPECT_EQ(Tween::Find(&b).size(), 3u);
    for (auto& h : started) EXPECT_TRUE(h.IsRunning());
    Frames(30);
    EXPECT_FALSE(started.back().IsRunning());
    EXPECT_EQ(a.transform().localScale(), glm::vec3(4));
    Frames(30);
    EXPECT_EQ(engine.tweens.Count(), 0u);
    EXPECT_EQ(b.transform().localPosition().x, 2);
}

TEST_F(TweenObjects, AHandleOutlivingItsEngineIsInert) {
    TweenHandle kept;
    {
        ManualClock otherClock;
        Engine other(otherClock);
        other.log.SetEcho(false);
        GameObject& o = GameObject::Create("gone");
        kept = Tween::Scale(o, {2, 2, 2}, 1);
        EXPECT_TRUE(kept.IsRunning());
    }
    EXPECT_FALSE(kept.IsRunning());
    kept.SetEase("spring").SetDelay(1).Cancel();
    GameObject& o = GameObject::Create("here");
    TweenHandle mine = Tween::Scale(o, {2, 2, 2}, 1);
    // Ids must differ even between engines, or the old handle could be taken for one to the new
    // tween.
    EXPECT_NE(mine.id(), kept.id());
    EXPECT_TRUE(mine.IsRunning());
}

TEST_F(TweenObjects, LiveListsRunningTweensForTheOverlay) {
    GameObject& o = GameObject::Create("coin");
    Tween::RotateLocal(o, {0, 360, 0}, 1).SetLoop(LoopType::Loop);
    Tween::Value(0, 1, 1, nullptr).SetDelay(2);
    // 15 of the 60 frames of a turn give a progress of 0.25, while the second tween still has most
    // of its 120-frame delay to go.
    Frames(15);
    auto live = engine.tweens.Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].object, "coin");
    EXPECT_EQ(live[0].kind, TweenKind::Rotate);
    EXPECT_FALSE(live[0].waiting);
    EXPECT_NEAR(live[0].progress, 0.25, 1e-6);
    EXPECT_EQ(live[1].object, "");
    EXPECT_TRUE(live[1].waiting);
    EXPECT_STREQ(TweenKindName(live[1].kind), "Value");
}

// ---- paths ------------------------------------------------------------------------------------

TEST_F(TweenObjects, AStraightPathPassesEachPointAtItsShareOfTheLength) {
    GameObject& o = GameObject::Create("runner");
    // Start (0,0,0), then 3 along x and 1 along z: 3/4 of the time on the first leg.
    TweenHandle h = Tween::MovePath(o, {{3, 0, 0}, {3, 0, 1}}, 1.0).SetPathCurved(false).SetOrientToPath();
    // Half the time covers half of the length of 4, so x is 2. Frame 45 reaches 3, the corner, and
    // frame 53 is at about 3.53, on the second leg and facing along z.
    Frames(30);
    EXPECT_NEAR(glm::length(o.transform().position() - glm::vec3(2, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::length(o.transform().forward() - glm::vec3(1, 0, 0)), 0, 1e-4);
    Frames(15);
    EXPECT_NEAR(glm::length(o.transform().position() - glm::vec3(3, 0, 0)), 0, 1e-4);
    Frames(8);
    EXPECT_NEAR(glm::length(o.transform().forward() - glm::vec3(0, 0, 1)), 0, 1e-4);
    Frames(6);
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(o.transform().position(), glm::vec3(3, 0, 1));
}

TEST_F(TweenObjects, ACurvedPathGoesThroughEveryPointInOrder) {
    GameObject& o = GameObject::Create("flyer");
    const std::vector<glm::vec3> points = {{2, 1, 0}, {4, 0, 2}, {2, -1, 4}, {0, 0, 2}};
    Tween::MovePath(o, points, 2.0).SetOrientToPath();
    std::vector<float> nearest(points.size(), 1e9f);
    std::vector<int> when(points.size(), -1);
    for (int f = 1; f <= 120; ++f) {
        Frames(1);
        glm::vec3 p = o.transform().position();
        for (std::size_t i = 0; i < points.size(); ++i)
            if (float d = glm::length(p - points[i]); d < nearest[i]) {
                nearest[i] = d;
                when[i] = f;
            }
        // Facing along the path: forward points the way the next frame goes.
        if (f % 10 == 5 && f < 115) {
            glm::vec3 before = p, fwd = o.transform().forward();
            Frames(1);
            // The extra frame counts too, so f stays equal to the frames run and the loop still
            // ends at frame 120, the end of the 2 s path.
            ++f;
            glm::vec3 step = o.transform().position() - before;
            EXPECT_GT(glm::dot(glm::normalize(step), fwd), 0.95f) << "frame " << f;
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.15f) << "point " << i;
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LT(when[i - 1], when[i]);
    EXPECT_EQ(o.transform().position(), points.back());
}

TEST_F(TweenObjects, ALocalPathFollowsItsParent) {
    GameObject& parent = GameObject::Create("track");
    parent.transform().SetPosition({100, 0, 0});
    GameObject& o = GameObject::Create("hurdle", &parent.transform());
    o.transform().SetLocalPosition({0, 0, 1});
    Tween::MovePath(o, {{0, 0, 5}}, 0.5).SetLocal();
    Frames(15);
    // Half of the way from local z 1 to 5 is 3. Moving the parent next must change only the world
    // position, so the path still ends at local z 5.
    EXPECT_NEAR(glm::length(o.transform().localPosition() - glm::vec3(0, 0, 3)), 0, 1e-3);
    parent.transform().SetPosition({200, 0, 0});
    Frames(15);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(0, 0, 5));
    EXPECT_NEAR(o.transform().position().x, 200, 1e-4);
}

}  // namespace
}  // namespace vorn::test
