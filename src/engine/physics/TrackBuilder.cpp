/*
 * Lays a track piece by piece from a cursor, a point on the road's top surface, and a heading in
 * degrees. Road calls build a collider from the cursor, append to the centre line in line_ and
 * move the cursor to their far end, so the order of calls is the order of the road. Triggers,
 * blocks, walls and ground are placed without moving the cursor. Where art is drawn, Dress turns
 * centre points and normals into samples for TrackArt, with a running distance carried from piece
 * to piece.
 */
#include "engine/physics/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace vorn {

namespace {
// Turns +z to the same direction that Dir gives for that heading, so boxes have their length along
// local z.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Heading 0 is +z and 90 is +x, so adding 90 to a heading gives the right-hand side. Headings are
// never wrapped; sine and cosine accept any angle.
glm::vec3 Dir(float headingDegrees) {
    float h = glm::radians(headingDegrees);
    return {std::sin(h), 0, std::cos(h)};
}
}  // namespace

TrackBuilder::TrackBuilder(const std::string& name, Transform* parent, int layer)
    : root_(&GameObject::Create(name, parent)), layer_(layer) {
    root_->layer = layer;
}

glm::vec3 TrackBuilder::forward() const { return Dir(heading_); }
glm::vec3 TrackBuilder::right() const { return Dir(heading_ + 90); }

// Jumps without laying road: neither the centre line nor the art distance changes until the next
// piece.
TrackBuilder& TrackBuilder::At(const glm::vec3& position, float headingDegrees) {
    cursor_ = position;
    heading_ = headingDegrees;
    return *this;
}

void TrackBuilder::Line(const glm::vec3& from, const glm::vec3& to) {
    // A piece normally starts where the last one ended, and that shared point is stored once. The
    // comparison is exact, so any other start, as after a gap, is added as a new point.
    if (line_.empty() || line_.back() != from) line_.push_back(from);
    constexpr float kSpacing = 5;
    // Rounding up keeps the steps at 5 or less: a line of 12 gets three steps of 4. At least one
    // step is taken, so the end is always stored.
    int n = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / kSpacing)));
    for (int i = 1; i <= n; ++i) line_.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
}

// Needs one normal per point, and the piece's transform already set, because TrackArt::Road
// converts the samples into the piece's space.
void TrackBuilder::Dress(GameObject& piece, const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals) {
    if (!withArt || points.size() < 2) return;
    // Copied on each call, so a thickness changed between pieces applies from the next one drawn.
    art.road.thickness = thickness;
    std::vector<TrackSample> samples;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The distance runs on from the previous piece instead of starting at zero, so a pattern
        // measured along the road can continue across the joint.
        if (i > 0) artDistance_ += glm::distance(points[i - 1], points[i]);
        TrackSample s;
        s.position = points[i];
        // Each point looks ahead to the next one; the last has none and looks back. Coinciding
        // points give no direction and fall back to +z, since normalizing a zero vector gives NaN.
        glm::vec3 f = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        s.forward = glm::length(f) > 1e-6f ? glm::normalize(f) : glm::vec3(0, 0, 1);
        s.up = normals[i];
        s.width = width;
        s.distance = artDistance_;
        samples.push_back(s);
    }
    art.Road(piece, samples);
}

// The counter is shared by all kinds, which keeps the generated names distinct, as in Straight_0
// then Ramp_1. The road tag is a default that blocks, walls and triggers overwrite.
GameObject& TrackBuilder::Piece(const std::string& kind) {
    GameObject& o = GameObject::Create(kind + "_" + std::to_string(count_++), &root_->transform());
    o.layer = layer_;
    o.tag = roadTag;
    return o;
}

GameObject& TrackBuilder::Straight(float length) {
    GameObject& o = Piece("Straight");
    glm::vec3 f = forward();
    // The cursor is on the surface but a box is placed by its centre, hence half the length
    // forward and half the thickness down. From the origin at heading 0, with length 10 and
    // thickness 1, the centre is (0, -0.5, 5).
    o.transform().SetPositionAndRotation(cursor_ + f * (length * 0.5f) - glm::vec3(0, thickness * 0.5f, 0), Yaw(heading_));
    o.AddComponent<BoxCollider>()->size = {width, thickness, length};
    if (withArt) {
        std::vector<glm::vec3> points, normals;
        int n = std::max(1, static_cast<int>(std::ceil(length / 2)));
        for (int i = 0; i <= n; ++i) {
            points.push_back(cursor_ + f * (length * static_cast<float>(i) / static_cast<float>(n)));
            normals.emplace_back(0, 1, 0);
        }
        Dress(o, points, normals);
    }
    Line(cursor_, cursor_ + f * length);
    cursor_ += f * length;
    return o;
}

// The length is measured along the ground, so the box must be longer: length 4 and rise 3 give a
// slope of 5. A negative rise goes down. The heading stays level, so the next piece does not
// continue the slope.
GameObject& TrackBuilder::Ramp(float length, float rise) {
    GameObject& o = Piece("Ramp");
    glm::vec3 f = forward();
    glm::vec3 start = cursor_, end = cursor_ + f * length + glm::vec3(0, rise, 0);
    float slope = std::sqrt(length * length + rise * rise);
    // Pitched about the right axis: nose up for a rise.
    glm::quat rot = Yaw(heading_) * glm::angleAxis(-std::atan2(rise, length), glm::vec3(1, 0, 0));
    // The box is sunk along this tilted normal, not straight down, so that its top face passes
    // exactly through start and end.
    glm::vec3 normal = rot * glm::vec3(0, 1, 0);
    o.transform().SetPositionAndRotation((start + end) * 0.5f - normal * (thickness * 0.5f), rot);
    o.AddComponent<BoxCollider>()->size = {width, thickness, slope};
    if (withArt) {
        std::vector<glm::vec3> points, normals;
        int n = std::max(1, static_cast<int>(std::ceil(slope / 2)));
        for (int i = 0; i <= n; ++i) {
            points.push_back(start + (end - start) * (static_cast<float>(i) / static_cast<float>(n)));
            normals.push_back(normal);
        }
        Dress(o, points, normals);
    }
    Line(start, end);
    cursor_ = end;
    return o;
}

// A positive drop lowers the cursor. Nothing is added to the centre line here, and the art
// distance grows by the level length only.
TrackBuilder& TrackBuilder::Gap(float length, float drop) {
    cursor_ += forward() * length - glm::vec3(0, drop, 0);
    artDistance_ += length;
    return *this;
}

// A positive angle turns right, a negative one left. Unlike the boxes, the piece's transform is
// left alone and the shape lies in the mesh vertices.
GameObject& TrackBuilder::Turn(float radius, float angleDegrees, int segments) {
    GameObject& o = Piece("Turn");
    // Keeps the inner edge at least 0.1 from the centre of the bend, as a smaller radius would
    // fold the road over itself: width 8 and radius 2 give 4.1.
    float r = std::max(radius, width * 0.5f + 0.1f);
    // Without a given count, a segment covers at most 7.5 degrees: 90 degrees makes 12.
    int n = segments > 0 ? segments : std::max(2, static_cast<int>(std::ceil(std::abs(angleDegrees) / 7.5f)));
    float sign = angleDegrees >= 0 ? 1.0f : -1.0f;
    // The centre of the bend lies to the side the road turns to.
    glm::vec3 centre = cursor_ + Dir(heading_ + 90 * sign) * r;
    auto mesh = std::make_shared<TriangleMesh>();
    // From the origin at heading 0, a right turn of 90 degrees with radius 10 has its centre at
    // (10, 0, 0) and ends at (10, 0, 10). The lambda reads heading_ itself, so heading_ must not
    // change until the last use.
    auto edge = [&](float a, float off) {
        // Point at arc angle a (degrees turned so far) at offset `off` from the centre line (+ right).
        float h = heading_ + a * sign;
        glm::vec3 onLine = centre - Dir(heading_ + 90 * sign + a * sign) * r;
        return onLine + Dir(h + 90) * off;
    };
    float half = width * 0.5f;
    for (int i = 0; i < n; ++i) {
        float a0 = std::abs(angleDegrees) * static_cast<float>(i) / static_cast<float>(n);
        float a1 = std::abs(angleDegrees) * static_cast<float>(i + 1) / static_cast<float>(n);
        glm::vec3 l0 = edge(a0, -half), l1 = edge(a1, -half), r0 = edge(a0, half), r1 = edge(a1, half);
        mesh->AddQuad(l0, l1, r1, r0);  // faces up
        glm::vec3 down(0, -thickness, 0);
        mesh->AddQuad(l0 + down, r0 + down, r1 + down, l1 + down);  // underside
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    if (withArt) {
        // Finer than the collider, so the curb blocks keep their length round the bend.
        float arc = glm::radians(std::abs(angleDegrees)) * r;
        // A quarter turn of radius 20 is about 31.4 long and gets 16 art steps against 12 collider
        // segments. It never goes coarser than the collider.
        int k = std::max(n, static_cast<int>(std::ceil(arc / 2)));
        std::vector<glm::vec3> points, normals;
        for (int i = 0; i <= k; ++i) {
            points.push_back(edge(std::abs(angleDegrees) * static_cast<float>(i) / static_cast<float>(k), 0));
            normals.emplace_back(0, 1, 0);
        }
        Dress(o, points, normals);
    }
    for (int i = 1; i <= n; ++i) Line(edge(std::abs(angleDegrees) * static_cast<float>(i - 1) / static_cast<float>(n), 0),
                                      edge(std::abs(angleDegrees) * static_cast<float>(i) / static_cast<float>(n), 0));
    // Must come before the heading changes, because edge measures its angles from the heading at
    // the start of the bend.
    cursor_ = edge(std::abs(angleDegrees), 0);
    heading_ += angleDegrees;
    return o;
}

// The turn rules are those of Turn, with the rise spread evenly over the angle and a bank that
// fades in and out. A negative bank leans out of the bend.
GameObject& TrackBuilder::Curve(float radius, float angleDegrees, float rise, float bankDegrees, int segments) {
    GameObject& o = Piece("Curve");
    float r = std::max(radius, width * 0.5f + 0.1f);
    float total = std::abs(angleDegrees);
    int n = segments > 0 ? segments : std::max(2, static_cast<int>(std::ceil(total / 5.0f)));
    float sign = angleDegrees >= 0 ? 1.0f : -1.0f;
    glm::vec3 centre = cursor_ + Dir(heading_ + 90 * sign) * r;
    glm::vec3 start = cursor_;
    // The bank grows over the first fifth of the bend and fades over the last, so both ends are
    // level and meet flat pieces without a step. With 20 degrees of bank on a 90 degree curve,
    // angle 9 gives t 0.1, ease 0.5 and a bank of 10; the full 20 is reached at angle 18.
    auto bankAt = [&](float a) {
        float t = total > 0 ? a / total : 0;
        float ease = std::clamp(std::min(t, 1 - t) / 0.2f, 0.0f, 1.0f);
        return glm::radians(bankDegrees) * ease * ease * (3 - 2 * ease);
    };
    // Point at arc angle a at offset `off` from the centre line (+ right), and the road's up there.
    auto edge = [&](float a, float off, glm::vec3* up = nullptr) {
        glm::vec3 onLine = centre - Dir(heading_ + 90 * sign + a * sign) * r;
        // A zero angle would divide by zero here and in bankAt, so both test for it.
        onLine.y = start.y + (total > 0 ? rise * a / total : 0);
        glm::vec3 side = Dir(heading_ + a * sign + 90);
        float b = bankAt(a);
        // Leaning into the bend lifts the edge away from the centre.
        glm::vec3 lift(0, -sign * std::sin(b), 0);
        glm::vec3 across = side * std::cos(b) + lift;
        // Forward crossed with right gives up: +z and +x give +y. The climb along the road is left
        // out, so this normal shows the bank only.
        if (up) *up = glm::normalize(glm::cross(Dir(heading_ + a * sign), across));
        return onLine + across * off;
    };
    float half = width * 0.5f;
    auto mesh = std::make_shared<TriangleMesh>();
    for (int i = 0; i < n; ++i) {
        float a0 = total * static_cast<float>(i) / static_cast<float>(n);
        float a1 = total * static_cast<float>(i + 1) / static_cast<float>(n);
        glm::vec3 u0, u1;
        glm::vec3 l0 = edge(a0, -half, &u0), l1 = edge(a1, -half, &u1), r0 = edge(a0, half), r1 = edge(a1, half);
        mesh->AddQuad(l0, l1, r1, r0);  // faces up
        // The underside is offset along each end's own normal, so the slab keeps its thickness
        // when banked. Both quads at a joint use the same end values, so neighbouring segments
        // meet without a crack.
        glm::vec3 d0 = -u0 * thickness, d1 = -u1 * thickness;
        mesh->AddQuad(l0 + d0, r0 + d0, r1 + d1, l1 + d1);  // underside
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    for (int i = 1; i <= n; ++i)
        Line(edge(total * static_cast<float>(i - 1) / static_cast<float>(n), 0), edge(total * static_cast<float>(i) / static_cast<float>(n), 0));
    cursor_ = edge(total, 0);
    // Last, since edge still reads the old heading for the centre line and the new cursor above.
    heading_ += angleDegrees;
    return o;
}

// Rolls the road about its straight centre line and back again, leaving the heading and the height
// unchanged.
GameObject& TrackBuilder::Twist(float length, float rollDegrees, int segments) {
    GameObject& o = Piece("Twist");
    int n = segments > 0 ? segments : std::max(4, static_cast<int>(std::ceil(length / 2.5f)));
    glm::vec3 f = forward(), side = right(), start = cursor_;
    auto edge = [&](float t, float off, glm::vec3* up = nullptr) {
        // Half a sine wave: level at both ends and fully rolled in the middle. A roll of 30
        // degrees is 15 at one sixth of the length and 30 at half.
        float roll = glm::radians(rollDegrees) * std::sin(glm::pi<float>() * t);
        // Positive roll: the right side goes down.
        glm::vec3 across = side * std::cos(roll) - glm::vec3(0, std::sin(roll), 0);
        if (up) *up = glm::normalize(glm::cross(f, across));
        return start + f * (length * t) + across * off;
    };
    float half = width * 0.5f;
    auto mesh = std::make_shared<TriangleMesh>();
    for (int i = 0; i < n; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(n), t1 = static_cast<float>(i + 1) / static_cast<float>(n);
        glm::vec3 u0, u1;
        glm::vec3 l0 = edge(t0, -half, &u0), l1 = edge(t1, -half, &u1), r0 = edge(t0, half), r1 = edge(t1, half);
        mesh->AddQuad(l0, l1, r1, r0);
        glm::vec3 d0 = -u0 * thickness, d1 = -u1 * thickness;
        mesh->AddQuad(l0 + d0, r0 + d0, r1 + d1, l1 + d1);
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    // At offset zero the roll has no effect, so one straight line describes the centre.
    Line(start, start + f * length);
    cursor_ = start + f * length;
    return o;
}

GameObject& TrackBuilder::Loop(float radius, float lateralShift, float drop, int segments) {
    GameObject& o = Piece("Loop");
    float r = std::max(radius, 2.0f);
    // Fewer than 24 segments are raised to 24.
    int n = std::max(24, segments);
    // A teardrop: the curvature grows evenly from nothing at the bottom to 1/radius at the top
    // and back, so that the pull on a car stays moderate while it is fast near the bottom.
    float kMax = 1 / r;
    // Curvature rising and falling evenly averages half of kMax, so a full turn of 2 pi needs a
    // length of 4 pi times the radius: about 62.8 for radius 5.
    float length = 4 * glm::pi<float>() / kMax;
    float ease = length * 0.5f;
    auto curvature = [&](float s) { return kMax * std::clamp(std::min(s / ease, (length - s) / ease), 0.0f, 1.0f); };
    // The road winds sideways at a constant angle to the bend (a helix on the loop's cylinder):
    // a car driving straight ahead follows it, so the bend's own plane turns by that angle.
    float beta = std::atan2(lateralShift, length);
    // Both axes are turned back by beta so that the forward and sideways motion add up to the
    // original heading at entry and exit. With radius 10 and a shift of 12, beta is about 5.5
    // degrees.
    glm::vec3 f = Dir(heading_ - glm::degrees(beta)), side = Dir(heading_ + 90 - glm::degrees(beta)), up(0, 1, 0);
    constexpr int kSub = 16;
    // Each segment is integrated in 16 smaller steps, so the shape is more exact than the number
    // of collider quads alone would make it.
    float ds = length / static_cast<float>(n * kSub);
    std::vector<glm::vec3> centre;
    std::vector<glm::vec3> normal;
    float pitch = 0, along = 0, height = 0, s = 0;
    centre.push_back(cursor_);
    normal.push_back(up);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < kSub; ++k) {
            // Curvature and pitch are taken at the middle of the step, which follows the changing
            // bend much more closely than values from its start. Position must be advanced before
            // pitch, since mid is built from the pitch at the start of the step.
            float kappa = curvature(s + ds * 0.5f);
            float mid = pitch + kappa * ds * 0.5f;
            along += std::cos(mid) * ds;
            height += std::sin(mid) * ds;
            pitch += kappa * ds;
            s += ds;
        }
        // Drop and sideways shift are spread by distance travelled, so they build up steadily over
        // the whole loop.
        centre.push_back(cursor_ + f * along + up * (height - drop * s / length) + side * (lateralShift * s / length));
        // Points to the inside of the loop: up at the bottom, straight back at a quarter turn,
        // down at the top.
        normal.push_back(up * std::cos(pitch) - f * std::sin(pitch));
    }
    auto mesh = std::make_shared<TriangleMesh>();
    float half = width * 0.5f;
    for (int i = 0; i < n; ++i) {
        auto a = static_cast<std::size_t>(i);
        glm::vec3 p0 = centre[a], p1 = centre[a + 1];
        mesh->AddQuad(p0 - side * half, p1 - side * half, p1 + side * half, p0 + side * half);  // faces the centre
        glm::vec3 d0 = -normal[a] * thickness, d1 = -normal[a + 1] * thickness;
        mesh->AddQuad(p0 - side * half + d0, p0 + side * half + d0, p1 + side * half + d1, p1 - side * half + d1);  // outside
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    // No test of withArt is needed here: Dress makes it, and these points were needed for the
    // collider anyway.
    Dress(o, centre, normal);
    for (std::size_t i = 1; i < centre.size(); ++i) Line(centre[i - 1], centre[i]);
    cursor_ = centre.back();
    // Summing small steps leaves a little height error at the end; setting the height from the
    // start and the drop keeps it from adding up over later pieces.
    cursor_.y = centre.front().y - drop;
    return o;
}

// Stands on the road at the cursor, facing along it: a size 4 high is centred 2 above the surface.
GameObject& TrackBuilder::Trigger(const glm::vec3& size, const std::string& tag, const std::string& name) {
    return TriggerBox(cursor_ + glm::vec3(0, size.y * 0.5f, 0), size, tag, name, heading_);
}

// The given centre is on the top surface, so the box is sunk by half its thickness.
GameObject& TrackBuilder::Ground(const glm::vec3& center, const glm::vec2& size) {
    GameObject& o = Piece("Ground");
    o.transform().SetPosition(center - glm::vec3(0, thickness * 0.5f, 0));
    o.AddComponent<BoxCollider>()->size = {size.x, thickness, size.y};
    if (withArt) art.Ground(o, {size.x, thickness, size.y});
    return o;
}

// Here the centre is the middle of the box itself, so a block resting on the road needs half its
// height added by the caller. The tag also picks the material.
GameObject& TrackBuilder::Block(const glm::vec3& center, const glm::vec3& size, float headingDegrees, const std::string& tag) {
    GameObject& o = Piece("Block");
    o.tag = tag;
    o.transform().SetPositionAndRotation(center, Yaw(headingDegrees));
    o.AddComponent<BoxCollider>()->size = size;
    if (withArt) art.Block(o, size, tag);
    return o;
}

// Both points are at the foot of the wall. Only the level distance counts for its length, and a
// height difference is averaged into the middle, so the wall stays upright and level.
GameObject& TrackBuilder::Wall(const glm::vec3& from, const glm::vec3& to, float height, float wallThickness,
                               const std::string& tag) {
    GameObject& o = Piece("Wall");
    o.tag = tag;
    glm::vec3 d = to - from;
    d.y = 0;
    float len = glm::length(d);
    // The box is long in z, so the heading turns z along the wall: from (0, 0, 0) to (10, 0, 0)
    // gives 90. Equal points have no direction and use 0, and the length is held at 0.01 to avoid
    // a flat box.
    float heading = len > 0 ? glm::degrees(std::atan2(d.x, d.z)) : 0;
    glm::vec3 mid = (from + to) * 0.5f;
    o.transform().SetPositionAndRotation(mid + glm::vec3(0, height * 0.5f, 0), Yaw(heading));
    o.AddComponent<BoxCollider>()->size = {wallThickness, height, std::max(len, 0.01f)};
    if (withArt) art.Wall(o, {wallThickness, height, std::max(len, 0.01f)});
    return o;
}

GameObject& TrackBuilder::TriggerBox(const glm::vec3& center, const glm::vec3& size, const std::string& tag,
                                     const std::string& name, float headingDegrees) {
    GameObject& o = Piece(name.empty() ? tag : name);
    // Piece has added a number to the name; a name given by the caller is restored exactly, while
    // an unnamed trigger keeps its tag and number.
    if (!name.empty()) o.name = name;
    o.tag = tag;
    o.transform().SetPositionAndRotation(center, Yaw(headingDegrees));
    auto* c = o.AddComponent<BoxCollider>();
    c->size = size;
    // Marks the box as a trigger zone instead of a solid obstacle. The tag set above also decides
    // what TrackArt::Zone draws for it.
    c->isTrigger = true;
    if (withArt) art.Zone(o, size, tag);
    return o;
}

}  // namespace vorn
