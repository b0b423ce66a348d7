// The track elements a level can be laid from, each in a small fixture level of its own
// (tests/game/scenes/elements/): a car driven at the right speed goes through it to the finish
// line beyond, with the autopilot, with a plain full-throttle driver where the road asks for no
// steering (not round bends, loops, the rolled road of a corkscrew or platforms that carry the
// car sideways), and with the driver that
// sees only the road. Then what each element does on its own: the boost
// pad's push and whoosh, the platform that carries a car, the swinging heads that shove or kill,
// the motion that comes out the same however the frames fall, and the checks that refuse a level
// whose elements cannot be driven.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <glm/gtx/string_cast.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/storage/Files.h"
#include "engine/time/Time.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/BoostPad.h"
#include "game/gameplay/LevelMover.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/RoadEyesDriver.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/RoadCoverage.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

// The tags of the zones a car has entered, in order.
class ElementZoneLog final : public Behaviour {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().tag); }
    bool Saw(const std::string& tag) const { return std::find(entered.begin(), entered.end(), tag) != entered.end(); }
};

enum class ElementDriver { Autopilot, FullThrottle, Eyes };

struct ElementRun {
    const char* file;
    ElementDriver driver;
    double seconds;  // game time the run may take
};

LevelLayout ReadElementFixture(const std::string& file) {
    std::string reason;
    auto text = ReadFile(std::string(VORN_SOURCE_DIR) + "/tests/game/scenes/elements/" + file, &reason);
    EXPECT_TRUE(text) << file << ": " << reason;
    std::vector<std::string> problems;
    LevelLayout layout = LevelLayoutReader::Read(nlohmann::json::parse(text ? *text : "{}"), file, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return layout;
}

class TrackElements : public test::DrivingFixture {
protected:
    void SetUp() override { GameManager::Instance().isFinished = false; }

    // Lays the fixture and stands a car on its spawn, settled on its wheels.
    VehicleController& Lay(const std::string& file) {
        layout = ReadElementFixture(file);
        level = &LevelLoader::Build(layout, "Level1");
        vc = &Car(LevelLoader::SpawnPosition(layout) - glm::vec3(0, 0.5f, 0), layout.heading);
        zones = vc->gameObject().AddComponent<ElementZoneLog>();
        Frames(10);
        return *vc;
    }
    float LowestRoad() const {
        auto* line = level->GetComponent<RacingLine>();
        float lo = 1e9f;
        for (const auto& p : line->points) lo = std::min(lo, p.position.y);
        return lo;
    }

    LevelLayout layout;
    GameObject* level = nullptr;
    VehicleController* vc = nullptr;
    ElementZoneLog* zones = nullptr;
};

class ElementDrive : public TrackElements, public ::testing::WithParamInterface<ElementRun> {};

TEST_P(ElementDrive, TheCarGoesThroughToTheFinish) {
    const ElementRun run = GetParam();
    Lay(run.file);
    if (run.driver == ElementDriver::Autopilot) vc->gameObject().AddComponent<Autopilot>();
    if (run.driver == ElementDriver::Eyes) {
        vc->externalController = false;  // it drives with the player's keys
        vc->gameObject().AddComponent<RoadEyesDriver>();
    }
    const float floor = LowestRoad() - 4;
    const bool trace = std::getenv("VORN_DRIVE_TRACE") != nullptr;
    bool fell = false;
    float fastest = 0;
    double end = Now() + run.seconds;
    // Past the finish line the road runs out: the run is over there.
    while (Now() < end && !zones->Saw("Finish")) {
        Frame();
        if (run.driver == ElementDriver::FullThrottle) {
            vc->throttleInput = 1;
            vc->brakeInput = 0;
            vc->steerInput = 0;
        }
        fastest = std::max(fastest, vc->speed());
        if (vc->transform().position().y < floor) fell = true;
        if (trace && engine.time.FrameCount() % 15 == 0)
            std::cout << "  " << glm::to_string(vc->transform().position()) << " " << vc->speed() << " km/h steer "
                      << vc->steerInput << " up " << glm::to_string(vc->transform().up()) << "\n";
    }
    EXPECT_TRUE(zones->Saw("Finish")) << "stopped at " << glm::to_string(vc->transform().position()) << ", "
                                      << vc->speed() << " km/h, fastest " << fastest << ", zones "
                                      << testing::PrintToString(zones->entered);
    EXPECT_FALSE(zones->Saw("DeadZone")) << "died on the way";
    EXPECT_FALSE(fell) << "fell off the road";
}

std::string ElementRunName(const ::testing::TestParamInfo<ElementRun>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::erase(name, '_');
    const char* kDrivers[] = {"Autopilot", "FullThrottle", "Eyes"};
    return name + "_" + kDrivers[static_cast<int>(info.param.driver)];
}

// clang-format off
constexpr ElementRun kElementRuns[] = {
    {"halfpipe.json", ElementDriver::Autopilot, 25},
    {"halfpipe.json", ElementDriver::Eyes, 30},
    {"jump.json", ElementDriver::Autopilot, 20},
    {"jump.json", ElementDriver::FullThrottle, 20},
    {"jump.json", ElementDriver::Eyes, 25},
    {"boost.json", ElementDriver::Autopilot, 15},
    {"boost.json", ElementDriver::FullThrottle, 15},
    {"boost.json", ElementDriver::Eyes, 20},
    {"platform.json", ElementDriver::Autopilot, 15},
    {"platform.json", ElementDriver::Eyes, 20},
    {"swing.json", ElementDriver::Autopilot, 20},
    {"swing.json", ElementDriver::Eyes, 25},
    {"swing_push.json", ElementDriver::Eyes, 20},
    {"beam.json", ElementDriver::Autopilot, 15},
    {"beam.json", ElementDriver::FullThrottle, 15},
    {"beam.json", ElementDriver::Eyes, 20},
    {"spiral.json", ElementDriver::Autopilot, 45},
    {"spiral.json", ElementDriver::Eyes, 50},
    {"loop.json", ElementDriver::Autopilot, 20},
    {"loop.json", ElementDriver::Eyes, 25},
    {"twist.json", ElementDriver::Autopilot, 15},
    {"twist.json", ElementDriver::Eyes, 20},
    // The road round the shortcut (the racing line never takes it).
    {"shortcut.json", ElementDriver::Autopilot, 30},
    {"shortcut.json", ElementDriver::Eyes, 30},
    {"shortcut_beam.json", ElementDriver::Eyes, 30},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Fixtures, ElementDrive, ::testing::ValuesIn(kElementRuns), ElementRunName);

// Through a loop the chase camera stays on the road's open side, behind the car as the road turns
// it over: from the camera the car and the road just ahead are in the frame with nothing between,
// the view turns smoothly (no flip over the top), and once the car is level again the camera is
// back behind it, upright.
TEST_F(TrackElements, TheChaseCameraKeepsTheCarAndTheRoadAheadInViewThroughALoop) {
    for (ElementDriver driver : {ElementDriver::Autopilot, ElementDriver::Eyes}) {
        SCOPED_TRACE(driver == ElementDriver::Autopilot ? "autopilot" : "eyes");
        engine.scenes.LoadBuilt(driver == ElementDriver::Autopilot ? "LoopA" : "LoopB", [] {});
        Lay("loop.json");
        if (driver == ElementDriver::Autopilot) {
            vc->gameObject().AddComponent<Autopilot>();
        } else {
            vc->externalController = false;
            vc->gameObject().AddComponent<RoadEyesDriver>();
        }
        auto* line = level->GetComponent<RacingLine>();
        ASSERT_NE(line, nullptr);
        ChaseCamera& chase = *GameObject::Create("ChaseCamera").AddComponent<ChaseCamera>();
        chase.playerCar = vc;
        Camera& cam = *chase.camera();
        PhysicsWorld& world = engine.physics();
        auto seen = [&](const glm::vec3& point, glm::vec2& ndc) {
            glm::vec4 c = cam.ProjectionMatrix(16.0f / 9.0f) * cam.ViewMatrix() * glm::vec4(point, 1);
            if (c.w <= 1e-4f) return false;
            ndc = glm::vec2(c) / c.w;
            return std::abs(ndc.x) < 1 && std::abs(ndc.y) < 1;
        };
        // What lies between the camera and a point, other than the car.
        auto blocked = [&](const glm::vec3& point, float slack) {
            glm::vec3 from = cam.transform().position();
            glm::vec3 d = point - from;
            float len = glm::length(d);
            RaycastHit hit;
            return len > slack &&
                world.Raycast(from, d, hit, len - slack, Layers::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                              vc->rigidbody());
        };
        int at = 0, inLoop = 0;
        bool overTheTop = false, out = false;
        glm::vec3 lastUp = cam.transform().up(), lastForward = cam.transform().forward();
        double end = Now() + 25, left = 0;
        while (Now() < end && !zones->Saw("Finish")) {
            Frame();
            glm::vec3 up = cam.transform().up(), forward = cam.transform().forward();
            float turnUp = glm::degrees(std::acos(std::clamp(glm::dot(up, lastUp), -1.0f, 1.0f)));
            float turnForward = glm::degrees(std::acos(std::clamp(glm::dot(forward, lastForward), -1.0f, 1.0f)));
            lastUp = up;
            lastForward = forward;
            glm::vec3 p = vc->transform().position();
            at = line->Nearest(p, std::max(0, at - 5), 40);
            const bool looping = line->points[static_cast<std::size_t>(at)].kind == RacingLineKind::Loop;
            if (!looping && inLoop == 0) continue;
            if (looping) {
                ++inLoop;
                if (vc->transform().up().y < -0.5f) overTheTop = true;
            } else if (!out) {
                out = true;
                left = Now();
            }
            const std::string where = glm::to_string(p) + " camera " + glm::to_string(cam.transform().position());
            if (std::getenv("VORN_CAM_TRACE"))
                std::cout << Now() << " car " << glm::to_string(p) << " up " << glm::to_string(vc->transform().up())
                          << " g " << vc->isGrounded() << " cam " << glm::to_string(cam.transform().position())
                          << " up " << glm::to_string(up) << " turn " << turnUp << " " << turnForward << "\n";
            ASSERT_LT(turnUp, 6) << "the view flips at " << where;
            ASSERT_LT(turnForward, 8) << "the view jerks at " << where;
            glm::vec3 body = p + vc->transform().up() * 0.6f;
            glm::vec2 ndc;
            ASSERT_TRUE(seen(body, ndc)) << "the car is out of the frame at " << where << ": " << glm::to_string(ndc);
            ASSERT_FALSE(blocked(body, 1.5f)) << "the road hides the car at " << where;
            // The road a few units on: in the frame, seen from its driving side.
            const RacingLinePoint& ahead = line->points[static_cast<std::size_t>(line->Ahead(at, 6))];
            ASSERT_TRUE(seen(ahead.position, ndc))
                << "the road ahead is out of the frame at " << where << ": " << glm::to_string(ndc);
            ASSERT_FALSE(blocked(ahead.position, 1.5f)) << "the road ahead is hidden at " << where;
            if (out && Now() - left > 1.5) break;
        }
        EXPECT_GT(inLoop, 60) << "never went round";
        EXPECT_TRUE(overTheTop);
        ASSERT_TRUE(out) << "never came out";
        // Level again: upright behind the car.
        Drive(1.0, [] {});
        glm::vec3 off = vc->transform().InverseTransformPoint(cam.transform().position());
        EXPECT_LT(off.z, -5) << glm::to_string(off);
        EXPECT_NEAR(off.x, 0, 1.5f) << glm::to_string(off);
        EXPECT_GT(cam.transform().up().y, 0.9f);
        EXPECT_GT(glm::dot(cam.transform().right(), vc->transform().right()), 0.95f);
    }
}

// Every element is drawn where it collides: the racing line lies on colliders and on drawn road
// all the way through each fixture (a loop's own stretch aside), and no road passes too close over
// another.
TEST_F(TrackElements, EveryFixtureIsDrawnWhereItIsDrivenAndLeavesHeadroom) {
    for (const char* file :
         {"halfpipe.json", "jump.json", "boost.json", "platform.json", "swing.json", "swing_push.json", "beam.json",
          "spiral.json", "loop.json", "twist.json", "shortcut.json", "shortcut_beam.json"}) {
        SCOPED_TRACE(file);
        LevelLayout l = ReadElementFixture(file);
        std::string scene = "Fixture_";
        scene += file;
        engine.scenes.LoadBuilt(scene, [&] { LevelLoader::Build(l, "Level1"); });
        auto* line = FindObjectOfType<RacingLine>();
        ASSERT_NE(line, nullptr);
        std::vector<std::string> problems;
        RoadCoverage::Check(*line, line->gameObject(), file, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        std::vector<std::string> built;
        ContentValidator::CheckBuiltLevel(-1, l, built);
        for (const auto& p : built) EXPECT_EQ(p.find("over itself"), std::string::npos) << p;
    }
}

// A car coasting onto the pad leaves it at about the pad's speed (and no faster), hears one
// whoosh, and a car already faster than the pad is not held back.
TEST_F(TrackElements, ABoostPadPushesACarUpToItsSpeedOnce) {
    Lay("boost.json");
    auto* pad = FindObjectOfType<BoostPad>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->speed, 130);
    vc->rigidbody()->SetPosition({0, 0.6f, 30});
    vc->rigidbody()->SetVelocity({0, 0, 40 / 3.6f});
    float before = 0, after = 0;
    Drive(4, [&] {
        vc->throttleInput = 0;
        float z = vc->transform().position().z;
        if (z < 38) before = vc->speed();
        if (z > 56 && after == 0) after = vc->speed();
    });
    EXPECT_LT(before, 45);
    EXPECT_GT(after, 130 * 0.85f) << "pushed";
    EXPECT_LT(after, 130 + 5) << "but only up to the pad's speed";
    EXPECT_EQ(engine.audio.recorder()->Count(AudioEventKind::OneShot, "boost_pad"), 1u);

    // Faster than the pad: through it at its own pace.
    vc->rigidbody()->SetPosition({0, 0.6f, 20});
    vc->rigidbody()->SetVelocity({0, 0, 170 / 3.6f});
    after = 0;
    Drive(2, [&] {
        vc->throttleInput = 0;
        if (vc->transform().position().z > 56 && after == 0) after = vc->speed();
    });
    EXPECT_GT(after, 150);
    EXPECT_LT(after, 172);
}

// A car standing on a sliding platform is carried across the road with it, and stays on.
TEST_F(TrackElements, APlatformCarriesTheCarStandingOnIt) {
    LevelLayout l = ReadElementFixture("platform.json");
    LevelLoader::Build(l, "Level1");
    // The first platform starts in the middle of its travel moving right, 1.75 to either side in 4 s.
    glm::vec3 on(0, 0, 52);
    VehicleController& car = Car(on);
    car.brakeInput = 1;
    auto* slab = GameObject::Find("Platform_1");
    ASSERT_NE(slab, nullptr);
    Advance(1);
    // A quarter of the cycle: the platform at its right end.
    EXPECT_NEAR(slab->transform().position().x, 1.75f, 0.1f);
    EXPECT_GT(car.transform().position().x, 1.4f);
    Advance(2);  // the left end
    EXPECT_LT(car.transform().position().x, -1.4f);
    EXPECT_GT(car.transform().position().y, -0.5f) << "on the platform still";
}

// A pushing head shoves a car standing in its sweep aside without killing it; a deadly one kills.
TEST_F(TrackElements, ASwingingHeadShovesOrKills) {
    LevelLayout l = ReadElementFixture("swing.json");
    LevelLoader::Build(l, "Level1");
    // At the right end of the pushing head's sweep (pivot 2.5 left of the centre, reach 3.5),
    // where it shoves the car towards the middle of the road.
    VehicleController& pushed = Car({0.5f, 0, 50});
    auto* pushedLog = pushed.gameObject().AddComponent<ElementZoneLog>();
    glm::vec3 start = pushed.transform().position();
    bool moved = false;
    Drive(4, [&] {
        if (glm::distance(pushed.transform().position(), start) > 0.8f) moved = true;
    });
    EXPECT_TRUE(moved) << "shoved";
    EXPECT_FALSE(pushedLog->Saw("DeadZone"));

    VehicleController& killed = Car({3.5f, 0, 90});  // under the deadly pivot
    auto* killedLog = killed.gameObject().AddComponent<ElementZoneLog>();
    Advance(3);
    EXPECT_TRUE(killedLog->Saw("DeadZone"));
}

// The motion is a function of physics steps since the level began: frames of any length give the
// same pose at the same step, a pause holds it, and the pose is the cycle's at that time.
TEST_F(TrackElements, MotionFollowsTheStepsNotTheFrames) {
    auto poseAfter = [&](double frame) {
        engine.scenes.LoadBuilt("Mover", [] {
            auto& o = GameObject::Create("Mover");
            o.AddComponent<Rigidbody>()->isKinematic = true;
            auto* m = o.AddComponent<LevelMover>();
            m->motion = LevelMotion::Swing;
            m->origin = {0, 8, 0};
            m->axis = {0, 0, 1};
            m->amplitude = 40;
            m->period = 3;
            m->phase = 0.1f;
            m->Restart();
        });
        auto* m = FindObjectOfType<LevelMover>();
        while (m->steps() < 100) Frame(frame);
        return std::make_pair(m->steps(), m->transform().rotation());
    };
    auto [stepsA, a] = poseAfter(1.0 / 60);
    // Paused, the clock stands: no steps, no motion.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(FindObjectOfType<LevelMover>()->steps(), stepsA);
    EXPECT_NEAR(std::abs(glm::dot(FindObjectOfType<LevelMover>()->transform().rotation(), a)), 1, 1e-6f);
    Time::SetTimeScale(1);
    auto [stepsB, b] = poseAfter(1.0 / 25);
    ASSERT_EQ(stepsA, stepsB);
    EXPECT_LT(glm::length(glm::vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w)), 1e-5f);
    // 100 steps of 0.02 s: 2 s into a 3 s cycle that began a tenth in.
    float angle = 40 * std::sin(glm::two_pi<float>() * (2.0f / 3 + 0.1f));
    glm::quat want = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::abs(glm::dot(a, want)), 1, 1e-5f);
}

// A jump's landing ramp falls at the angle its flight comes down at: the flight from the lip at the
// planned speed meets the ramp, at the ramp's slope, where the plan aims.
TEST_F(TrackElements, AJumpsLandingMatchesItsFlight) {
    struct Case {
        float gap, rise, ramp, drop, landing;
    };
    for (Case c :
         {Case{18, 3, 15, 0, 30}, Case{30, 6, 30, 4, 40}, Case{10, 1.5f, 8, -1, 25}, Case{45, 8, 40, 10, 60}}) {
        LayoutStep s;
        s.kind = LayoutStepKind::Jump;
        s.length = c.gap;
        s.rise = c.rise;
        s.ramp = c.ramp;
        s.drop = c.drop;
        s.landing = c.landing;
        LevelLoader::JumpFlight plan = LevelLoader::PlanJump(s);
        ASSERT_TRUE(plan.lands) << c.gap;
        // Fly it: small steps of plain ballistics from the lip.
        float a = 0.75f * std::atan2(c.rise, c.ramp);
        glm::vec2 p(0, 0), v(plan.speed * std::cos(a), plan.speed * std::sin(a));
        float ramp = std::tan(glm::radians(plan.landingSlope));
        auto rampAt = [&](float x) { return -c.drop - (x - c.gap) * ramp; };
        float closest = 1e9f, at = 0, descent = 0;
        for (int i = 0; i < 20000 && p.x < c.gap + c.landing; ++i) {
            p += v * 0.0005f;
            v.y -= 9.81f * 0.0005f;
            if (p.x > c.gap && std::abs(p.y - rampAt(p.x)) < closest) {
                closest = std::abs(p.y - rampAt(p.x));
                at = p.x;
                descent = glm::degrees(std::atan2(-v.y, v.x));
            }
        }
        EXPECT_LT(closest, 0.05f) << c.gap;
        EXPECT_NEAR(at, plan.aim, 1.5f) << c.gap;
        EXPECT_NEAR(descent, plan.landingSlope, 1.5f) << c.gap;
    }
}

// A car driven down the shortcut at the speed its own line asks (the autopilot, given the way
// that leaves the road at the fork and meets it again) flies the gap or keeps to the beam, comes
// back onto the road and crosses the finish, never out where the road swings round.
TEST_F(TrackElements, ACarTakesTheShortcutAndRejoinsTheRoad) {
    for (const char* file : {"shortcut.json", "shortcut_beam.json"}) {
        SCOPED_TRACE(file);
        engine.scenes.LoadBuilt(file, [] {});
        Lay(file);
        auto* road = level->GetComponent<RacingLine>();
        ASSERT_NE(road, nullptr);
        ASSERT_EQ(road->branches.size(), 1u);
        const RacingLineBranch& branch = road->branches.front();
        // The way: the road to the fork, the shortcut, the road on from the rejoin.
        GameObject& way = GameObject::Create("ShortcutWay");
        auto* line = way.AddComponent<RacingLine>();
        line->points.assign(road->points.begin(), road->points.begin() + branch.from);
        line->points.insert(line->points.end(), branch.points.begin(), branch.points.end());
        line->points.insert(line->points.end(), road->points.begin() + branch.to + 1, road->points.end());
        vc->gameObject().AddComponent<Autopilot>()->line = line;
        const float floor = LowestRoad() - 4;
        float widest = 0, along = 0;
        bool fell = false;
        double end = Now() + 25;
        while (Now() < end && !zones->Saw("Finish")) {
            Frame();
            glm::vec3 at = vc->transform().position();
            widest = std::max(widest, std::abs(at.x));
            along = std::max(along, at.z);
            if (at.y < floor) fell = true;
        }
        EXPECT_TRUE(zones->Saw("Finish"))
            << "stopped at " << glm::to_string(vc->transform().position()) << ", " << vc->speed() << " km/h";
        EXPECT_FALSE(zones->Saw("DeadZone")) << "fell off the shortcut";
        EXPECT_FALSE(fell);
        // The road swings 35 units out; the shortcut runs straight on.
        EXPECT_LT(widest, 4) << "it drove round by the road";
        EXPECT_GT(along, branch.points.back().position.z) << "it never came back to the road";
    }
}

// A shortcut that cannot be laid is left out with a line that says why, and the checks refuse a
// checkpoint or the finish on the road it cuts off (a car on the shortcut would never pass them).
TEST_F(TrackElements, AShortcutThatCannotBeLaidIsLeftOutAndCheckpointsStayOffItsRoad) {
    auto lay = [&](const char* steps) {
        std::string json = R"({"name": "t", "width": 12, "steps": [{"type": "straight", "length": 40}, )";
        json += steps;
        json += R"(, {"type": "straight", "length": 40}, {"type": "finish"}, {"type": "straight", "length": 30}]})";
        std::vector<std::string> problems;
        LevelLayout l = LevelLayoutReader::Read(nlohmann::json::parse(json), "cut.json", problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        ContentValidator::CheckLayout(-1, l, problems);
        std::size_t before = engine.log.lines().size();
        engine.scenes.LoadBuilt("Cut", [&] { LevelLoader::Build(l, "Level1"); });
        for (std::size_t i = before; i < engine.log.lines().size(); ++i) problems.push_back(engine.log.lines()[i].text);
        // What a test level lacks besides (props, a hurdle) is not what this is about.
        std::erase_if(problems, [](const std::string& p) {
            return p.find("shortcut") == std::string::npos && p.find("fork") == std::string::npos &&
                p.find("rejoin") == std::string::npos;
        });
        auto* line = FindObjectOfType<RacingLine>();
        EXPECT_NE(line, nullptr);
        return std::make_pair(problems, line ? line->branches.size() : 0);
    };
    auto said = [](const std::vector<std::string>& problems, const char* what) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(what) != std::string::npos; });
    };
    const char* bulge = R"({"type": "curve", "radius": 35, "angle": 60}, {"type": "curve", "radius": 35, "angle": -60},
        {"type": "straight", "length": 40}, {"type": "curve", "radius": 35, "angle": -60},
        {"type": "curve", "radius": 35, "angle": 60})";
    struct Case {
        std::string steps;
        const char* says;
        std::size_t laid;
    };
    const std::string fork = R"({"type": "fork", "length": 10}, )";
    const Case cases[] = {
        {fork + bulge + R"(, {"type": "rejoin"})", nullptr, 1},
        {fork +
             R"({"type": "curve", "radius": 35, "angle": 90}, {"type": "straight", "length": 60}, {"type": "rejoin"})",
         "must meet the road straight ahead of its fork", 0},
        {fork + R"({"type": "straight", "length": 120}, {"type": "rejoin"})", "over the road it cuts across", 0},
        {R"({"type": "fork", "length": 60, "path": "beam"}, {"type": "straight", "length": 60}, {"type": "rejoin"})",
         "too short for what lies on it", 0},
        {fork + R"({"type": "checkpoint"}, )" + bulge + R"(, {"type": "rejoin"})",
         "lies on the road a shortcut cuts off", 1},
        {fork + bulge, "never rejoins", 0},
        {R"({"type": "rejoin"})", "rejoins without a fork", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        auto [problems, laid] = lay(c.steps.c_str());
        EXPECT_EQ(laid, c.laid);
        if (c.says)
            EXPECT_TRUE(said(problems, c.says)) << (problems.empty() ? "nothing" : problems.front());
        else
            EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// Bad parameters: each a clear line naming the step, and the level refused; nothing is built.
TEST_F(TrackElements, BadElementParametersAreRefusedWithAClearLine) {
    struct Case {
        const char* step;
        const char* says;
    };
    const Case cases[] = {
        {R"({"type": "halfpipe", "length": 40, "sides": "top"})", "\"sides\" must be one of"},
        {R"({"type": "halfpipe", "length": 10, "angle": 120})", "bends tighter than the road"},
        {R"({"type": "halfpipe", "length": 40, "radius": 50})", "\"radius\" must be from 2 to 20"},
        {R"({"type": "jump", "length": 20})", "needs \"rise\""},
        {R"({"type": "jump", "length": 100, "rise": 2, "ramp": 10})", "more than a car has"},
        {R"({"type": "jump", "length": 20, "rise": 0.5, "ramp": 30, "drop": -10})", "never comes down"},
        {R"({"type": "beam", "length": 40, "width": 1})", "\"width\" must be from 3 to 8"},
        {R"({"type": "platform", "length": 20, "travel": 9})", "slides the road out from under"},
        {R"({"type": "platform", "length": 20})", "needs \"travel\""},
        {R"({"type": "spiral", "radius": 30, "turns": 0.5, "rise": 10})", "at least one full turn"},
        {R"({"type": "spiral", "radius": 4, "turns": 1, "rise": 10})", "\"radius\" must be from 10"},
        {R"({"type": "boost", "speed": 900})", "\"speed\" must be from 40 to 300"},
        {R"({"type": "swing", "length": 8, "angle": 80})", "sweeps the whole road"},
        {R"({"type": "swing", "deadly": "yes"})", "\"deadly\" must be true or false"},
        {R"({"type": "swing", "spin": 3})", "unknown field \"spin\""},
        {R"({"type": "loop", "radius": 7, "drop": 12})", "runs its way out into its way in"},
    };
    for (const Case& c : cases) {
        std::string json = R"({"name": "t", "steps": [{"type": "straight", "length": 40}, )";
        json += c.step;
        json += R"(, {"type": "straight", "length": 60}, {"type": "finish"}]})";
        std::vector<std::string> problems;
        LevelLayout l = LevelLayoutReader::Read(nlohmann::json::parse(json), "bad.json", problems);
        ContentValidator::CheckLayout(0, l, problems);
        bool said = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.says) != std::string::npos && p.find("bad.json: step 1") != std::string::npos;
        });
        EXPECT_TRUE(said) << c.step << " gave: " << (problems.empty() ? "nothing" : problems.front());
        // Laid anyway (as a game that skipped the check would), it builds without harm.
        engine.scenes.LoadBuilt("Bad", [&] { LevelLoader::Build(l, "Level1"); });
        Frames(5);
        EXPECT_NE(FindObjectOfType<RacingLine>(), nullptr) << c.step;
    }
}

// Built checks: a spiral too flat for a car between its turns, and a boost pad that throws cars
// at a jump faster than the jump is taken.
TEST_F(TrackElements, TooLittleHeadroomAndABoostIntoAJumpAreFound) {
    auto built = [&](const char* steps) {
        std::vector<std::string> problems;
        std::string json = R"({"name": "t", "steps": [{"type": "straight", "length": 40}, )";
        json += steps;
        json += "]}";
        LevelLayout l = LevelLayoutReader::Read(nlohmann::json::parse(json), "built.json", problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        engine.scenes.LoadBuilt("Built", [&] { LevelLoader::Build(l, "Level1"); });
        ContentValidator::CheckBuiltLevel(-1, l, problems);
        return problems;
    };
    auto has = [](const std::vector<std::string>& problems, const char* what) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(
        has(built(R"({"type": "spiral", "radius": 25, "turns": 2, "rise": 5}, {"type": "straight", "length": 30})"),
            "over itself"));
    EXPECT_FALSE(
        has(built(R"({"type": "spiral", "radius": 25, "turns": 2, "rise": 24}, {"type": "straight", "length": 30})"),
            "over itself"));
    EXPECT_TRUE(has(built(R"({"type": "boost", "speed": 250}, {"type": "straight", "length": 60},
        {"type": "jump", "length": 15, "rise": 3}, {"type": "straight", "length": 30})"),
                    "before a jump taken at"));
    EXPECT_FALSE(has(built(R"({"type": "boost", "speed": 60}, {"type": "straight", "length": 60},
        {"type": "jump", "length": 15, "rise": 3}, {"type": "straight", "length": 30})"),
                     "before a jump taken at"));
}

}  // namespace
}  // namespace vorn
