/*
 * Builds small levels of known shape out of track pieces, triggers and decoration. Lay picks the
 * closed circuit for the race mode and the open stunt track for the others; the templates and the
 * registered scenes both build through it. Each layout moves a TrackBuilder cursor forward piece
 * by piece, so a trigger, hurdle or zone lands wherever the cursor is at that moment and the order
 * of calls is the shape of the level. The reward and timer values are made separately and do not
 * touch the track.
 */
#include "game/scenes/TestLevels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/tween/TweenPath.h"
#include "game/gameplay/AnimationManager.h"
#include "game/gameplay/Gameplay_Level_Props.h"
#include "game/gameplay/RandomActivate.h"
#include "game/gameplay/TriggerAnimations.h"
#include "game/presentation/MRS_Manager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelPieces.h"

namespace vorn::TestLevels {

namespace {

using LevelPieces::VoiceOvers;

// The material takes the prop's name, while the colour goes into the mesh itself.
GameObject& Prop(const std::string& name, Transform* parent, const glm::vec3& at, const glm::vec3& size,
                 const glm::vec4& color) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetPosition(at);
    o.AddComponent<MeshFilter>()->sharedMesh = MeshGenerator::Box(size, color);
    o.AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(name, "Standard")};
    return o;
}

// Ambient life round a level centred on `centre`: a plane and a flock circling, a banner that
// rises when the player drives through `bannerAt` (facing `heading`), and one of three
// billboards beside `boardsAt`.
void Props(Transform* level, const glm::vec3& centre, float radius, const glm::vec3& bannerAt, float heading,
           const glm::vec3& boardsAt) {
    auto circle = [&](float r, float height, int count) {
        std::vector<glm::vec3> nodes;
        // The loop runs to count inclusive so that the last node falls back on the first and
        // closes the ring: a count of 12 gives 13 nodes.
        for (int i = 0; i <= count; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            nodes.push_back(centre + glm::vec3(std::sin(a) * r, height, std::cos(a) * r));
        }
        return nodes;
    };
    struct Flyer {
        const char* name;
        AnimType type;
        float radius, height;
    };
    for (Flyer f : {Flyer{"PlaneRoute", AnimType::FlyPlane, radius + 60, 45},
                    Flyer{"BirdsRoute", AnimType::FlyBirds, radius + 20, 22}}) {
        GameObject& route = GameObject::Create(f.name, level);
        auto* manager = route.AddComponent<AnimationManager>();
        manager->animType = f.type;
        GameObject& path = GameObject::Create("Path", &route.transform());
        path.AddComponent<TweenPath>()->nodes = circle(f.radius, f.height, 12);
        // The flyer starts on the path's first node: at angle 0 the sine is 0 and the cosine 1,
        // which gives centre + (0, height, radius), the same point as here.
        manager->_Target =
            &Prop(f.type == AnimType::FlyPlane ? "Plane" : "Birds", &route.transform(),
                  centre + glm::vec3(0, f.height, f.radius),
                  f.type == AnimType::FlyPlane ? glm::vec3(8, 1.5f, 7) : glm::vec3(3, 0.4f, 2), {0.9f, 0.9f, 0.95f, 1});
    }

    GameObject& trigger = GameObject::Create("BannerTrigger", level);
    // Raised by half the box's height of 4, so the trigger reaches from the road up to 4 above it.
    trigger.transform().SetPositionAndRotation(bannerAt + glm::vec3(0, 2, 0),
                                               glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    auto* box = trigger.AddComponent<BoxCollider>();
    box->size = {10, 4, 2};
    box->isTrigger = true;
    // The level's right-hand side at this heading. The banner stands 7 out along it, clear of the
    // trigger, which reaches 5 to either side.
    glm::vec3 side = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
    GameObject& banner =
        Prop("FinishBanner", level, bannerAt + side * 7.0f + glm::vec3(0, -3, 0), {1, 4, 1}, {0.95f, 0.6f, 0.1f, 1});
    auto* rise = banner.AddComponent<MRS_Manager>();
    rise->movementProps.moveNow = MoveNow::yes;
    // The target is worked out from where the banner was just placed. Its centre goes from 3 below
    // the road to 2 above, so a banner 4 high starts wholly hidden (-5 to -1) and ends standing on
    // the road (0 to 4).
    rise->movementProps.moveToPosition = banner.transform().position() + glm::vec3(0, 5, 0);
    rise->movementProps.moveTime = 1.5f;
    rise->movementProps.easeType = MovementProperties::EaseType::easeOutBack;
    trigger.AddComponent<TriggerAnimations>()->mRS_Manager = rise;

    GameObject& boards = GameObject::Create("Billboards", level);
    auto* pick = boards.AddComponent<RandomActivate>();
    const glm::vec4 colors[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.2f, 0.8f, 0.3f, 1}};
    // The three boards share one position, so they are alternatives for RandomActivate to choose
    // from, not a row.
    for (int i = 0; i < 3; ++i)
        pick->btnsList.emplace_back(&Prop("Billboard_" + std::to_string(i), &boards.transform(),
                                          boardsAt + glm::vec3(0, 3, 0), {6, 4, 0.4f}, colors[i]));
}

// The stunt track of the GT, mega-ramp and impossible modes: a run to the finish kFinishZ ahead.
GameObject& StuntTrack(int mode, int index) {
    TrackBuilder track("Level" + std::to_string(index + 1));
    Transform* level = &track.root().transform();
    track.At({0, 0, -10});
    track.Straight(40);
    track.Trigger({10, 4, 1}, "CheckPoint", "CheckPoint_1");
    track.Straight(10);
    track.Trigger({3, 2, 3}, "Nitro", "NitroPickup_1");
    track.Straight(10);
    track.Trigger({10, 4, 1}, "SpiralEnter");
    // This turn and the next are equal and opposite, so the track leaves the spiral section with
    // the heading it had on entry, only shifted sideways. Level 0 turns at radius 30 and level 1
    // at 40; mode 2 bends by 90 degrees instead of 45.
    track.Turn(30 + 10.0f * index, mode == 2 ? 90 : 45);
    track.Trigger({10, 4, 1}, "SpiralExit");
    track.Turn(30 + 10.0f * index, mode == 2 ? -90 : -45);
    track.Ramp(15, 3);
    // The jump: time slows and the camera swings while the car flies the gap.
    LevelPieces::CameraAngleZone(level, track.cursor() + track.forward() * 5.0f + glm::vec3(0, 1, 0), {12, 8, 10},
                                 track.heading(), index == 1, VoiceOvers());
    track.Gap(10, 3);
    track.Straight(60);
    // Taken before the run-out is laid, because the hurdle, the billboards and the centre of the
    // flyers' circles are all placed from the finish.
    glm::vec3 end = track.cursor();
    GameObject& hurdle = track.Block(end - track.forward() * 20.0f + track.right() * 3.5f + glm::vec3(0, 0.75f, 0),
                                     {2, 1.5f, 1}, track.heading(), "Hurdle");
    hurdle.layer = LevelPieces::kObstacleLayer;
    GameObject& finish = track.Trigger({10, 6, 2}, "Finish", "Finish");
    LevelPieces::FinishSequence(finish, track.cursor() + track.forward() * 15.0f, track.heading());
    // Read before the run-out below moves the cursor; taken later, the banner would rise beyond
    // the finish instead of 12 before it.
    glm::vec3 bannerAt = track.cursor() - track.forward() * 12.0f;
    float heading = track.heading();
    track.Straight(30);
    track.TriggerBox(kDeadZone, {600, 4, 600}, "DeadZone", "DeadZone");
    Props(level, glm::vec3(end.x * 0.5f, 0, end.z * 0.5f), 90, bannerAt, heading, end - track.right() * 12.0f);
    return track.root();
}

}  // namespace

// The loop closes because opposite straights are equally long (100 and 100, 60 and 60) and all
// four right-hand turns share one radius. Lengthening one piece means shortening another on the
// same straight, or changing the opposite side too.
GameObject& RaceCircuit(int index) {
    TrackBuilder track("Level" + std::to_string(index + 1));
    Transform* level = &track.root().transform();
    const float radius = 30 + 5.0f * static_cast<float>(index);
    // Call it just before Turn, while the cursor is at the corner. The box is 24 long and centred
    // 12 back, so it ends exactly where the turn begins.
    auto brakeBeforeTurn = [&] {
        glm::vec3 at = track.cursor() - track.forward() * 12.0f + glm::vec3(0, 2, 0);
        LevelPieces::BrakeZone(level, at, {12, 4, 24}, track.heading(), kBrakeZoneSpeed);
    };
    track.At({0, 0, kCircuitStartZ});
    // The start straight: finish line, grid, checkpoint and nitro.
    track.Straight(kFinishLineZ - kCircuitStartZ);
    GameObject& finish = track.Trigger({10, 6, 2}, "Finish", "Finish");
    // Saved while the cursor is on the line, for the finish sequence and the banner, which are
    // placed only after the whole lap is laid.
    const float finishHeading = track.heading();
    track.Straight(30 - kFinishLineZ);
    track.Trigger({10, 4, 1}, "CheckPoint", "CheckPoint_1");
    track.Straight(10);
    track.Trigger({3, 2, 3}, "Nitro", "NitroPickup_1");
    // The pieces so far run from z = -40 to 40, which is 80, so this adds the last 20 of the
    // straight's 100.
    track.Straight(kStraight - (40 - kCircuitStartZ));
    brakeBeforeTurn();
    track.Turn(radius, 90);
    // The back straight: a section where the assists change, as in a spiral.
    track.Trigger({10, 4, 1}, "SpiralEnter");
    track.Straight(kShortStraight);
    track.Trigger({10, 4, 1}, "SpiralExit");
    brakeBeforeTurn();
    track.Turn(radius, 90);
    // The far straight: a kicker jump with a camera-angle zone over its gap.
    track.Straight(30);
    track.Ramp(12, 1.2f);
    LevelPieces::CameraAngleZone(level, track.cursor() + track.forward() * 3.0f + glm::vec3(0, 1, 0), {12, 8, 8},
                                 track.heading(), false, VoiceOvers());
    track.Gap(6, 1.2f);
    // 48 is what the run-up, ramp and gap have used: 30 + 12 + 6. The remaining 52 completes the
    // 100.
    track.Straight(kStraight - 48);
    brakeBeforeTurn();
    track.Turn(radius, 90);
    // The home straight: a hurdle at the road's edge.
    track.Straight(kShortStraight / 2);
    GameObject& hurdle = track.Block(track.cursor() + track.right() * 4.2f + glm::vec3(0, 0.75f, 0), {1.5f, 1.5f, 1},
                                     track.heading(), "Hurdle");
    hurdle.layer = LevelPieces::kObstacleLayer;
    track.Straight(kShortStraight / 2);
    brakeBeforeTurn();
    track.Turn(radius, 90);

    // The route: the centre line, leaving out the start straight between the last waypoint
    // before the finish and the first beyond the grid, so that a lap ends just before the line.
    std::vector<glm::vec3> points;
    const auto& line = track.centreLine();
    // Every fourth point of the centre line is enough for the route.
    for (std::size_t i = 0; i < line.size(); i += 4) {
        const glm::vec3& p = line[i];
        // The x test singles out the start straight, as the far straight lies at x = 120 or more.
        // Points with z strictly between -35 and 40 are dropped.
        bool startStraight = std::abs(p.x) < 1 && p.z > kLastWaypointZ && p.z < kFirstWaypointZ;
        if (!startStraight) points.push_back(p);
    }
    std::size_t first = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (std::abs(points[i].x) < 1 && points[i].z >= kFirstWaypointZ) {
            first = i;
            break;
        }
    // The centre line begins at z = -40, behind the start, so its first points would otherwise be
    // waypoint 0. Rotating moves them to the end of the lap and puts the first point beyond the
    // grid in front; the driving order is kept. If no such point is found, first stays 0 and
    // nothing moves.
    std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
    LevelPieces::Waypoints(level, points);

    for (int i = 0; i < kOpponentSpawns; ++i) LevelPieces::SpawnPoint(level, i, kOpponentGrid[i], 0);
    LevelPieces::FinishSequence(finish, glm::vec3(0, 0, kFinishLineZ + 10), finishHeading);
    glm::vec3 centre(0);
    for (const glm::vec3& p : line) centre += p / static_cast<float>(line.size());
    // The jump lifts the average a little; flattening it keeps the dead zone at y = -15 and the
    // flyers at their set heights.
    centre.y = 0;
    track.TriggerBox(centre + glm::vec3(0, -15, 0), {600, 4, 600}, "DeadZone", "DeadZone");
    // Subtracting a quarter of the centre pushes the billboards out of the loop: a centre of (60,
    // 0, 10) puts them at (-15, 0, 7.5), left of the start straight.
    Props(level, centre, 80, glm::vec3(0, 0, kFinishLineZ - 8), finishHeading, glm::vec3(0, 0, 10) - centre * 0.25f);
    return track.root();
}

GameObject& Lay(int mode, int index) { return mode == kRaceMode ? RaceCircuit(index) : StuntTrack(mode, index); }

ObjectTemplate Template(int mode, int index) {
    // The builder captures its numbers by value, since it can run after this call has returned.
    return ObjectTemplate("TestLevel" + std::to_string(mode) + "_" + std::to_string(index),
                          [mode, index] { return &Lay(mode, index); });
}

// Level 0 pays 500, allows 2 survival chances and gives 90 s; level 1 pays 600, allows none and
// gives 60 s. Mode 2 adds 30 s to either. The time shrinks by 30 s a level, so raising kCount
// needs a new formula: index 3 would get 0 s.
Gameplay_Level_Props Props(int mode, int index) {
    Gameplay_Level_Props l;
    l.winReward = 500 + 100 * index;
    l.loseReward = 25;
    l.survivalChances = index == 0 ? 2 : 0;
    l.isTimeBased = true;
    l.timeInSeconds = 90 - 30 * index + (mode == 2 ? 30 : 0);
    l.timeReward = 100;
    l.failOnTimeUp = true;
    l.levelInstruction = "Reach the finish";
    return l;
}

// Only modes 0 and 1 are registered as scenes. The index is captured by value, because the loop
// variable is gone when a scene is built.
void Register(SceneLoader& list) {
    for (int i = 0; i < kCount; ++i) {
        list.Register(kGTLevelSceneBase + i, "GTLevel" + std::to_string(i + 1), [i] { Lay(0, i); });
        list.Register(kMegaLevelSceneBase + i, "MegaLevel" + std::to_string(i + 1), [i] { Lay(1, i); });
    }
}

}  // namespace vorn::TestLevels
