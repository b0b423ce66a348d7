#include "game/scenes/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Material.h"
#include "engine/tween/TweenPath.h"
#include "game/gameplay/AnimationManager.h"
#include "game/gameplay/BoostPad.h"
#include "game/gameplay/LevelMover.h"
#include "game/gameplay/CameraAngleChanger.h"
#include "game/gameplay/FinishAnimation.h"
#include "game/gameplay/HurdleDisabler.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/RandomActivate.h"
#include "game/gameplay/TriggerAnimations.h"
#include "game/presentation/MRS_Manager.h"
#include "game/scenes/ContentSounds.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelPieces.h"

namespace vorn {

namespace {

glm::vec3 Dir(float headingDegrees) {
    float h = glm::radians(headingDegrees);
    return {std::sin(h), 0, std::cos(h)};
}
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A box the renderer draws, for props.
void Shape(GameObject& o, const glm::vec3& size, const glm::vec4& color) {
    o.AddComponent<MeshFilter>()->sharedMesh = MeshGenerator::Box(size, color);
    o.AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(o.name, "Standard")};
}

// A hurdle's place on the line: the driver keeps to the middle of a free lane beside it.
constexpr float kLane = 3;  // free road a car needs beside a hurdle

struct Dodge {
    int index;
    float lane;
};

// Lays the road and everything on it; kept apart from Build so that each phase reads alone.
class Layer {
public:
    Layer(const LevelLayout& layout, const std::string& rootName) : layout_(layout), track_(rootName) {
        track_.width = layout.width;
        track_.At(layout.start, layout.heading);
        line_ = track_.root().AddComponent<RacingLine>();
        line_->closed = layout.closed;
        spawns_ = &GameObject::Create("OpponentSpawnPoints", &track_.root().transform());
        props_ = &GameObject::Create("Props", &track_.root().transform());
    }

    GameObject& Run() {
        const auto& steps = layout_.steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind == LayoutStepKind::Gap)
                Jump(steps[i], i + 1 < steps.size() ? &steps[i + 1] : nullptr);
            else if (IsRoadStep(steps[i].kind))
                Crest(steps[i]);
            if (IsRoadStep(steps[i].kind))
                Road(steps[i]);
            else
                Marker(steps[i]);
            if (IsRoadStep(steps[i].kind)) {
                slope_ = steps[i].kind == LayoutStepKind::Ramp
                    ? glm::degrees(std::atan2(steps[i].rise, steps[i].length))
                    : steps[i].kind == LayoutStepKind::Jump ? -LevelLoader::PlanJump(steps[i]).landingSlope
                                                            : 0;
                pieceStart_ = pieceEnd_;
                pieceEnd_ = line_->points.size();
            }
        }
        Sync();
        if (!waypoints_.empty()) LevelPieces::Waypoints(&track_.root().transform(), waypoints_);
        DeadZoneFloor();
        Flyers();
        Shift();
        // A level with an opponents' route brings the navigation mesh their agents drive on, made
        // from its road as it loads.
        if (!waypoints_.empty()) track_.root().AddComponent<NavMeshSurface>();
        return track_.root();
    }

private:
    static bool IsRoadStep(LayoutStepKind k) { return LevelLayoutReader::IsRoad(k); }

    // Line points the builder has laid since the last call take the given kind and limit.
    void Sync(RacingLineKind kind = RacingLineKind::Road, float limit = 0, float width = 0) {
        const auto& centre = track_.centreLine();
        for (std::size_t i = synced_; i < centre.size(); ++i) {
            // The road after a gap starts at the landing point, which the gap already put down.
            if (!line_->points.empty() && glm::distance(line_->points.back().position, centre[i]) < 1e-3f) continue;
            RacingLinePoint p;
            p.position = centre[i];
            p.kind = kind;
            p.speedLimit = limit;
            p.width = width > 0 ? width : layout_.width;
            p.spiral = inSpiral_;
            line_->points.push_back(p);
        }
        synced_ = centre.size();
    }

    void Road(const LayoutStep& s) {
        Sync();  // the point a piece starts from belongs to what came before
        switch (s.kind) {
            case LayoutStepKind::Straight:
                track_.Straight(s.length);
                Sync(RacingLineKind::Road);
                break;
            case LayoutStepKind::Ramp:
                track_.Ramp(s.length, s.rise);
                Sync(RacingLineKind::Ramp);
                break;
            case LayoutStepKind::Curve:
                if (s.rise == 0 && s.bank == 0)
                    track_.Turn(s.radius, s.angle);
                else
                    track_.Curve(s.radius, s.angle, s.rise, s.bank);
                Sync(RacingLineKind::Curve, LevelLoader::CurveSpeed(s.radius, s.bank) * (inSpiral_ ? 0.9f : 1.0f));
                break;
            case LayoutStepKind::Twist:
                track_.Twist(s.length, s.roll);
                Sync(RacingLineKind::Twist, 150 - std::abs(s.roll));
                break;
            case LayoutStepKind::Loop:
                track_.Loop(s.radius, s.shift, s.drop);
                // Into a loop neither slow nor fast: too slow falls off the top, and much faster
                // presses the car so hard onto its springs that it leaves the helix off line.
                Sync(RacingLineKind::Loop, std::sqrt(11 * 9.81f * std::max(s.radius, 2.0f)) * 3.6f);
                break;
            case LayoutStepKind::Gap: Flight(s.length, s.drop); break;
            case LayoutStepKind::HalfPipe: {
                track_.HalfPipe(s.length, s.radius, (s.sides & 1) != 0, (s.sides & 2) != 0, s.angle);
                bool bend = std::abs(s.angle) > 1e-3f;
                float r = bend ? s.length / glm::radians(std::abs(s.angle)) : 0;
                Sync(bend ? RacingLineKind::Curve : RacingLineKind::Road, bend ? LevelLoader::CurveSpeed(r, 0) : 0);
                break;
            }
            case LayoutStepKind::Jump: JumpElement(s); break;
            case LayoutStepKind::Beam:
                track_.Beam(s.length, std::min(s.width, layout_.width));
                Sync(RacingLineKind::Road, 0, std::min(s.width, layout_.width));
                break;
            case LayoutStepKind::Platform: Platform(s); break;
            case LayoutStepKind::Spiral: {
                LayoutStep mark;
                mark.kind = LayoutStepKind::SpiralEnter;
                Marker(mark);
                LayoutStep curve = s;
                curve.kind = LayoutStepKind::Curve;
                curve.angle = 360 * s.turns;
                Road(curve);
                mark.kind = LayoutStepKind::SpiralExit;
                Marker(mark);
                break;
            }
            default: break;
        }
    }

    // A jump's flight: no road, the line's points of kind Air from the lip to the landing.
    void Flight(float length, float drop) {
        glm::vec3 from = track_.cursor();
        track_.Gap(length, drop);
        glm::vec3 to = track_.cursor();
        int n = std::max(1, static_cast<int>(std::ceil(length / 5)));
        for (int i = 1; i <= n; ++i) {
            RacingLinePoint p;
            p.position = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
            p.kind = RacingLineKind::Air;
            p.width = layout_.width;
            line_->points.push_back(p);
        }
    }

    // Take-off ramp, gap and a landing ramp sloped to meet the flight: the ramp up is taken at the
    // speed of that flight.
    void JumpElement(const LayoutStep& s) {
        LevelLoader::JumpFlight plan = LevelLoader::PlanJump(s);
        track_.Ramp(s.ramp, s.rise);
        Sync(RacingLineKind::Ramp, plan.speed * 3.6f);
        Flight(s.length, s.drop);
        track_.Ramp(s.landing, -s.landing * std::tan(glm::radians(plan.landingSlope)));
        Sync(RacingLineKind::Ramp);
    }

    // A stretch of road riding a kinematic body that slides it to and fro across the way.
    void Platform(const LayoutStep& s) {
        glm::vec3 side = track_.right();
        GameObject& slab = track_.Platform(s.length);
        Sync(RacingLineKind::Road);
        auto* rb = slab.AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* mover = slab.AddComponent<LevelMover>();
        mover->motion = LevelMotion::Slide;
        mover->origin = slab.transform().position();
        mover->rotation = slab.transform().rotation();
        mover->axis = side;
        mover->amplitude = s.travel * 0.5f;
        mover->period = s.seconds;
        mover->phase = s.phase;
        mover->Restart();
    }

    // A car should leave for a gap fast enough to clear it and slow enough to land early on the
    // road after it: the piece leading into the gap gets that speed as its limit, and the driver
    // lifts off in time.
    void Jump(const LayoutStep& gap, const LayoutStep* landing) {
        bool road = landing && (landing->kind == LayoutStepKind::Straight || landing->kind == LayoutStepKind::Ramp);
        float room = road ? landing->length : 10;
        // A landing slope falls away under the car: it lands a little farther on.
        float fall = road && landing->kind == LayoutStepKind::Ramp ? -landing->rise * 0.25f : 0;
        float aim = gap.length + std::clamp(room * 0.25f, 3.0f, 15.0f);
        float below = gap.drop + fall * std::clamp(room * 0.25f, 3.0f, 15.0f) / std::max(room, 1.0f) * 4;
        // A car leaves a kicker flatter than its slope: the front wheels drop over the lip while
        // the rear ones still climb.
        float speed = LevelLoader::TakeoffSpeed(aim, slope_ * 0.75f, below) * 3.6f;
        for (std::size_t i = pieceStart_; i < line_->points.size(); ++i) line_->points[i].speedLimit = speed;
    }

    // Over the top of a climb onto flatter road a fast car takes off by itself: the climb gets a
    // limit that keeps the hop within the first part of the road beyond.
    void Crest(const LayoutStep& next) {
        float nextSlope = next.kind == LayoutStepKind::Ramp ? glm::degrees(std::atan2(next.rise, next.length)) : 0;
        if (slope_ < 4 || slope_ - nextSlope < 4) return;
        float room = next.kind == LayoutStepKind::Straight || next.kind == LayoutStepKind::Ramp ? next.length : 10;
        float speed = LevelLoader::TakeoffSpeed(std::max(room * 0.4f, 4.0f), slope_ - nextSlope, 0) * 3.6f;
        // Only the end of the climb: the car may rush up and lift near the top.
        std::size_t from = pieceStart_ + (pieceEnd_ - pieceStart_) / 2;
        for (std::size_t i = from; i < line_->points.size(); ++i) {
            float& limit = line_->points[i].speedLimit;
            limit = limit > 0 ? std::min(limit, speed) : speed;
        }
    }

    glm::vec3 At(float offset, float up = 0) const {
        return track_.cursor() + track_.right() * offset + glm::vec3(0, up, 0);
    }
    static std::string Number(int& counter) {
        std::string n(1, '_');
        n += std::to_string(++counter);
        return n;
    }

    void Marker(const LayoutStep& s) {
        Sync();
        float h = track_.heading();
        float w = layout_.width;
        switch (s.kind) {
            case LayoutStepKind::CheckPoint:
                track_.Trigger({w + 2, 5, 1}, "CheckPoint", "CheckPoint" + Number(checkPoints_));
                if (!line_->points.empty()) line_->points.back().checkPoint = true;
                break;
            case LayoutStepKind::Nitro:
                track_.TriggerBox(At(s.offset, 1), {3, 2, 3}, "Nitro", "NitroPickup" + Number(nitros_), h);
                break;
            case LayoutStepKind::Hurdle: Hurdle(s); break;
            case LayoutStepKind::SpiralEnter:
                track_.Trigger({w + 2, 6, 1}, "SpiralEnter", "SpiralEnter" + Number(spiralEnters_));
                inSpiral_ = true;
                break;
            case LayoutStepKind::SpiralExit:
                track_.Trigger({w + 2, 6, 1}, "SpiralExit", "SpiralExit" + Number(spiralExits_));
                inSpiral_ = false;
                break;
            case LayoutStepKind::Finish: {
                GameObject& finish = track_.Trigger({w + 2, 6, 2}, "Finish", "Finish");
                // The victory or defeat sequence shows the car on the road just past the line.
                LevelPieces::FinishSequence(finish, track_.cursor() + track_.forward() * 12.0f, h);
                break;
            }
            case LayoutStepKind::BrakeZone: {
                // Covers the road before this point, straight back along the heading.
                glm::vec3 centre = track_.cursor() - track_.forward() * (s.length * 0.5f) + glm::vec3(0, 2, 0);
                LevelPieces::BrakeZone(&track_.root().transform(), centre, {w + 2, 4, s.length}, h, s.targetSpeed)
                    .name = "AIBrakeZone" + Number(brakeZones_);
                break;
            }
            case LayoutStepKind::CameraZone:
                LevelPieces::CameraAngleZone(&track_.root().transform(), At(0, 1) + track_.forward() * 3.0f,
                                             {w + 2, 8, 6}, h, false, LevelPieces::VoiceOvers())
                    .gameObject()
                    .name = "CameraAngleZone" + Number(cameraZones_);
                break;
            case LayoutStepKind::Waypoint: waypoints_.push_back(At(s.offset, 0.5f)); break;
            case LayoutStepKind::OpponentSpawn:
                LevelPieces::SpawnPoint(spawns_ ? &spawns_->transform() : nullptr, opponentSpawns_++,
                                        At(s.offset, 0.3f) - track_.forward() * s.back, h);
                break;
            case LayoutStepKind::TriggerAnimation: TriggerAnimation(s); break;
            case LayoutStepKind::Boost: Boost(s); break;
            case LayoutStepKind::Swing: Swing(s); break;
            case LayoutStepKind::RandomProps: {
                GameObject& group = GameObject::Create("RandomProps" + Number(randomProps_), &props_->transform());
                group.transform().SetPositionAndRotation(At(s.offset), Yaw(h));
                auto* pick = group.AddComponent<RandomActivate>();
                // Billboards of different colours and heights; one shows.
                static const glm::vec4 kColors[] = {{0.85f, 0.2f, 0.2f, 1},
                                                    {0.2f, 0.5f, 0.9f, 1},
                                                    {0.2f, 0.8f, 0.3f, 1},
                                                    {0.95f, 0.75f, 0.1f, 1},
                                                    {0.6f, 0.3f, 0.8f, 1}};
                for (int i = 0; i < s.count; ++i) {
                    GameObject& prop = GameObject::Create("RandomProp_" + std::to_string(i), &group.transform());
                    prop.transform().SetLocalPosition({0, 3 + 0.5f * static_cast<float>(i), 0});
                    Shape(prop, {6, 4, 0.4f}, kColors[i % 5]);
                    pick->btnsList.push_back(&prop);
                }
                // Picked when enabled; the group was enabled before its list was filled.
                group.SetActive(false);
                group.SetActive(true);
                break;
            }
            case LayoutStepKind::Light: {
                GameObject& lamp = GameObject::Create("Light" + Number(lights_), &props_->transform());
                lamp.transform().SetPosition(At(s.offset, 6));
                GameObject& post = GameObject::Create("LampPost", &lamp.transform());
                post.transform().SetLocalPosition({0, -3, 0});
                Shape(post, {0.3f, 6, 0.3f}, {0.3f, 0.3f, 0.32f, 1});
                auto* light = lamp.AddComponent<Light>();
                light->type = LightType::Point;
                light->intensity = s.intensity;
                light->range = 25;
                light->color = {1, 0.9f, 0.7f, 1};
                break;
            }
            default: break;
        }
    }

    void Hurdle(const LayoutStep& s) {
        float h = track_.heading();
        GameObject& block = track_.Block(At(s.offset, s.size.y * 0.5f), s.size, h, "Hurdle");
        block.name = "Hurdle" + Number(hurdles_);
        block.layer = LevelPieces::kObstacleLayer;  // seen by the opponents' rays
        // A hurdle knocked off the track is gone once it lands in a dead zone.
        block.AddComponent<HurdleDisabler>();
        if (s.moveDistance > 0) {
            // A body that follows its transform, so the car meets it where the tween has it.
            auto* rb = block.AddComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->useGravity = false;
            auto* mover = block.AddComponent<MRS_Manager>();
            MovementProperties& m = mover->movementProps;
            m.moveNow = MoveNow::yes;
            m.loopType = MovementProperties::LoopType::pingPong;
            m.moveFrom = true;
            m.moveFromPosition = At(s.offset - s.moveDistance * 0.5f, s.size.y * 0.5f);
            m.moveToPosition = At(s.offset + s.moveDistance * 0.5f, s.size.y * 0.5f);
            m.moveTime = s.moveSeconds;
        }
        // The widest free lane beside what the hurdle sweeps.
        DodgeAround(s.offset - s.moveDistance * 0.5f - s.size.x * 0.5f,
                    s.offset + s.moveDistance * 0.5f + s.size.x * 0.5f);
    }

    // Moves the line round what sweeps the road from `lo` to `hi` (units right of the centre).
    void DodgeAround(float lo, float hi) {
        float half = layout_.width * 0.5f;
        float left = lo + half, right = half - hi;
        // Keep to the side the line is on when there is room there, else take the wider one.
        float own = layout_.lane;
        bool leftSide = own < lo ? left >= kLane || right < kLane
            : own <= hi          ? left >= right
                                 : !(right >= kLane || left < kLane);
        float lane = leftSide ? (-half + lo) * 0.5f : (hi + half) * 0.5f;
        if (leftSide && own < lo && own > -half + 1) lane = std::min(lane, own);
        if (!leftSide && own > hi && own < half - 1) lane = std::max(lane, own);
        dodges_.push_back({static_cast<int>(line_->points.size()) - 1, lane});
    }

    // A pad on the road, from the cursor on, that pushes cars forward.
    void Boost(const LayoutStep& s) {
        float w = std::min(s.width, layout_.width);
        constexpr float kHeight = 1.5f;  // up to the car's body, whatever its springs do
        GameObject& pad =
            track_.TriggerBox(At(s.offset, kHeight * 0.5f) + track_.forward() * (s.length * 0.5f),
                              {w, kHeight, s.length}, "BoostPad", "BoostPad" + Number(boosts_), track_.heading());
        auto* boost = pad.AddComponent<BoostPad>();
        boost->speed = s.speed;
        auto* source = pad.AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1;
        source->minDistance = 8;
        boost->source = source;
        boost->sound = ContentSounds::Clip("boost_pad");
    }

    // An arm hanging from a gantry over the road, swinging its head across the way.
    void Swing(const LayoutStep& s) {
        float h = track_.heading();
        float pivotHeight = s.length + s.size.y * 0.5f + 0.4f;  // the head just clears the road
        GameObject& frame = GameObject::Create("Gantry" + Number(swings_), &props_->transform());
        frame.transform().SetPositionAndRotation(At(0), Yaw(h));
        if (track_.withArt) track_.art.Gantry(frame, layout_.width + 2.5f, pivotHeight + 0.3f);
        GameObject& pivot = GameObject::Create("Swing_" + std::to_string(swings_), &track_.root().transform());
        pivot.layer = LevelPieces::kObstacleLayer;
        GameObject& head = GameObject::Create("SwingHead", &pivot.transform());
        head.layer = LevelPieces::kObstacleLayer;  // seen by the opponents' rays
        head.transform().SetLocalPosition({0, -s.length, 0});
        head.AddComponent<BoxCollider>()->size = s.size;
        if (s.deadly) {
            // Touching it is a fall: a dead-zone skin a little larger than the solid head.
            GameObject& skin = GameObject::Create("SwingHeadZone", &head.transform());
            skin.tag = "DeadZone";
            auto* zone = skin.AddComponent<BoxCollider>();
            zone->size = s.size + glm::vec3(0.3f);
            zone->isTrigger = true;
        }
        if (track_.withArt) track_.art.SwingArm(pivot, head, s.length, s.size, s.deadly);
        auto* rb = pivot.AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* mover = pivot.AddComponent<LevelMover>();
        mover->motion = LevelMotion::Swing;
        mover->origin = At(s.offset, pivotHeight);
        mover->rotation = Yaw(h);
        mover->axis = track_.forward();  // turning about the way on swings the head across it
        mover->amplitude = s.angle;
        mover->period = s.seconds;
        mover->phase = s.phase;
        mover->Restart();
        float reach = LevelLoader::SwingReach(s);
        DodgeAround(s.offset - reach, s.offset + reach);
    }

    void TriggerAnimation(const LayoutStep& s) {
        float h = track_.heading();
        GameObject& zone =
            track_.Trigger({layout_.width + 2, 5, 2}, "Untagged", "TriggerAnimation" + Number(triggerAnimations_));
        // A sign beside the road that springs up once the player drives in.
        float side = s.offset != 0 ? s.offset : layout_.width * 0.5f + 3;
        GameObject& sign =
            GameObject::Create("AnimatedProp" + std::to_string(triggerAnimations_), &props_->transform());
        sign.transform().SetPositionAndRotation(At(side, -3), Yaw(h));
        Shape(sign, {1, 4, 1}, {0.95f, 0.6f, 0.1f, 1});
        auto* mover = sign.AddComponent<MRS_Manager>();
        mover->movementProps.moveNow = MoveNow::yes;
        mover->movementProps.easeType = MovementProperties::EaseType::easeOutBack;
        mover->movementProps.moveToPosition = At(side, 3);
        mover->movementProps.moveTime = 0.8f;
        zone.AddComponent<TriggerAnimations>()->mRS_Manager = mover;
    }

    void DeadZoneFloor() {
        if (line_->points.empty()) return;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const auto& p : line_->points) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
        }
        // One floor under everything: whatever falls off the road, anywhere, lands in it.
        constexpr float kMargin = 120;
        glm::vec3 centre((lo.x + hi.x) * 0.5f, lo.y - layout_.deadZoneDepth, (lo.z + hi.z) * 0.5f);
        track_.TriggerBox(centre, {hi.x - lo.x + 2 * kMargin, 4, hi.z - lo.z + 2 * kMargin}, "DeadZone", "DeadZone");
    }

    void Flyers() {
        if (line_->points.empty()) return;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const auto& p : line_->points) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
        }
        glm::vec3 middle = (lo + hi) * 0.5f;
        int n = 0;
        for (const LayoutFlyer& f : layout_.flyers) {
            std::string name = (f.birds ? "Birds_" : "Plane_") + std::to_string(++n);
            GameObject& flight = GameObject::Create(name, &props_->transform());
            auto* path = GameObject::Create("Path", &flight.transform()).AddComponent<TweenPath>();
            constexpr int kNodes = 16;
            for (int i = 0; i <= kNodes; ++i) {
                float a = glm::two_pi<float>() * static_cast<float>(i) / kNodes;
                path->nodes.push_back(
                    {middle.x + std::cos(a) * f.radius, layout_.start.y + f.height, middle.z + std::sin(a) * f.radius});
            }
            GameObject& body = GameObject::Create(f.birds ? "Flock" : "Aeroplane", &flight.transform());
            if (f.birds) {
                for (int b = 0; b < 5; ++b) {
                    GameObject& bird = GameObject::Create("Bird_" + std::to_string(b), &body.transform());
                    bird.transform().SetLocalPosition(
                        {static_cast<float>(b % 3) * 1.5f, 0, static_cast<float>(b) * -1.2f});
                    Shape(bird, {1.2f, 0.2f, 0.6f}, {0.15f, 0.15f, 0.18f, 1});
                }
            } else {
                Shape(body, {8, 1.5f, 7}, {0.9f, 0.9f, 0.95f, 1});
            }
            auto* anim = flight.AddComponent<AnimationManager>();
            anim->animType = f.birds ? AnimType::FlyBirds : AnimType::FlyPlane;
            anim->_Target = &body;
            anim->_Path = path;
        }
    }

    // Moves the line to each hurdle's free lane, easing in and out over the road around it.
    void Shift() {
        auto& pts = line_->points;
        int n = static_cast<int>(pts.size());
        if (n < 2) return;
        std::vector<glm::vec3> rights(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            glm::vec3 a = pts[static_cast<std::size_t>(std::max(0, i - 1))].position;
            glm::vec3 b = pts[static_cast<std::size_t>(std::min(n - 1, i + 1))].position;
            glm::vec3 d = b - a;
            d.y = 0;
            float len = glm::length(d);
            rights[static_cast<std::size_t>(i)] = len > 1e-4f ? glm::vec3(d.z, 0, -d.x) / len : glm::vec3(1, 0, 0);
        }
        std::vector<float> shift(static_cast<std::size_t>(n), layout_.lane);
        constexpr float kReach = 30;  // units before and after a hurdle
        for (const Dodge& d : dodges_) {
            if (d.index < 0 || d.index >= n) continue;
            for (int dir : {-1, 1}) {
                float along = 0;
                for (int i = d.index; i >= 0 && i < n; i += dir) {
                    if (i != d.index)
                        along += glm::distance(pts[static_cast<std::size_t>(i)].position,
                                               pts[static_cast<std::size_t>(i - dir)].position);
                    if (along > kReach) break;
                    float weight =
                        along < 10 ? 1.0f : 0.5f + 0.5f * std::cos(glm::pi<float>() * (along - 10) / (kReach - 10));
                    float want = layout_.lane + (d.lane - layout_.lane) * weight;
                    float& s = shift[static_cast<std::size_t>(i)];
                    if (std::abs(want - layout_.lane) > std::abs(s - layout_.lane)) s = want;
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            auto k = static_cast<std::size_t>(i);
            // On a road narrower than the level's (a beam) the line keeps to what is there.
            if (pts[k].width < layout_.width) {
                float room = std::max(0.0f, pts[k].width * 0.5f - 1.5f);
                shift[k] = std::clamp(shift[k], -room, room);
            }
            pts[k].position += rights[k] * shift[k];
        }
    }

    const LevelLayout& layout_;
    TrackBuilder track_;
    RacingLine* line_ = nullptr;
    std::vector<glm::vec3> waypoints_;
    GameObject* spawns_ = nullptr;
    GameObject* props_ = nullptr;
    std::vector<Dodge> dodges_;
    std::size_t synced_ = 0;  // builder line points taken so far
    float slope_ = 0;  // of the last road piece, degrees
    std::size_t pieceStart_ = 0;  // line points of the last road piece
    std::size_t pieceEnd_ = 0;
    bool inSpiral_ = false;
    int checkPoints_ = 0, nitros_ = 0, hurdles_ = 0, spiralEnters_ = 0, spiralExits_ = 0, brakeZones_ = 0,
        cameraZones_ = 0, opponentSpawns_ = 0, triggerAnimations_ = 0, randomProps_ = 0, lights_ = 0, boosts_ = 0,
        swings_ = 0;
};

}  // namespace

float LevelLoader::JumpReach(float speed, float angleDegrees, float drop) {
    constexpr float g = 9.81f;
    float a = glm::radians(angleDegrees);
    float vy = speed * std::sin(a), vx = speed * std::cos(a);
    float disc = vy * vy + 2 * g * drop;
    if (disc < 0) return 0;  // never comes down that far, or never gets up that high
    return vx * (vy + std::sqrt(disc)) / g;
}

float LevelLoader::TakeoffSpeed(float distance, float angleDegrees, float drop) {
    float lo = 1, hi = 120;
    for (int i = 0; i < 40; ++i) {
        float mid = (lo + hi) * 0.5f;
        (JumpReach(mid, angleDegrees, drop) < distance ? lo : hi) = mid;
    }
    return hi;
}

LevelLoader::JumpFlight LevelLoader::PlanJump(const LayoutStep& jump) {
    constexpr float g = 9.81f;
    JumpFlight f;
    float gap = std::max(jump.length, 1.0f);
    // A car leaves a kicker flatter than its slope: the front wheels drop over the lip while the
    // rear ones still climb.
    float angle = 0.75f * std::atan2(jump.rise, std::max(jump.ramp, 1.0f));
    float t = std::tan(angle);
    // Touch down a little way onto the landing, never more than most of the gap again.
    float in = std::min(std::clamp(jump.landing * 0.25f, 3.0f, 12.0f), gap * 0.8f);
    f.aim = gap + in;
    // The flight y = t·x − k·x² has its tangent at `aim` pass through the landing's top (gap,
    // −drop): then the ramp laid along that tangent meets the car at the car's own angle.
    float k = (jump.drop + t * gap) / (f.aim * (2 * gap - f.aim));
    if (!(k > 0)) return f;
    float c = std::cos(angle);
    f.speed = std::sqrt(g / (2 * k * c * c));
    f.landingSlope = glm::degrees(std::atan(2 * k * f.aim - t));
    f.lands = f.landingSlope > 0 && std::isfinite(f.speed);
    return f;
}

float LevelLoader::SwingReach(const LayoutStep& swing) {
    return swing.length * std::sin(glm::radians(std::clamp(swing.angle, 0.0f, 90.0f))) + swing.size.x * 0.5f;
}

float LevelLoader::CurveSpeed(float radius, float bankDegrees) {
    // Grip of the tyres plus what the bank carries, with a margin for the line's own wobble.
    constexpr float kGrip = 0.7f;
    float t = std::tan(glm::radians(std::clamp(std::abs(bankDegrees), 0.0f, 40.0f)));
    float factor = std::min((kGrip + t) / std::max(0.2f, 1 - kGrip * t), 3.0f);
    return std::sqrt(9.81f * std::max(radius, 1.0f) * factor) * 3.6f;
}

glm::vec3 LevelLoader::SpawnPosition(const LevelLayout& layout) {
    return layout.start + Dir(layout.heading) * layout.spawnForward + glm::vec3(0, 0.5f, 0);
}

GameObject& LevelLoader::Build(const LevelLayout& layout, const std::string& rootName) {
    return Layer(layout, rootName).Run();
}

}  // namespace vorn
