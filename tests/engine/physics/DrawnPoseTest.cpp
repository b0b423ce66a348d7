// Drawing between physics steps: bodies, what rides on them and the chase camera move by even
// amounts each frame at any frame rate, while the Transforms keep the stepped poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/render/Camera.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class DrawnPoseTest : public test::DrivingFixture {
protected:
    // A body gliding along x at a constant speed (no gravity, no drag), with a child the way a
    // car carries its body mesh.
    Rigidbody& Glider(float speed = 12) {
        auto& o = GameObject::Create("glider");
        o.transform().SetPosition({0, 5, 0});
        o.AddComponent<SphereCollider>()->radius = 0.5f;
        auto* body = o.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->drag = 0;
        body->SetVelocity({speed, 0, 0});
        auto& mesh = GameObject::Create("mesh", &o.transform());
        mesh.transform().SetLocalPosition({0, 1, 0});
        return *body;
    }
    std::vector<PhysicsWorld::DrawnOffset> Offsets() {
        std::vector<PhysicsWorld::DrawnOffset> out;
        engine.physics().DrawnOffsets(static_cast<float>(engine.time.StepFraction()), out);
        return out;
    }
    // Where the renderer draws t this frame.
    glm::vec3 Drawn(const Transform& t) {
        auto offsets = Offsets();
        return glm::vec3(PhysicsWorld::DrawnMatrix(t, offsets)[3]);
    }
    // The largest frame's advance over the smallest, along x, of `where` over `frames` frames.
    template <class Fn>
    double StepRatio(double fps, int frames, Fn&& where) {
        std::vector<double> steps;
        double last = where().x;
        for (int i = 0; i < frames; ++i) {
            Frame(1.0 / fps);
            double now = where().x;
            steps.push_back(now - last);
            last = now;
        }
        auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
        return *lo <= 1e-9 ? 1e9 : *hi / *lo;
    }
};

TEST_F(DrawnPoseTest, AGliderAdvancesEvenlyEachFrameAtEveryRateAndJerksWithoutInterpolation) {
    for (double fps : {60.0, 75.0, 120.0, 144.0}) {
        SCOPED_TRACE(fps);
        for (bool interpolate : {true, false}) {
            engine.physics().interpolate = interpolate;
            Rigidbody& body = Glider();
            const Transform& mesh = *body.transform().Find("mesh");
            Frames(3, 1.0 / fps);
            double ratio = StepRatio(fps, 60, [&] { return Drawn(mesh); });
            if (interpolate)
                EXPECT_LE(ratio, 1.1);
            else
                EXPECT_GT(ratio, 1.1);  // frames with no step show no movement, or a double one
            Destroy(&body.gameObject());
            Frame(1.0 / fps);
        }
    }
}

TEST_F(DrawnPoseTest, TheTransformKeepsTheSteppedPoseAndTheDrawnOneLiesBetweenTheLastTwoSteps) {
    Rigidbody& body = Glider(10);
    Frames(10, 1.0 / 144);
    for (int i = 0; i < 20; ++i) {
        Frame(1.0 / 144);
        // 10 units a second, stepped every 0.02 s: the Transform sits on a step's multiple.
        double stepped = body.transform().position().x;
        double steps = static_cast<double>(engine.physics().stepCount());
        EXPECT_NEAR(stepped, steps * 0.2, 1e-3);
        glm::vec3 p;
        glm::quat q;
        ASSERT_TRUE(engine.physics().DrawnPose(body, static_cast<float>(engine.time.StepFraction()), p, q));
        EXPECT_LE(p.x, stepped + 1e-4);
        EXPECT_GE(p.x, stepped - 0.2 - 1e-4);
        EXPECT_NEAR(p.x, stepped - 0.2 * (1 - engine.time.StepFraction()), 1e-3);
    }
}

TEST_F(DrawnPoseTest, ABodyMovedByCodeAfterItsStepIsDrawnWhereItIsAndAStillOrKinematicOneHasNoOffset) {
    Rigidbody& moving = Glider();
    auto& still = GameObject::Create("still");
    still.transform().SetPosition({0, -20, 0});
    still.AddComponent<BoxCollider>();
    auto* stillBody = still.AddComponent<Rigidbody>();
    stillBody->useGravity = false;
    auto& pushed = GameObject::Create("pushed");
    pushed.transform().SetPosition({0, -40, 0});
    pushed.AddComponent<BoxCollider>();
    auto* kinematic = pushed.AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    Frames(5, 1.0 / 144);
    // Frames until one lands between steps, so the glider is drawn away from its Transform.
    for (int i = 0; i < 5 && engine.time.StepFraction() < 0.2; ++i) Frame(1.0 / 144);
    ASSERT_GT(engine.time.StepFraction(), 0.2);
    auto offsets = Offsets();
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0].root, &moving.transform());

    // A reset of position by code between steps shows at once, not swept from the old place.
    moving.transform().SetPosition({100, 5, 0});
    EXPECT_EQ(Drawn(moving.transform()), glm::vec3(100, 5, 0));
    EXPECT_TRUE(Offsets().empty());
}

TEST_F(DrawnPoseTest, TheChaseCameraFollowsTheDrawnCarSoTheCarHoldsStillOnScreenAtEveryRate) {
    Flat();
    VehicleController& car = Car({0, 0, 0}, 90);
    auto& rig = GameObject::Create("ChaseCamera");
    ChaseCamera* cam = rig.AddComponent<ChaseCamera>();
    cam->playerCar = &car;
    auto drawnCar = [&] {
        glm::vec3 p;
        glm::quat q;
        engine.physics().DrawnPose(*car.rigidbody(), static_cast<float>(engine.time.StepFraction()), p, q);
        return p;
    };
    // Up to speed along +x; then hold the throttle and watch.
    Drive(4, [&] { car.throttleInput = 1; });
    ASSERT_GT(car.speed(), 40);
    for (bool interpolate : {true, false}) {
        engine.physics().interpolate = interpolate;
        for (double fps : {60.0, 75.0, 120.0, 144.0}) {
            SCOPED_TRACE(testing::Message() << fps << " fps, interpolation " << interpolate);
            int frames = static_cast<int>(fps / 5);  // short enough for the speed to change little
            double ratio = StepRatio(fps, frames, [&] { return cam->camera()->transform().position(); });
            // How far the car moves against the view from one frame to the next: a car that
            // judders on screen jumps by a good part of a step (about 0.5 m at this speed).
            double jump = 0;
            glm::vec3 last = drawnCar() - cam->camera()->transform().position();
            for (int i = 0; i < frames; ++i) {
                Frame(1.0 / fps);
                glm::vec3 now = drawnCar() - cam->camera()->transform().position();
                jump = std::max(jump, static_cast<double>(glm::length(now - last)));
                last = now;
            }
            if (interpolate) {
                EXPECT_LE(ratio, 1.1);
                EXPECT_LT(jump, 0.05);
            } else {
                EXPECT_GT(jump, 0.2);
            }
        }
    }
}

}  // namespace
}  // namespace vorn
