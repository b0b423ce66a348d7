#include "game/gameplay/RoadEyesDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/GameManager.h"

namespace vorn {

namespace {

constexpr float kG = 9.81f;
constexpr float kFirstRow = 4;  // clear of the car's own nose
constexpr float kAbove = 3;  // a down ray starts this far above where the road should be
constexpr float kBelow = 7;  // and looks this far below it
constexpr float kMaxHalfWidth = 14;  // wider than any road: where the edge search gives up
constexpr float kObstacleMemory = 3;  // seconds a thing seen on the road is remembered
// A car is watched, not remembered: where it stood a moment ago it no longer is.
constexpr float kMovingMemory = 0.25f;
constexpr float kFollowGap = 8;  // units kept behind a car with no room to pass it
constexpr float kCarHalfWidth = 1.3f;  // with a little room to spare
constexpr float kSteepClimb = 0.6f;  // rise per unit run steeper than any ramp: a loop's wall

glm::vec3 Flat(const glm::vec3& v) {
    glm::vec3 f(v.x, 0, v.z);
    float l = glm::length(f);
    return l > 1e-5f ? f / l : glm::vec3(0, 0, 1);
}
glm::vec3 RightOf(const glm::vec3& dir) { return {dir.z, 0, -dir.x}; }
glm::vec3 Turned(const glm::vec3& dir, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    // Positive turns right (from +z towards +x), as headings do.
    return {dir.x * c + dir.z * s, 0, dir.z * c - dir.x * s};
}
float SignedAngle(const glm::vec3& from, const glm::vec3& to) {
    return std::atan2(from.z * to.x - from.x * to.z, from.x * to.x + from.z * to.z);
}

// How far a car leaving at `speed` (m/s) pointing `angle` up flies before it is `drop` lower.
float Reach(float speed, float angle, float drop) {
    float vy = speed * std::sin(angle), vx = speed * std::cos(angle);
    float disc = vy * vy + 2 * kG * drop;
    return disc < 0 ? 0 : vx * (vy + std::sqrt(disc)) / kG;
}
float SpeedToReach(float distance, float angle, float drop) {
    float lo = 1, hi = 80;
    for (int i = 0; i < 30; ++i) {
        float mid = (lo + hi) * 0.5f;
        (Reach(mid, angle, drop) < distance ? lo : hi) = mid;
    }
    return hi;
}

}  // namespace

void RoadEyesDriver::Start() {
    vehicle_ = GetComponent<VehicleController>();
    body_ = GetComponent<Rigidbody>();
    if (vehicle_ && vehicle_->frontLeftWheel && vehicle_->rearLeftWheel)
        wheelBase_ = std::max(1.0f,
                              std::abs(vehicle_->frontLeftWheel->transform().localPosition().z -
                                       vehicle_->rearLeftWheel->transform().localPosition().z));
}

void RoadEyesDriver::OnDisable() {
    Press(Keys{});
    pending_.clear();
    decided = Keys{};
}

void RoadEyesDriver::Press(const Keys& k) {
    if (!Engine::HasCurrent()) return;
    Input& in = Engine::Current().input;
    // Only what changed: a person's own keys stay theirs.
    if (k.throttle != pressed.throttle) in.SetControl("throttle", k.throttle);
    if (k.brake != pressed.brake) in.SetControl("brake", k.brake);
    if (k.left != pressed.left) in.SetControl("left", k.left);
    if (k.right != pressed.right) in.SetControl("right", k.right);
    if (k.nitro != pressed.nitro) in.SetControl("nitro", k.nitro);
    pressed = k;
}

// ---- Seeing the road ------------------------------------------------------------------------
// Rows of rays straight down, a few units apart, marched along the road from just ahead of the
// car: each row finds the surface where the road should continue, then its two edges; the middle
// between them and the way from the last middle give the next row's guess. A row with nothing
// under it starts a gap: the march goes on straight, looking lower, until the road comes back.

namespace {

struct Probe {
    bool hit = false;
    float y = 0;
};

Probe Down(const glm::vec3& at, float expectY, const Rigidbody* own, float below = kBelow) {
    Probe p;
    RaycastHit hit;
    glm::vec3 from(at.x, expectY + kAbove, at.z);
    if (!Physics::Raycast(from, {0, -1, 0}, hit, kAbove + below)) return p;
    if (own && hit.rigidbody == own) return p;
    // Something to drive on faces up; a wall's top or a post would be too small to matter here.
    if (hit.normal.y < 0.45f) return p;
    p.hit = true;
    p.y = hit.point.y;
    return p;
}

// The edge between `inside` (on the road) and `outside` (off it) along `across`, to within a few
// centimetres. Heights on the way stay near the road's so that a lower road beyond is no road.
float Edge(const glm::vec3& centre, const glm::vec3& across, float inside, float outside, float y,
           const Rigidbody* own) {
    for (int i = 0; i < 4; ++i) {
        float mid = (inside + outside) * 0.5f;
        Probe p = Down(centre + across * mid, y, own, 2);
        (p.hit && std::abs(p.y - y) < 2.5f ? inside : outside) = mid;
    }
    return (inside + outside) * 0.5f;
}

// Both edges of the road through `at` (a point on it), searched outward in unit steps, or from
// the widths of the row before when they still hold.
bool Edges(const glm::vec3& at, const glm::vec3& across, float y, float guessLeft, float guessRight,
           const Rigidbody* own, float& left, float& right) {
    auto onRoad = [&](float off) {
        Probe p = Down(at + across * off, y, own, 2);
        return p.hit && std::abs(p.y - y) < 2.5f;
    };
    auto side = [&](float sign, float guess, float& out) {
        if (guess > 0.7f && onRoad(sign * (guess - 0.6f)) && !onRoad(sign * (guess + 0.6f))) {
            out = Edge(at, across, sign * (guess - 0.6f), sign * (guess + 0.6f), y, own) * sign;
            return true;
        }
        float last = 0;
        for (float off = 1; off <= kMaxHalfWidth; off += 1) {
            if (!onRoad(sign * off)) {
                out = Edge(at, across, sign * last, sign * off, y, own) * sign;
                return true;
            }
            last = off;
        }
        return false;  // no edge in sight: not a road but open ground
    };
    return side(-1, guessLeft, left) && side(1, guessRight, right);
}

}  // namespace

void RoadEyesDriver::See(const glm::vec3& pos, const glm::vec3& fwd) {
    rows.clear();
    gap = Gap{};
    const Rigidbody* own = body_.get();
    float v = vehicle_ ? vehicle_->speed() / 3.6f : 0;
    float range = std::clamp(v * v / (2 * kBraking) + 40, 50.0f, 140.0f);

    glm::vec3 dir = fwd;
    glm::vec3 at = pos + fwd * kFirstRow;
    // The car's own pitch is the road's until a row says otherwise (at a lip, no row will).
    glm::vec3 nose = transform().forward();
    float y = pos.y - 0.5f, slope = nose.y / std::max(glm::length(glm::vec2(nose.x, nose.z)), 0.1f), turn = 0;
    float left = 0, right = 0;
    float along = kFirstRow;
    bool first = true;
    // The last place seen on the road: at first the car's own.
    Row last;
    last.centre = glm::vec3(pos.x, pos.y - 0.5f, pos.z);
    last.dir = fwd;
    while (along <= range) {
        Probe p = Down(at, y, own);
        glm::vec3 across = RightOf(dir);
        if (!p.hit) {
            // Maybe the road bends away more than guessed: look across before calling it a gap.
            float width = first ? kMaxHalfWidth : (left + right) * 0.5f + 4;
            for (float off = 1; off <= width && !p.hit; off += 1)
                for (float s : {-1.0f, 1.0f}) {
                    Probe q = Down(at + across * (s * off), y, own);
                    if (q.hit) {
                        p = q;
                        at += across * (s * off);
                        break;
                    }
                }
        }
        // Climbing this steeply the road rises out of the down rays' sight (a loop's wall): not a gap.
        if (!p.hit && slope > kSteepClimb) break;
        if (!p.hit) {
            if (gap.lip >= 0) break;  // a second gap: far enough
            // A gap: find where it begins, then where the road comes back, lower or higher.
            float lo = 0, hi = glm::distance(glm::vec2(last.centre.x, last.centre.z), glm::vec2(at.x, at.z));
            for (int i = 0; i < 3; ++i) {
                float mid = (lo + hi) * 0.5f;
                (Down(last.centre + last.dir * mid, last.centre.y, own, 2).hit ? lo : hi) = mid;
            }
            gap.lip = last.along + lo;
            gap.lipAngle = glm::degrees(std::atan(slope));
            float lipY = last.centre.y;
            glm::vec3 lipAt = last.centre + last.dir * lo;
            // The road beyond may lie a little to either side of the way the last rows pointed.
            glm::vec3 side = RightOf(last.dir);
            float reachAcross = last.halfWidth + 4;
            for (float d = 2; d <= 90 && !gap.found; d += 2) {
                for (float off = 0; off <= reachAcross && !gap.found; off += 1) {
                    for (float s : {1.0f, -1.0f}) {
                        if (off == 0 && s < 0) continue;
                        glm::vec3 q = lipAt + last.dir * d + side * (s * off);
                        RaycastHit hit;
                        if (!Physics::Raycast({q.x, lipY + 6, q.z}, {0, -1, 0}, hit, 40) || hit.normal.y < 0.45f ||
                            (own && hit.rigidbody == own))
                            continue;
                        glm::vec3 base = lipAt + side * (s * off);
                        float back = d - 2, ahead = d;
                        for (int i = 0; i < 3; ++i) {
                            float mid = (back + ahead) * 0.5f;
                            (Down(base + last.dir * mid, hit.point.y, own, 2).hit ? ahead : back) = mid;
                        }
                        gap.found = true;
                        gap.landing = gap.lip + ahead;
                        gap.drop = lipY - hit.point.y;
                        at = base + last.dir * (ahead + 1.5f);
                        y = hit.point.y;
                        along = gap.landing + 1.5f;
                        break;
                    }
                }
            }
            if (!gap.found) break;
            first = true;  // the road beyond starts afresh
            slope = 0;
            turn = 0;
            continue;
        }
        float nl = 0, nr = 0;
        if (!Edges(at, across, p.y, first ? 0 : left, first ? 0 : right, own, nl, nr)) break;
        glm::vec3 centre = at + across * ((nr - nl) * 0.5f);
        Probe c = Down(centre, p.y, own, 2);
        float cy = c.hit && std::abs(c.y - p.y) < 1 ? c.y : p.y;
        centre.y = cy;
        left = nl;
        right = nr;
        Row row;
        row.along = along;
        row.centre = centre;
        row.halfWidth = (nl + nr) * 0.5f;
        row.road = true;
        if (!first && !rows.empty()) {
            glm::vec3 step = centre - rows.back().centre;
            glm::vec3 d = Flat(step);
            float run = glm::length(glm::vec2(step.x, step.z));
            if (run > 0.5f) {
                float t = SignedAngle(dir, d);
                // The bend so far, per row: carried on into the next guess, smoothed.
                turn = first ? 0 : turn * 0.5f + t * 0.5f;
                slope = (cy - rows.back().centre.y) / run;
                dir = d;
            }
        }
        row.dir = dir;
        rows.push_back(row);
        last = row;
        first = false;
        dir = Turned(dir, turn);
        at = centre + dir * kRowSpacing;
        y = cy + slope * kRowSpacing;
        along += kRowSpacing;
    }
    SeeLoop();
}

void RoadEyesDriver::SeeLoop() {
    loop = LoopSight{};
    if (rows.size() < 3) return;
    const Row& top = rows.back();
    const Row& below = rows[rows.size() - 2];
    float run = glm::length(glm::vec2(top.centre.x - below.centre.x, top.centre.z - below.centre.z));
    if (top.centre.y - below.centre.y < kSteepClimb * std::max(run, 0.1f)) return;
    // The foot of the climb: back along the rows to where the road was still about level.
    std::size_t foot = rows.size() - 1;
    while (foot > 0) {
        const Row &a = rows[foot - 1], &b = rows[foot];
        float r = glm::length(glm::vec2(b.centre.x - a.centre.x, b.centre.z - a.centre.z));
        if (b.centre.y - a.centre.y < 0.08f * std::max(r, 0.1f)) break;
        --foot;
    }
    // Look up from the wall, ahead and to either side (a loop's top lies over to one side when its
    // way out passes beside its way in): road facing down over it is the loop's top.
    const Rigidbody* own = body_.get();
    const glm::vec3 from = top.centre + glm::vec3(0, 1.5f, 0);
    float highest = 0;
    bool over = false;
    for (float pitch : {40.0f, 55.0f, 70.0f, 85.0f})
        for (float yaw : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f}) {
            glm::vec3 d = Turned(top.dir, glm::radians(yaw)) * std::cos(glm::radians(pitch)) +
                glm::vec3(0, std::sin(glm::radians(pitch)), 0);
            RaycastHit hit;
            if (!Physics::Raycast(from, d, hit, 60) || (own && hit.rigidbody == own) || hit.normal.y > -0.3f) continue;
            highest = over ? std::max(highest, hit.point.y) : hit.point.y;
            over = true;
        }
    if (!over) return;
    loop.foot = rows[foot].along;
    loop.height = std::max(highest - rows[foot].centre.y, 0.0f);
}

// ---- Seeing obstacles -----------------------------------------------------------------------
// Rays straight ahead at bumper height, across the car's width and a little beyond: what they
// meet face-on (a block, a barrier, another car) is remembered as standing on the road there.

void RoadEyesDriver::SeeObstacles(const glm::vec3& pos, const glm::vec3& fwd, double now) {
    obstacles.erase(
        std::remove_if(obstacles.begin(), obstacles.end(),
                       [&](const Seen& s) { return now - s.at > (s.moving ? kMovingMemory : kObstacleMemory); }),
        obstacles.end());
    glm::vec3 across = RightOf(fwd);
    float half = rows.empty() ? 5 : rows.front().halfWidth;
    const Rigidbody* own = body_.get();
    for (float off = -half; off <= half + 1e-3f; off += 0.75f) {
        glm::vec3 from = pos + fwd * 2.8f + across * off + glm::vec3(0, 0.6f, 0);
        RaycastHit hit;
        if (!Physics::Raycast(from, fwd, hit, 45)) continue;
        if (own && hit.rigidbody == own) continue;
        if (std::abs(hit.normal.y) > 0.5f) continue;  // the road rising ahead, not a thing on it
        // A thing standing on the road rises well above the road just before it; the buried end
        // of the next slab under a ramp's top does not.
        glm::vec3 n = Flat(hit.normal);
        RaycastHit top, near;
        glm::vec3 behind = hit.point - n * 0.3f, before = hit.point + n * 0.6f;
        if (!Physics::Raycast({behind.x, hit.point.y + 4, behind.z}, {0, -1, 0}, top, 6)) continue;
        float roadY = Physics::Raycast({before.x, hit.point.y + 4, before.z}, {0, -1, 0}, near, 8) ? near.point.y
                                                                                                   : hit.point.y - 1;
        if (top.point.y - roadY < 0.5f) continue;
        obstacles.push_back({hit.point, now, hit.rigidbody && !hit.rigidbody->isKinematic});
    }
}

// ---- The speed plan -------------------------------------------------------------------------
// Every slow place ahead caps the speed now at what still lets the car brake down to it in time,
// a reaction time late: tight bends, crests a fast car would fly off, a jump's take-off, the end
// of the road.

float RoadEyesDriver::PlanSpeed(float v) {
    jumpSpeed_ = 0;
    loopSpeed_ = 0;
    float plan = 1e9f;
    slowBeforeLip_ = 1e9f;
    auto cap = [&](float limit, float along) {
        if (gap.lip >= 0 && along < gap.lip) slowBeforeLip_ = std::min(slowBeforeLip_, limit);
        float room = std::max(0.0f, along - v * static_cast<float>(kReactionSeconds) - 2);
        plan = std::min(plan, std::sqrt(limit * limit + 2 * kBraking * room));
    };
    constexpr int m = 3;  // rows each side of the one whose bend is measured
    int n = static_cast<int>(rows.size());
    for (int k = m; k + m < n; ++k) {
        const Row &a = rows[static_cast<std::size_t>(k - m)], &b = rows[static_cast<std::size_t>(k)],
                  &c = rows[static_cast<std::size_t>(k + m)];
        if (c.along - a.along > 2 * m * kRowSpacing + 1) continue;  // across a gap
        glm::vec2 pa(a.centre.x, a.centre.z), pb(b.centre.x, b.centre.z), pc(c.centre.x, c.centre.z);
        glm::vec2 ab = pb - pa, bc = pc - pb;
        float cross = std::abs(ab.x * bc.y - ab.y * bc.x);
        float chord = glm::length(pc - pa);
        float kappa = chord > 1 ? 2 * cross / (glm::length(ab) * glm::length(bc) * chord) : 0;
        if (kappa > 1e-4f) cap(std::sqrt(kLateralGrip / kappa), b.along);
        // Over a crest the road falls away faster than the car: keep it on its wheels.
        float up1 = (b.centre.y - a.centre.y) / std::max(glm::length(ab), 0.1f);
        float up2 = (c.centre.y - b.centre.y) / std::max(glm::length(bc), 0.1f);
        float bend = std::atan(up1) - std::atan(up2);
        if (bend > glm::radians(4.0f)) {
            // A sharp crest throws the car: keep the hop short (about 15 units on the flat).
            float radius = (glm::length(ab) + glm::length(bc)) * 0.5f / bend;
            float hop = std::sqrt(15 * kG / std::max(std::sin(2 * bend), 0.05f));
            cap(std::max(std::min(std::sqrt(2.5f * kG * radius), hop), 8.0f), b.along);
        }
    }
    // No room to pass what is ahead: stay behind it until there is.
    if (blockedAt >= 0) cap(0, blockedAt - kFollowGap);
    // Cruising: fast enough for the clock, slow enough that a steering key is a correction.
    // A narrow road leaves less room for a key's correction: slower; a wide one (a race track)
    // leaves room to keep up with the field.
    float narrowest = kWideRoad;
    for (const Row& r : rows)
        if (r.along < 60) narrowest = std::min(narrowest, 2 * r.halfWidth);
    float cruise = std::min(narrowest >= kWideRoad ? kWideCruise : kCruise, narrowest * 1.6f);
    if (loop.foot >= 0) {
        // Into a loop: fast enough at its foot to hold to the road over the top, and no slower on
        // the way (there is nothing to brake for up the wall).
        float need = std::sqrt(kLoopSpeedPerHeight * kG * loop.height);
        cruise = std::max(cruise, need);
        loopSpeed_ = need;
    } else if (gap.lip >= 0) {
        if (gap.found) {
            // Leave fast enough to clear the gap with room, and not so fast as to overfly the road.
            float length = gap.landing - gap.lip;
            float angle = glm::radians(std::clamp(gap.lipAngle, -20.0f, 35.0f));
            float need = SpeedToReach(length + 6, angle, gap.drop);
            jumpSpeed_ = need * 1.05f + 0.5f;
            cap(jumpSpeed_, gap.lip);
            cruise = std::max(cruise, need * 1.05f + 0.5f);
        } else {
            cap(0, gap.lip - 5);  // the road ends: stop before it
        }
    } else if (rows.empty()) {
        plan = std::min(plan, 8.0f);  // nothing to drive on in sight: creep
    } else if (rows.back().along < 45) {
        cap(0, rows.back().along - 3);  // the road runs out close ahead (or is lost): slow down
    }
    return std::min(plan, cruise);
}

// ---- Steering with keys ---------------------------------------------------------------------

float RoadEyesDriver::SteerFor(const glm::vec3& pos, const glm::vec3& fwd, float v) const {
    if (rows.empty() || !vehicle_) return 0;
    // Farther ahead the faster; nearer while passing something, to get into the lane in time.
    float reach = laneOffset != 0 ? std::clamp(4 + 0.35f * v, 7.0f, 20.0f) : std::clamp(6 + 0.45f * v, 8.0f, 28.0f);
    // Lining up for a jump: aim across the gap at the road beyond, so the car leaves pointing at it.
    if (gap.found && gap.lip < std::max(25.0f, v * 1.5f) && laneOffset == 0) reach = std::max(reach, gap.landing + 8);
    const Row* aim = &rows.back();
    for (const Row& r : rows)
        if (r.road && r.along >= reach) {
            aim = &r;
            break;
        }
    glm::vec3 target = aim->centre + RightOf(aim->dir) * std::clamp(laneOffset, -aim->halfWidth, aim->halfWidth);
    glm::vec3 to = target - pos;
    glm::vec3 flat(to.x, 0, to.z);
    float ld = std::max(glm::length(flat), 1.0f);
    float alpha = SignedAngle(fwd, Flat(flat));
    float wheel = glm::degrees(std::atan(2 * std::sin(alpha) * wheelBase_ / ld));
    // Far aims alone let a fast car sit a few units off its line: beyond a metre off, on road that
    // runs straight, lean back towards it.
    if (rows.size() > 2 && rows[2].along - rows[0].along < 2 * kRowSpacing + 0.1f &&
        std::abs(SignedAngle(rows[0].dir, aim->dir)) < glm::radians(3.0f)) {
        float off = glm::dot(pos - rows[0].centre, RightOf(rows[0].dir)) -
            std::clamp(laneOffset, -rows[0].halfWidth, rows[0].halfWidth);
        float beyond = std::max(0.0f, std::abs(off) - 1.0f) * (off > 0 ? 1.0f : -1.0f);
        wheel += glm::degrees(std::atan(-0.6f * beyond / (v + 3)));
    }
    return std::clamp(wheel / std::max(vehicle_->SteerLimit(), 1.0f), -1.0f, 1.0f);
}

// Where the steering will be once what is decided now takes effect: the keys already on their
// way play out first.
float RoadEyesDriver::PredictSteer(float steer, float speedKmh, double now) const {
    (void)speedKmh;
    auto run = [&](float s, const Keys& k, double seconds) {
        float target = k.left == k.right ? 0.0f : (k.right ? 1.0f : -1.0f);
        bool turning = target != 0 && target * s >= 0;
        float rate = (turning ? turnRate_ : returnRate_) * static_cast<float>(std::max(0.0, seconds));
        return s + std::clamp(target - s, -rate, rate);
    };
    double t = now;
    Keys held = pressed;
    for (const Pending& p : pending_) {
        double due = p.at + kReactionSeconds;
        steer = run(steer, held, due - t);
        t = std::max(t, due);
        held = p.keys;
    }
    return run(steer, held, now + kReactionSeconds - t);
}

void RoadEyesDriver::Learn(float steer, float dt) {
    // The car's steering follows the keys at its own pace (slower at speed): watch it.
    float change = std::abs(steer - lastSteer_);
    bool same = pressed == lastApplied_;
    steadyFrames_ = same ? steadyFrames_ + 1 : 0;
    if (dt > 0 && steadyFrames_ >= 2 && change > 1e-4f && std::abs(steer) < 0.97f) {
        float target = pressed.left == pressed.right ? 0.0f : (pressed.right ? 1.0f : -1.0f);
        bool turning = target != 0 && target * lastSteer_ >= 0;
        float rate = change / dt;
        if (std::abs(target - lastSteer_) > rate * dt * 1.01f) {  // not just arriving
            float& learned = turning ? turnRate_ : returnRate_;
            learned += (rate - learned) * 0.2f;
        }
    }
    lastSteer_ = steer;
    lastApplied_ = pressed;
}

// Past what stands on the road: the free stretches across it (beside it, or between two things,
// such as two cars side by side) wide enough for the car; of those the one it reaches with the
// least steering. With none it follows behind.
void RoadEyesDriver::ChooseLane(const glm::vec3& pos, float v) {
    const float before = passing_ ? laneOffset : 1e9f;
    laneOffset = 0;
    blockedAt = -1;
    passing_ = false;
    if (rows.empty()) return;
    struct Spot {
        float off, along;
    };
    std::vector<Spot> spots;
    const Row* nearest = nullptr;
    for (const Seen& s : obstacles) {
        for (const Row& r : rows) {
            float d = glm::distance(glm::vec2(r.centre.x, r.centre.z), glm::vec2(s.point.x, s.point.z));
            if (d > kRowSpacing * 0.8f + r.halfWidth) continue;
            glm::vec3 rel = s.point - r.centre;
            float ahead = glm::dot(glm::vec3(rel.x, 0, rel.z), r.dir);
            if (std::abs(ahead) > kRowSpacing * 0.75f) continue;
            float off = glm::dot(rel, RightOf(r.dir));
            if (std::abs(off) > r.halfWidth + 0.5f || std::abs(rel.y) > 3) continue;
            if (r.along > 40) continue;
            if (!nearest || r.along < nearest->along) nearest = &r;
            spots.push_back({off, r.along});
            break;
        }
    }
    if (!nearest) return;
    const float half = nearest->halfWidth;
    const float own = glm::dot(pos - rows.front().centre, RightOf(rows.front().dir));
    // What the rays met, in blocks across the road: hits closer than the rays' spacing are one thing,
    // and a thing may reach a little past its outermost hit.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.off < b.off; });
    constexpr float kReachPast = 0.4f;
    std::vector<glm::vec2> blocks;
    std::vector<float> nearAlong;  // of each block, its nearest point
    for (const Spot& s : spots) {
        if (!blocks.empty() && s.off - blocks.back().y <= 1.0f) {
            blocks.back().y = s.off;
            nearAlong.back() = std::min(nearAlong.back(), s.along);
        } else {
            blocks.push_back({s.off, s.off});
            nearAlong.push_back(s.along);
        }
    }
    // A stretch across a block close ahead cannot be reached in time: steering over would meet it.
    const float tooClose = 4 + 1.2f * v;
    auto reachable = [&](float lo, float hi) {
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            if (nearAlong[k] > tooClose) continue;
            const float b0 = blocks[k].x - kReachPast - kCarHalfWidth, b1 = blocks[k].y + kReachPast + kCarHalfWidth;
            if ((own < b0 && hi > b1) || (own > b1 && lo < b0)) return false;
        }
        return true;
    };
    float bestMove = 1e9f, bestRoom = 0;
    bool found = false;
    float from = -half;
    for (std::size_t i = 0; i <= blocks.size(); ++i) {
        float to = i < blocks.size() ? blocks[i].x - kReachPast : half;
        float lo = from + kCarHalfWidth, hi = to - kCarHalfWidth;
        if (hi >= lo && reachable(lo, hi)) {
            // Well inside the stretch, not on its edge, yet no farther over than it must.
            float margin = std::min((hi - lo) * 0.5f, 0.8f);
            float at = std::clamp(own, lo + margin, hi - margin);
            // Once a side is chosen it stays chosen while it is open: switching late is what hits.
            float move = std::abs(at - own) - (before >= lo - 0.5f && before <= hi + 0.5f ? 3.0f : 0.0f);
            float room = hi - lo;
            if (move < bestMove - 0.5f || (move < bestMove + 0.5f && room > bestRoom)) {
                bestMove = move;
                bestRoom = room;
                laneOffset = at;
                found = true;
                passing_ = true;
            }
        }
        if (i < blocks.size()) from = blocks[i].y + kReachPast;
    }
    if (!found) {
        laneOffset = std::clamp(own, -half + kCarHalfWidth, half - kCarHalfWidth);
        blockedAt = nearest->along;
    }
}

RoadEyesDriver::Keys RoadEyesDriver::Decide(const glm::vec3& pos, const glm::vec3& fwd, float v, float dt, double now) {
    Keys k;
    VehicleController& vc = *vehicle_;
    ChooseLane(pos, v);
    // The keys turn the wheels only as far as the speed allows them; the driver thinks in how far
    // its keys have taken the wheel of that (what it feels), so the aim is put in the same terms.
    float share = std::max(vc.DigitalSteerShareAt(vc.speed()), 0.05f);
    float wheel = SteerFor(pos, fwd, v);  // share of the full lock
    float want = std::clamp(wheel / share, -1.0f, 1.0f);
    wantSteer = want;
    float steer = KeyShare(vc);
    float coming = PredictSteer(steer, vc.speed(), now);
    constexpr float kSlack = 0.06f;
    if (want > coming + kSlack)
        k.right = true;
    else if (want < coming - kSlack)
        k.left = true;
    else if (std::abs(want) > 0.02f && std::abs(want) > std::abs(coming))
        (want > 0 ? k.right : k.left) = true;

    float plan = PlanSpeed(v);
    targetSpeed = std::min(plan, 400.0f) * 3.6f;
    // Hard braking with the wheels turned spins this kind of car: lift off instead, and brake only
    // when well over, or straight, and never while the tail is out.
    float slip = 0;
    if (body_ && glm::length(body_->velocity()) > 3)
        slip = std::abs(glm::degrees(SignedAngle(fwd, Flat(body_->velocity()))));
    if (v < plan - 0.3f)
        k.throttle = true;
    else if (v > plan + 1.2f && slip < 5)
        k.brake = true;

    // Nitro pulls hard towards its own top speed, far above a comfortable one: only for a jump.
    // A jump that asks for more than the engine gives in the room left: burn nitro towards it,
    // letting go early, since nitro keeps pulling for a reaction time after the key is released.
    if (useNitro && gap.found && gap.lip < 120 && std::abs(wheel) < 0.1f && k.throttle) {
        // Never with a bend or a crest to slow for before the lip.
        if (jumpSpeed_ > 24 && v < jumpSpeed_ - 9 && slowBeforeLip_ >= jumpSpeed_) k.nitro = true;
    }
    // So for a loop that asks for more than the run-in gives: more speed only holds the car
    // firmer to its wall.
    if (useNitro && loopSpeed_ > 0 && loop.foot < 120 && std::abs(wheel) < 0.1f && k.throttle && v < loopSpeed_ - 3)
        k.nitro = true;

    // Stuck against something: back up with the wheels the other way, then go on.
    if (reverseFor_ > 0) {
        reverseFor_ -= dt;
        Keys back;
        back.brake = true;  // held at a standstill, the brake drives backward
        if (want > 0.2f)
            back.left = true;
        else if (want < -0.2f)
            back.right = true;
        return back;
    }
    stuckFor_ = v < 1 && k.throttle ? stuckFor_ + dt : 0;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        reverseFor_ = kReverseSeconds;
    }
    return k;
}

float RoadEyesDriver::KeyShare(const VehicleController& vc) {
    return std::clamp(vc.steerInput / std::max(vc.DigitalSteerShareAt(vc.speed()), 0.05f), -1.0f, 1.0f);
}

// ---- The reaction delay ---------------------------------------------------------------------

void RoadEyesDriver::Update() {
    if (!vehicle_) return;
    VehicleController& vc = *vehicle_;
    double now = Time::time();
    float dt = static_cast<float>(Time::deltaTime());
    Learn(KeyShare(vc), dt);
    if (dt <= 0) return;  // paused: nothing moves, nothing to see anew

    glm::vec3 pos = transform().position();
    glm::vec3 fwd = Flat(transform().forward());
    float v = vc.speed() / 3.6f;
    Keys want;
    if (GameManager::Instance().isFinished || !vc.canControl) {
        stuckFor_ = reverseFor_ = 0;
    } else if (looping || (vc.isGrounded() && loop.foot >= 0 && loop.foot < 4 + v * 0.5f)) {
        // Round a loop a person holds the throttle and the wheel straight: the road winds the car
        // through, and nothing the down rays see in there is the way on.
        if (!looping) {
            tilted_ = false;
            loopFor_ = 0;
        }
        looping = true;
        stuckFor_ = 0;
        loopFor_ += dt;
        float up = transform().up().y;
        if (up < 0.5f) tilted_ = true;
        // Out once it runs level again, even leaning (a car often leaves a loop rolled to a side,
        // and that is when the wheel is wanted).
        bool level = std::abs(transform().forward().y) < 0.2f && up > 0.6f;
        if ((tilted_ && level && vc.isGrounded()) || loopFor_ > kLoopSeconds) {
            looping = false;
            loop = LoopSight{};
        }
        want.throttle = true;
    } else if (!vc.isGrounded()) {
        stuckFor_ = 0;  // in the air: hands off, so it lands the way it flies
    } else {
        // Seeing every other frame is plenty at the speeds of a car, and halves the rays.
        if ((frame_++ & 1) == 0 || rows.empty()) {
            See(pos, fwd);
            SeeObstacles(pos, fwd, now);
        }
        want = Decide(pos, fwd, v, dt, now);
    }
    decided = want;
    if (now > lastDecision_) {
        pending_.push_back({now, want});
        lastDecision_ = now;
    }
    Keys due = pressed;
    while (!pending_.empty() && pending_.front().at + kReactionSeconds <= now + 1e-9) {
        due = pending_.front().keys;
        pending_.pop_front();
    }
    Press(due);
}

}  // namespace vorn
