// Move, rotate and scale channels on the manual clock: passes, repeats, fixed and random pauses,
// the delay rules, starting on enable, and the channels' easing names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/presentation/MRS_Manager.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

using Loop = MovementProperties::LoopType;

// Drives MRS_Manager's move, rotate and scale channels and checks where the prop stands after a
// counted number of frames. Make builds the prop with its settings; the first frame then runs
// Start, which makes the tweens, and they advance from the following frame. That is why many
// counts read as one frame plus the time wanted, at 60 frames a second. With isOnEnable the tween
// is made on enabling instead, and no frame is spent on starting. The canMove, canRorate and
// canScale flags show whether a channel is still being managed, separately from whether its tween
// is alive.
class MRS_ManagerTest : public test::SceneFixture {
protected:
    // A prop under a holder raised 100 units, so world and local positions differ.
    MRS_Manager* Make(const std::function<void(MRS_Manager&)>& setup, glm::vec3 start = glm::vec3(0),
                      bool active = true) {
        // The position and the settings are in place before the build ends, so a component with
        // isOnEnable finds them when it is first enabled. Passing active as false keeps the prop
        // hidden, and its enabling waits until a test shows it.
        MRS_Manager* made = nullptr;
        Build("Level", [&] {
            GameObject& holder = GameObject::Create("Holder");
            holder.transform().SetPosition(glm::vec3(0, 100, 0));
            GameObject& p = GameObject::Create("Prop", &holder.transform());
            p.transform().SetLocalPosition(start);
            made = p.AddComponent<MRS_Manager>();
            setup(*made);
            p.SetActive(active);
        });
        // Every call points prop at the new object, so in a loop X() and the transform checks read
        // the newest scene.
        prop = &made->gameObject();
        return made;
    }
    // Only x gets a target; y and z aim at 0. That is harmless in local space, but as a world
    // target it pulls the prop down from the holder's height of 100. Tests that need other
    // settings change them after this call.
    static void MoveX(MRS_Manager& m, float to, float seconds, Loop loop) {
        m.movementProps.moveNow = MoveNow::yes;
        m.movementProps.moveToPosition = glm::vec3(to, 0, 0);
        m.movementProps.moveTime = seconds;
        m.movementProps.loopType = loop;
        m.movementProps.isLocal = true;
    }
    float X() const { return prop->transform().localPosition().x; }
    // Matches a part of a line, so a test need not know the whole message.
    bool LogMentions(const std::string& part) const {
        for (const LogLine& l : engine.log.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    Ref<GameObject> prop;
};

TEST_F(MRS_ManagerTest, MovesToTheTargetOverTheMoveTimeFromTheFirstFrame) {
    MRS_Manager* m = Make([](MRS_Manager& s) { MoveX(s, 10, 1, Loop::none); });
    EXPECT_FALSE(m->moveTween);  // nothing before the first frame
    Frame();  // Start makes the tween; it runs from the next frame
    EXPECT_TRUE(m->moveTween);
    EXPECT_TRUE(m->canMove);
    EXPECT_EQ(X(), 0);
    Frames(30);
    // Thirty frames are 0.5 s of a 1 s pass, so x is halfway from 0 to 10.
    EXPECT_NEAR(X(), 5, 1e-3);
    Frames(30);
    EXPECT_EQ(X(), 10);
    Frames(30);
    EXPECT_EQ(X(), 10);
    // The handle turns false once the pass is over, which is how the tests tell a finished tween
    // from a running one.
    EXPECT_FALSE(m->moveTween);  // "none" plays once
}

TEST_F(MRS_ManagerTest, WorldOrLocalPerIsLocalAndAnOptionalJumpFirst) {
    struct Case {
        bool local;
        bool moveFrom;
        glm::vec3 worldAtStart;  // after Start, before the first pass
        glm::vec3 worldAtEnd;
    };
    // The holder's height separates the two spaces: a local target of (10, 0, 0) ends at world y
    // 100, a world target at y 0. The jump follows the same choice, so (-3, 0, 0) lands at height
    // 100 or at 0.
    for (const Case& c : std::vector<Case>{{true, false, {0, 100, 0}, {10, 100, 0}},
                                           {false, false, {0, 100, 0}, {10, 0, 0}},
                                           {true, true, {-3, 100, 0}, {10, 100, 0}},
                                           {false, true, {-3, 0, 0}, {10, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "local " << c.local << " moveFrom " << c.moveFrom);
        Make([&](MRS_Manager& s) {
            MoveX(s, 10, 0.5f, Loop::none);
            s.movementProps.isLocal = c.local;
            s.movementProps.moveFrom = c.moveFrom;
            s.movementProps.moveFromPosition = glm::vec3(-3, 0, 0);
        });
        // Start makes the jump as well as the tween, so one frame is enough to see the starting
        // position before any movement.
        Frame();
        EXPECT_EQ(prop->transform().position(), c.worldAtStart);
        Frames(30);
        EXPECT_EQ(prop->transform().position(), c.worldAtEnd);
    }
}

TEST_F(MRS_ManagerTest, LoopRestartsAndPingPongComesBack) {
    struct Case {
        Loop loop;
        float atOneAndAQuarter;  // 1.25 s after the first pass began, with 1 s passes
    };
    // A quarter of the second pass has gone by: a loop is at 0 + 2.5, a ping-pong is on its way
    // back at 10 - 2.5, and a single pass rests at 10.
    for (const Case& c : std::vector<Case>{{Loop::loop, 2.5f}, {Loop::pingPong, 7.5f}, {Loop::none, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        Make([&](MRS_Manager& s) { MoveX(s, 10, 1, c.loop); });
        Frames(1 + 75);
        EXPECT_NEAR(X(), c.atOneAndAQuarter, 1e-3);
    }
}

TEST_F(MRS_ManagerTest, AFixedDelayPausesEveryRepeatButNeverUnderIgnoreTimeScale) {
    struct Case {
        bool ignoreTimeScale;
        float at76;  // a quarter into the pause after the first pass
        float at106;  // a quarter into the pass after the pause
    };
    // With the pause, the first pass ends at 1 s and the next begins at 1.5 s. Frame 76 is 1.25 s
    // in, so x still holds 10; frame 106 is 1.75 s in, 0.25 s into the second pass, so x is 2.5.
    // In real time there is no pause, and the same moments give 2.5 and 7.5.
    for (const Case& c : std::vector<Case>{{false, 10, 2.5f}, {true, 2.5f, 7.5f}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        MRS_Manager* m = Make([&](MRS_Manager& s) {
            MoveX(s, 10, 1, Loop::loop);
            s.movementProps.fixMoveDelay = true;
            s.movementProps.fixMoveDelayValue = 0.5f;
            s.movementProps.ignoreTimeScale = c.ignoreTimeScale;
        });
        Frames(31);  // the first pass starts at once
        EXPECT_NEAR(X(), 5, 1e-3);
        // Setting the fixed delay clears canMove, as the tween then carries the pause itself; in
        // real time the delay is not applied and the flag stays up.
        EXPECT_EQ(m->canMove, c.ignoreTimeScale);  // the delay routine has done its work
        Frames(45);
        EXPECT_NEAR(X(), c.at76, 1e-3);
        Frames(30);
        EXPECT_NEAR(X(), c.at106, 1e-3);
    }
}

TEST_F(MRS_ManagerTest, TheFixedDelayIsSetAfterAShortScaledWait) {
    // Under a pause the 0.05 s settle stands still, and so does the tween; the delay comes later.
    MRS_Manager* m = Make([](MRS_Manager& s) {
        MoveX(s, 10, 1, Loop::loop);
        s.movementProps.fixMoveDelay = true;
        s.movementProps.fixMoveDelayValue = 0.5f;
    });
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_TRUE(m->canMove);
    Time::SetTimeScale(1);
    // Two frames make 0.033 s, short of the 0.05 s wait; the third reaches it and the delay is
    // set.
    Frames(2);
    EXPECT_TRUE(m->canMove);
    Frames(1);
    EXPECT_FALSE(m->canMove);
}

TEST_F(MRS_ManagerTest, ARandomDelayHoldsEachPassForADrawInTheRange) {
    // A fixed seed makes the draws the same on every run.
    engine.random.Seed(9);
    MRS_Manager* m = Make([](MRS_Manager& s) {
        MoveX(s, 10, 1, Loop::loop);
        s.movementProps.randomMoveDelay = true;
        s.movementProps.minMoveDelayValue = 0.5f;
        s.movementProps.maxMoveDelayValue = 0.5f;  // draws in [0.5, 0.51)
    });
    // Frame 1 makes the tween, and 29 more give 0.483 s, just short of the shortest draw.
    Frames(1 + 29);  // still in the first pause
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(m->setMoveDelay);  // a draw is in force
    Frames(32);  // 1.03 s: about half a pass in
    // The pause may take up to 0.51 s and end between two frames. At 10 units a second, the
    // tolerance of 0.35 allows for 0.035 s of that.
    EXPECT_NEAR(X(), 5, 0.35f);
    Frames(40);  // 1.7 s: the first pass is over, the second pause holds it at the end
    EXPECT_EQ(X(), 10);
    Frames(40);  // 2.37 s: the second pass is on its way
    // Two draws and their frame steps have added up by now, so only the fact that the prop is
    // between the ends is checked.
    EXPECT_GT(X(), 0);
    EXPECT_LT(X(), 10);
    // Unlike a fixed delay, a random one needs a new draw for each pass, so the channel has to
    // stay managed.
    EXPECT_TRUE(m->canMove);
}

TEST_F(MRS_ManagerTest, DelayRulesDecideWhetherTheChannelStaysManaged) {
    struct Case {
        const char* name;
        bool fix;
        float fixValue;
        bool random;
        float minValue, maxValue;
        bool ignoreTimeScale;
        bool canMoveAfter;
    };
    // A cleared flag means the rules are done with the channel: a fixed delay has been set, or the
    // values give no usable delay, as with a random maximum of 0 or a negative minimum. A fixed
    // delay of zero counts as none, so a random range is used if there is one. Real time leaves
    // the flag up in both modes.
    for (const Case& c : std::vector<Case>{
             {"no delay", false, 0, false, 0, 0, false, true},
             {"fixed", true, 1, false, 0, 0, false, false},
             {"fixed of zero", true, 0, false, 0, 0, false, false},
             {"fixed, real time", true, 1, false, 0, 0, true, true},
             {"random", false, 0, true, 0.1f, 0.2f, false, true},
             {"random, no maximum", false, 0, true, 0, 0, false, false},
             {"random, negative minimum", false, 0, true, -1, 1, false, false},
             {"random, real time", false, 0, true, 0.1f, 0.2f, true, true},
             {"fixed of zero falls back to random", true, 0, true, 0.1f, 0.2f, false, true},
         }) {
        SCOPED_TRACE(c.name);
        MRS_Manager* m = Make([&](MRS_Manager& s) {
            MoveX(s, 10, 1, Loop::loop);
            s.movementProps.fixMoveDelay = c.fix;
            s.movementProps.fixMoveDelayValue = c.fixValue;
            s.movementProps.randomMoveDelay = c.random;
            s.movementProps.minMoveDelayValue = c.minValue;
            s.movementProps.maxMoveDelayValue = c.maxValue;
            s.movementProps.ignoreTimeScale = c.ignoreTimeScale;
        });
        // One frame for Start and nine more make 0.15 s, well past the 0.05 s after which a fixed
        // delay is decided.
        Frames(10);
        EXPECT_EQ(m->canMove, c.canMoveAfter);
        EXPECT_TRUE(m->moveTween);  // the tween repeats whatever the delay rules say
    }
}

TEST_F(MRS_ManagerTest, RotationTurnsOnlyByAngle) {
    struct Case {
        RotationType type;
        float yaw;
    };
    // The second kind makes no tween, so the yaw stays at 0 even though an angle is set.
    for (const Case& c : std::vector<Case>{{RotationType::angle, 90}, {RotationType::rotations, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MRS_Manager* m = Make([&](MRS_Manager& s) {
            s.rotationProps.rotateNow = RotateNow::yes;
            s.rotationProps.rotationType = c.type;
            s.rotationProps.rotationAngle = glm::vec3(0, 90, 0);
            s.rotationProps.rotationTime = 0.5f;
            s.rotationProps.fixRotationDelay = true;
            s.rotationProps.fixRotationDelayValue = 1;
        });
        Frame();
        EXPECT_TRUE(m->canRorate);
        EXPECT_EQ(static_cast<bool>(m->rotateTween), c.type == RotationType::angle);
        // Thirty frames cover the whole 0.5 s turn, and also the short wait before the delay
        // clears canRorate.
        Frames(30);
        EXPECT_NEAR(prop->transform().eulerAngles().y, c.yaw, 1e-3);
        EXPECT_FALSE(m->canRorate);  // the delay routine ran for both kinds
    }
}

TEST_F(MRS_ManagerTest, ScaleChannelScalesToTheValue) {
    MRS_Manager* m = Make([](MRS_Manager& s) {
        s.scaleProps.scaleNow = ScaleNow::yes;
        s.scaleProps.scaleValue = glm::vec3(2, 3, 4);
        s.scaleProps.scaleTime = 0.5f;
        s.scaleProps.loopType = ScaleProperties::LoopType::pingPong;
    });
    // One frame to start and 0.5 s for the pass bring the scale exactly to its target; the next 30
    // frames bring it back to the starting scale of 1.
    Frames(31);
    EXPECT_EQ(prop->transform().localScale(), glm::vec3(2, 3, 4));
    EXPECT_TRUE(m->canScale);
    Frames(30);
    EXPECT_EQ(prop->transform().localScale(), glm::vec3(1));
    // Channels that were not switched on keep their flags down, so one running channel does not
    // wake the others.
    EXPECT_FALSE(m->canMove);
    EXPECT_FALSE(m->canRorate);
}

TEST_F(MRS_ManagerTest, OnEnableStartsAgainFromTheRecordedPosition) {
    MRS_Manager* m = Make(
        [](MRS_Manager& s) {
            s.isOnEnable = true;
            MoveX(s, 5, 1, Loop::none);
        },
        glm::vec3(1, 0, 0));
    // Enabling (on creation) recorded the start and set off at once.
    EXPECT_TRUE(m->isInitialized);
    // The recorded position is the local one; in world space the prop stands at y 100.
    EXPECT_EQ(m->tempPos, glm::vec3(1, 0, 0));
    EXPECT_TRUE(m->moveTween);
    Frames(30);
    // The tween was made on enabling, so all 30 frames count: 1 + (5 - 1) * 0.5 = 3. It also shows
    // that the later Start does not begin the pass anew.
    EXPECT_NEAR(X(), 3, 1e-3);

    prop->SetActive(false);
    Frames(5);
    prop->SetActive(true);
    // Without the jump back to tempPos the new pass would set off from 3, where the prop was
    // hidden, and would be at 4 after half a second.
    EXPECT_EQ(X(), 1);  // back where it first started
    EXPECT_EQ(Tween::Find(prop.get(), TweenKind::Move).size(), 1u);  // the old pass was replaced
    Frames(30);
    EXPECT_NEAR(X(), 3, 1e-3);
    Frames(30);
    EXPECT_EQ(X(), 5);
}

TEST_F(MRS_ManagerTest, RevealedLaterItStartsWhenEnabled) {
    // A prop kept hidden until the player drives by starts its tweens when it is shown.
    MRS_Manager* m = Make(
        [](MRS_Manager& s) {
            s.isOnEnable = true;
            MoveX(s, 4, 0.5f, Loop::none);
        },
        glm::vec3(0), false);
    // A hidden prop gets neither its enabling nor its Start, so these frames must leave it without
    // a tween.
    Frames(10);
    EXPECT_FALSE(m->moveTween);
    prop->SetActive(true);
    Frames(30);
    EXPECT_EQ(X(), 4);
}

TEST_F(MRS_ManagerTest, WithoutIsOnEnableReEnablingLeavesTheTweenRunning) {
    MRS_Manager* m = Make([](MRS_Manager& s) { MoveX(s, 10, 1, Loop::loop); });
    Frames(31);
    // Hiding and showing within one frame must neither end the loop nor add a second one; the
    // handle and the count check one each.
    prop->SetActive(false);
    prop->SetActive(true);
    EXPECT_TRUE(m->moveTween);
    EXPECT_EQ(Tween::Find(prop.get(), TweenKind::Move).size(), 1u);
}

TEST_F(MRS_ManagerTest, StartTakesUpATweenAlreadyOnTheObject) {
    MRS_Manager* m = Make([](MRS_Manager&) {});
    // The tween has to exist before the first frame, because that is when Start looks for tweens
    // on the object. No channel is switched on here, so the handle can only come from that search.
    TweenHandle other = Tween::Scale(prop.get(), glm::vec3(2), 1);
    Frame();
    EXPECT_EQ(m->scaleTween.id(), other.id());
    EXPECT_FALSE(m->moveTween);
}

TEST_F(MRS_ManagerTest, EveryEaseNameOfEveryChannelIsKnown) {
    // The same number is cast to the ease type of all three channels, so the loop relies on them
    // being numbered alike, and names placed after easeInElastic would not be tried.
    for (int i = 0; i <= static_cast<int>(MovementProperties::EaseType::easeInElastic); ++i) {
        SCOPED_TRACE(i);
        Make([&](MRS_Manager& s) {
            MoveX(s, 1, 1, Loop::none);
            s.movementProps.easeType = static_cast<MovementProperties::EaseType>(i);
            s.rotationProps.rotateNow = RotateNow::yes;
            s.rotationProps.easeType = static_cast<RotationProperties::EaseType>(i);
            s.scaleProps.scaleNow = ScaleNow::yes;
            s.scaleProps.easeType = static_cast<ScaleProperties::EaseType>(i);
        });
        // Start turns the names into easings as it makes the tweens, so one frame is enough for an
        // unknown one to reach the log.
        Frame();
        EXPECT_FALSE(LogMentions("unknown ease"));
    }
}

}  // namespace
