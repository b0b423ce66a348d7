// Spinning about one axis: the wrapped angle keeps its sign, the other angles stay, scaled time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "game/presentation/ObjectRotator.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

using Axis = ObjectRotator::Axis;

// Checks that ObjectRotator adds speed times scaled time to an angle, wraps it at a full turn and
// puts it on one axis of the local rotation. Make builds a scene with one rotator and returns a
// pointer to it; the tests then advance the clock and compare both the angle field and the
// resulting quaternion.
class ObjectRotatorTest : public test::SceneFixture {
protected:
    ObjectRotator* Make(Axis axis, float speed, glm::vec3 start = glm::vec3(0)) {
        ObjectRotator* made = nullptr;
        Build("Level", [&] {
            GameObject& go = GameObject::Create("Windmill");
            go.transform().SetLocalEulerAngles(start);
            made = go.AddComponent<ObjectRotator>();
            made->RotateAxis = axis;
            made->RotarSpeed = speed;
        });
        return made;
    }
};

TEST_F(ObjectRotatorTest, AngleWrapsKeepingItsSign) {
    struct Case {
        float speed;
        double seconds;
        float degree;
    };
    // The wrap is a remainder that keeps the sign of the angle: -90 × 5 = -450 becomes -90, not
    // 270, while 90 × 3 = 270 stays as it is.
    for (const Case& c : std::vector<Case>{{-90, 5, -90}, {90, 5, 90}, {90, 3, 270}, {-45, 2, -90}, {0, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " deg/s for " << c.seconds << " s");
        ObjectRotator* r = Make(Axis::Y, c.speed);
        Advance(c.seconds);
        EXPECT_NEAR(r->rotateDegree, c.degree, 1e-3);
        glm::quat expected = Transform::FromEuler(glm::vec3(0, c.degree, 0));
        // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 is a
        // match.
        EXPECT_NEAR(std::abs(glm::dot(r->transform().localRotation(), expected)), 1.0f, 1e-6);
    }
}

TEST_F(ObjectRotatorTest, TheChosenAxisTurnsAndTheOthersKeepTheirStart) {
    struct Case {
        Axis axis;
        glm::vec3 angles;
    };
    glm::vec3 start(10, 20, 30);
    // The angle replaces the start value on its axis: X ends at 45, not 10 + 45 = 55. The value 7
    // turns about X.
    for (const Case& c : std::vector<Case>{{Axis::X, {45, 20, 30}},
                                           {Axis::Y, {10, 45, 30}},
                                           {Axis::Z, {10, 20, 45}},
                                           {static_cast<Axis>(7), {45, 20, 30}}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        ObjectRotator* r = Make(c.axis, 45, start);
        Advance(1);
        EXPECT_NEAR(r->OriginalRotate.x, 10, 1e-3);
        glm::quat expected = Transform::FromEuler(c.angles);
        EXPECT_NEAR(std::abs(glm::dot(r->transform().localRotation(), expected)), 1.0f, 1e-6);
    }
}

TEST_F(ObjectRotatorTest, StandsStillWhileTheGameIsPaused) {
    ObjectRotator* r = Make(Axis::Z, 90);
    Time::SetTimeScale(0);
    Advance(2);
    EXPECT_EQ(r->rotateDegree, 0);
    Time::SetTimeScale(0.5);
    Advance(2);
    // Two seconds at half scale are one game second, so 90; the paused seconds added nothing.
    EXPECT_NEAR(r->rotateDegree, 90, 1e-3);
}

}  // namespace
