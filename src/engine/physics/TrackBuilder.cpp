/*
 * Lays road as collider objects under one root object while a cursor, a position plus a heading,
 * moves from piece to piece. A road piece works out its surface from the cursor, gives a child
 * object a box or mesh collider, passes the surface to Dress for its look, records its centre line
 * through Line and leaves the cursor at its end, so the order of calls shapes the road. Width,
 * thickness, tag and art settings are read as a piece is laid, so a change affects later pieces
 * only. Grounds, blocks, walls and trigger zones share the Piece helper but leave the cursor and
 * centre line alone.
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
// Turns +z onto Dir of the same angle, so a box with its length on local z points along the
// heading and has its width, on local x, across the road.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Heading 0 gives (0, 0, 1) and 90 gives (1, 0, 0). Adding 90 to a heading therefore gives its
// right-hand side, which the pieces use for road edges and bend centres.
glm::vec3 Dir(float headingDegrees) {
    float h = glm::radians(headingDegrees);
    return {std::sin(h), 0, std::cos(h)};
}
}  // namespace

// The root is held by plain pointer, so the builder can be used only while that object exists. The
// layer is kept because Piece sets it on each child as well.
TrackBuilder::TrackBuilder(const std::string& name, Transform* parent, int layer)
    : root_(&GameObject::Create(name, parent)), layer_(layer) {
    root_->layer = layer;
}

glm::vec3 TrackBuilder::forward() const { return Dir(heading_); }
glm::vec3 TrackBuilder::right() const { return Dir(heading_ + 90); }

// No road is laid by the move. The next road piece starts a new run in the centre line, since Line
// stores a start point that differs from the last one. The curb distance carries on unchanged.
TrackBuilder& TrackBuilder::At(const glm::vec3& position, float headingDegrees) {
    cursor_ = position;
    heading_ = headingDegrees;
    return *this;
}

// Joined pieces share an end point, so the start is stored only if it is not already the last
// point. The comparison is exact: a start that differs even slightly is kept as a point of its
// own.
void TrackBuilder::Line(const glm::vec3& from, const glm::vec3& to) {
    if (line_.empty() || line_.back() != from) line_.push_back(from);
    constexpr float kSpacing = 5;
    // Steps are at most 5 units: a 12 unit stretch gives ceil(2.4) = 3 steps of 4. The minimum of
    // 1 avoids dividing by zero when both ends coincide.
    int n = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / kSpacing)));
    for (int i = 1; i <= n; ++i) line_.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
}

// Turns surface points into the samples that art.Road draws. The running distance is a member, so
// the first sample of a piece continues from the end of the one before and the curb pattern does
// not restart at each joint. Needs one normal per point. It returns at once when art is off, so
// callers may call it unconditionally.
void TrackBuilder::Dress(GameObject& piece, const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals,
                         const std::vector<glm::vec3>& across) {
    if (!withArt || points.size() < 2) return;
    art.road.thickness = thickness;
    std::vector<TrackSample> samples;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) artDistance_ += glm::distance(points[i - 1], points[i]);
        TrackSample s;
        s.position = points[i];
        s.up = normals[i];
        // Forward is the step to the next point; the last point has no next one and reuses the
        // step that led to it.
        glm::vec3 f = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        if (i < across.size()) {
            // The strip's right is cross(up, forward): this forward makes it the collider's across.
            f = glm::cross(across[i], normals[i]);
        }
        // Coinciding points give a zero vector, which normalize would turn into NaN, so +z is used
        // instead.
        s.forward = glm::length(f) > 1e-6f ? glm::normalize(f) : glm::vec3(0, 0, 1);
        s.width = width;
        s.distance = artDistance_;
        samples.push_back(s);
    }
    art.Road(piece, samples);
}

// One counter serves all kinds and is never wound back, not even by Branch, so generated names do
// not repeat a number. Callers that need another tag or name overwrite it on the returned object.
GameObject& TrackBuilder::Piece(const std::string& kind) {
    GameObject& o = GameObject::Create(kind + "_" + std::to_string(count_++), &root_->transform());
    o.layer = layer_;
    o.tag = roadTag;
    return o;
}

// Shared by Straight, Beam and Platform, which differ only in the width and style set around the
// call.
GameObject& TrackBuilder::Slab(const std::string& kind, float length) {
    GameObject& o = Piece(kind);
    glm::vec3 f = forward();
    // The box's origin is its middle: half a length ahead puts its near end at the cursor, and
    // half a thickness down puts its top face at road height.
    o.transform().SetPositionAndRotation(cursor_ + f * (length * 0.5f) - glm::vec3(0, thickness * 0.5f, 0),
                                         Yaw(heading_));
    o.AddComponent<BoxCollider>()->size = {width, thickness, length};
    if (withArt) {
        std::vector<glm::vec3> points, normals;
        // Samples lie at most 2 units apart: a length of 7 gives ceil(3.5) = 4 steps of 1.75.
        int n = std::max(1, static_cast<int>(std::ceil(length / 2)));
        for (int i = 0; i <= n; ++i) {
            points.push_back(cursor_ + f * (length * static_cast<float>(i) / static_cast<float>(n)));
            normals.emplace_back(0, 1, 0);
        }
        Dress(o, points, normals);
    }
    Line(cursor_, cursor_ + f * length);
    // The cursor moves last, because the box, the samples and the centre line above are all
    // measured from the piece's start.
    cursor_ += f * length;
    return o;
}

GameObject& TrackBuilder::Straight(float length) { return Slab("Straight", length); }

// Lays a side road with this same builder, then puts back the cursor, heading, width, curb
// distance and centre line. Other settings that the callback changes, such as thickness, roadTag
// or art, stay changed. The numbering runs on too, so the branch's pieces get names of their own.
// An empty callback gives a branch holding just its start.
std::vector<glm::vec3> TrackBuilder::Branch(const glm::vec3& from, float headingDegrees,
                                            const std::function<void(TrackBuilder&)>& lay) {
    const glm::vec3 keepCursor = cursor_;
    const float keepHeading = heading_, keepWidth = width, keepArt = artDistance_;
    const std::size_t keepLine = line_.size();
    At(from, headingDegrees);
    if (lay) lay(*this);
    std::vector<glm::vec3> branch(line_.begin() + static_cast<std::ptrdiff_t>(keepLine), line_.end());
    // If the branch leaves from the last stored point of the main line, Line did not store that
    // point again, so it is missing from the copied tail and is put back here.
    if (branch.empty() || branch.front() != from) branch.insert(branch.begin(), from);
    // Cuts the branch's points off the main line; this must follow the copy above.
    line_.resize(keepLine);
    cursor_ = keepCursor;
    heading_ = keepHeading;
    width = keepWidth;
    artDistance_ = keepArt;
    return branch;
}

// Width and road style are changed only around the Slab call, which reads them for both collider
// and look, and are then restored so the next piece has the normal road again.
GameObject& TrackBuilder::Beam(float length, float beamWidth) {
    // Nothing at the edges to catch a wheel: the beam's own width is all there is.
    float keepWidth = width;
    TrackStripStyle keepStyle = art.road;
    width = std::clamp(beamWidth, 1.0f, keepWidth);
    art.road.curbWidth = 0;
    art.road.curbHeight = 0;
    art.road.dashLength = 0;
    art.road.asphalt = {0.55f, 0.42f, 0.3f, 1};  // bare timber
    GameObject& o = Slab("Beam", length);
    width = keepWidth;
    art.road = keepStyle;
    return o;
}

// Only colours change, so the collider is that of a Straight of the same length; the saved style
// is put back for the next piece.
GameObject& TrackBuilder::Platform(float length) {
    // Hazard-striped curbs and a blue side: this road moves.
    TrackStripStyle keepStyle = art.road;
    art.road.curbA = {0.98f, 0.78f, 0.1f, 1};
    art.road.curbB = {0.12f, 0.12f, 0.14f, 1};
    art.road.side = {0.2f, 0.45f, 0.95f, 1};
    GameObject& o = Slab("Platform", length);
    art.road = keepStyle;
    return o;
}

// Sweeps one cross-section along a straight or an arc. Each step along the road gives a row of
// surface points and a matching row of offsets to the underside, and neighbouring rows are joined
// with quads. The vertices come straight from cursor coordinates and the piece's transform is not
// set, as in the other mesh pieces.
GameObject& TrackBuilder::HalfPipe(float length, float wallRadius, bool leftWall, bool rightWall, float angleDegrees) {
    GameObject& o = Piece("HalfPipe");
    float total = std::abs(angleDegrees);
    float sign = angleDegrees >= 0 ? 1.0f : -1.0f;
    bool bend = total > 1e-3f;
    // The bend's radius follows from the arc length and its angle; never tighter than the road.
    float r = bend ? std::max(length / glm::radians(total), width * 0.5f + 0.1f) : 0;
    float arc = bend ? glm::radians(total) * r : length;
    glm::vec3 start = cursor_;
    glm::vec3 centre = start + Dir(heading_ + 90 * sign) * r;
    // Returns the centre-line point at distance s and sets `across` to the road's right there. On
    // a bend s becomes an angle, and the point is found by swinging the arm from the centre back
    // to the start.
    auto along = [&](float s, glm::vec3& across) {
        if (!bend) {
            across = right();
            return start + forward() * s;
        }
        float a = glm::degrees(s / r);
        across = Dir(heading_ + a * sign + 90);
        return centre - Dir(heading_ + 90 * sign + a * sign) * r;
    };
    // The cross-section, left to right: the left wall from its top down, the flat road, the right
    // wall up to its top; each point an offset across and a height, with the surface's normal.
    constexpr int kWallSteps = 8;
    float R = std::max(wallRadius, 0.5f), half = width * 0.5f;
    struct Profile {
        float lateral, height, nAcross, nUp;
    };
    std::vector<Profile> profile;
    if (leftWall)
        for (int k = kWallSteps; k >= 1; --k) {
            // phi runs from 0 at the road's edge to 90 degrees at the top, where the wall is
            // vertical and R high. Step 0 is left out because it would repeat the flat road's edge
            // point.
            float phi = glm::half_pi<float>() * static_cast<float>(k) / kWallSteps;
            profile.push_back({-half - R * std::sin(phi), R * (1 - std::cos(phi)), std::sin(phi), std::cos(phi)});
        }
    // Index of the road's left edge in the profile: 8 with a left wall, 0 without. The right edge
    // is the next entry, and the split into wall faces below relies on that.
    std::size_t flatFrom = profile.size();
    profile.push_back({-half, 0, 0, 1});
    profile.push_back({half, 0, 0, 1});
    if (rightWall)
        for (int k = 1; k <= kWallSteps; ++k) {
            float phi = glm::half_pi<float>() * static_cast<float>(k) / kWallSteps;
            profile.push_back({half + R * std::sin(phi), R * (1 - std::cos(phi)), -std::sin(phi), std::cos(phi)});
        }
    int n = std::max(2, static_cast<int>(std::ceil(arc / 2)));
    glm::vec3 up(0, 1, 0);
    std::vector<std::vector<glm::vec3>> rows, downs;
    std::vector<glm::vec3> points, normals, acrosses;
    for (int i = 0; i <= n; ++i) {
        glm::vec3 across;
        glm::vec3 p = along(arc * static_cast<float>(i) / static_cast<float>(n), across);
        std::vector<glm::vec3> row, down;
        for (const Profile& q : profile) {
            row.push_back(p + across * q.lateral + up * q.height);
            // The underside is offset against the surface normal rather than straight down, so the
            // walls keep their thickness where they stand upright.
            down.push_back(-(across * q.nAcross + up * q.nUp) * thickness);
        }
        rows.push_back(row);
        downs.push_back(down);
        points.push_back(p);
        normals.push_back(up);
        acrosses.push_back(across);
    }
    auto mesh = std::make_shared<TriangleMesh>();
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
            const auto &a = rows[i], &b = rows[i + 1];
            mesh->AddQuad(a[j], b[j], b[j + 1], a[j + 1]);  // faces up, and in on the walls
            const auto &da = downs[i], &db = downs[i + 1];
            mesh->AddQuad(a[j] + da[j], a[j + 1] + da[j + 1], b[j + 1] + db[j + 1], b[j] + db[j]);
        }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    Dress(o, points, normals, acrosses);
    if (withArt) {
        // The walls' faces, each from the road's edge up to its top.
        std::vector<std::vector<glm::vec3>> leftFace, rightFace;
        for (const auto& row : rows) {
            // Both ranges include the road's edge point, last in the left face and first in the
            // right one, so a wall's drawn face starts exactly at the road and has nine points per
            // row.
            if (leftWall) leftFace.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(flatFrom) + 1);
            if (rightWall) rightFace.emplace_back(row.begin() + static_cast<std::ptrdiff_t>(flatFrom) + 1, row.end());
        }
        if (leftWall) art.Shell(o, leftFace, "WallLeft");
        if (rightWall) art.Shell(o, rightFace, "WallRight");
    }
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
    cursor_ = points.back();
    if (bend) heading_ += angleDegrees;
    return o;
}

// `length` is measured on the ground and the box is as long as the slope: length 12 with rise 5
// gives a 13 unit box pitched by about 22.6 degrees.
GameObject& TrackBuilder::Ramp(float length, float rise) {
    GameObject& o = Piece("Ramp");
    glm::vec3 f = forward();
    glm::vec3 start = cursor_, end = cursor_ + f * length + glm::vec3(0, rise, 0);
    float slope = std::sqrt(length * length + rise * rise);
    // Pitched about the right axis: nose up for a rise.
    glm::quat rot = Yaw(heading_) * glm::angleAxis(-std::atan2(rise, length), glm::vec3(1, 0, 0));
    glm::vec3 normal = rot * glm::vec3(0, 1, 0);
    // Half a thickness is taken off along the tilted normal, not straight down, so the top face
    // passes through both start and end.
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

// Moves the cursor without calling Line, so the centre line jumps to the next piece's start. The
// curb distance grows by the horizontal length only; a positive drop lands lower.
TrackBuilder& TrackBuilder::Gap(float length, float drop) {
    cursor_ += forward() * length - glm::vec3(0, drop, 0);
    artDistance_ += length;
    return *this;
}

// From heading 0, a radius of 20 and 90 degrees end 20 units to the right and 20 ahead, with
// heading 90. A negative angle mirrors this to the left.
GameObject& TrackBuilder::Turn(float radius, float angleDegrees, int segments) {
    GameObject& o = Piece("Turn");
    // Keeps the bend's centre at least 0.1 beyond the inner edge; with a smaller radius the inner
    // edge would cross the centre and the quads would fold over.
    float r = std::max(radius, width * 0.5f + 0.1f);
    float total = std::abs(angleDegrees);
    // Cross-sections at most 7.5 degrees and 2 units apart: the drawn road shares them, and the
    // curbs keep their length round the bend.
    int n = segments > 0 ? segments
                         : std::max({2, static_cast<int>(std::ceil(total / 7.5f)),
                                     static_cast<int>(std::ceil(glm::radians(total) * r / 2))});
    float sign = angleDegrees >= 0 ? 1.0f : -1.0f;
    // The centre of the bend lies to the side the road turns to.
    glm::vec3 centre = cursor_ + Dir(heading_ + 90 * sign) * r;
    auto edge = [&](float a, float off) {
        // Point at arc angle a (degrees turned so far) at offset `off` from the centre line (+ right).
        float h = heading_ + a * sign;
        glm::vec3 onLine = centre - Dir(heading_ + 90 * sign + a * sign) * r;
        return onLine + Dir(h + 90) * off;
    };
    auto angleAt = [&](int i) { return total * static_cast<float>(i) / static_cast<float>(n); };
    float half = width * 0.5f;
    auto mesh = std::make_shared<TriangleMesh>();
    for (int i = 0; i < n; ++i) {
        float a0 = angleAt(i), a1 = angleAt(i + 1);
        glm::vec3 l0 = edge(a0, -half), l1 = edge(a1, -half), r0 = edge(a0, half), r1 = edge(a1, half);
        mesh->AddQuad(l0, l1, r1, r0);  // faces up
        glm::vec3 down(0, -thickness, 0);
        mesh->AddQuad(l0 + down, r0 + down, r1 + down, l1 + down);  // underside
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    if (withArt) {
        std::vector<glm::vec3> points, normals, across;
        for (int i = 0; i <= n; ++i) {
            points.push_back(edge(angleAt(i), 0));
            normals.emplace_back(0, 1, 0);
            across.push_back(Dir(heading_ + angleAt(i) * sign + 90));
        }
        Dress(o, points, normals, across);
    }
    // The centre line keeps its own spacing (a point every 7.5 degrees), whatever the collider's.
    int lineN = segments > 0 ? segments : std::max(2, static_cast<int>(std::ceil(total / 7.5f)));
    auto lineAt = [&](int i) { return total * static_cast<float>(i) / static_cast<float>(lineN); };
    for (int i = 1; i <= lineN; ++i) Line(edge(lineAt(i - 1), 0), edge(lineAt(i), 0));
    // `edge` reads heading_, so the cursor has to be set before the heading changes on the next
    // line.
    cursor_ = edge(total, 0);
    heading_ += angleDegrees;
    return o;
}

// Works like Turn with a height and a lean added. Cross-sections are computed once, and the
// collider's quads and Dress both use them, so the road drawn matches the road driven on.
GameObject& TrackBuilder::Curve(float radius, float angleDegrees, float rise, float bankDegrees, int segments) {
    GameObject& o = Piece("Curve");
    float r = std::max(radius, width * 0.5f + 0.1f);
    float total = std::abs(angleDegrees);
    int n = segments > 0 ? segments
                         : std::max({2, static_cast<int>(std::ceil(total / 5.0f)),
                                     static_cast<int>(std::ceil(glm::radians(total) * r / 2))});
    float sign = angleDegrees >= 0 ? 1.0f : -1.0f;
    glm::vec3 centre = cursor_ + Dir(heading_ + 90 * sign) * r;
    glm::vec3 start = cursor_;
    // Lean and climb both ease in over the first fifth and out over the last, so the piece meets
    // flat, level road at either end without a step in roll or pitch.
    constexpr float kEase = 0.2f;
    // Smoothstep on the lean: with a bank of 20 degrees, a tenth of the way round gives ease 0.5
    // and a lean of 10 degrees. The full bank holds from one fifth to four fifths.
    auto bankAt = [&](float a) {
        float t = total > 0 ? a / total : 0;
        float ease = std::clamp(std::min(t, 1 - t) / kEase, 0.0f, 1.0f);
        return glm::radians(bankDegrees) * ease * ease * (3 - 2 * ease);
    };
    auto climbAt = [&](float a) {
        // The slope ramps up linearly, holds, and ramps down: the height is its integral.
        float t = total > 0 ? std::clamp(a / total, 0.0f, 1.0f) : 0;
        // k scales the eased ends so that the three parts join: with a rise of 8 the road is 1 up
        // at one fifth, 4 at half way and 7 at four fifths, whichever branch computes it.
        float k = 2 * kEase * (1 - kEase);
        if (t < kEase) return rise * t * t / k;
        if (t > 1 - kEase) return rise * (1 - (1 - t) * (1 - t) / k);
        return rise * (t - kEase * 0.5f) / (1 - kEase);
    };
    // Point at arc angle a at offset `off` from the centre line (+ right); the road's across and
    // up there.
    auto frame = [&](float a, glm::vec3& across, glm::vec3& up) {
        glm::vec3 side = Dir(heading_ + a * sign + 90);
        float b = bankAt(a);
        // Leaning into the bend lifts the edge away from the centre.
        across = side * std::cos(b) + glm::vec3(0, -sign * std::sin(b), 0);
        // The surface holds the across and the way along, climb included.
        float step = std::max(total * 1e-3f, 1e-3f);
        // The climb's slope is taken from heights just before and just after a. Clamping to the
        // arc makes the difference one-sided at the ends, and with a zero angle both bounds meet,
        // so the plain heading is used below.
        float a0 = std::max(0.0f, a - step), a1 = std::min(total, a + step);
        glm::vec3 along =
            Dir(heading_ + a * sign) * (glm::radians(a1 - a0) * r) + glm::vec3(0, climbAt(a1) - climbAt(a0), 0);
        if (a1 <= a0) along = Dir(heading_ + a * sign);
        // Forward cross right points up here; swapping the two would turn the normals, and with
        // them the underside offset, upside down.
        up = glm::normalize(glm::cross(along, across));
    };
    auto point = [&](float a, float off) {
        glm::vec3 across, up;
        frame(a, across, up);
        glm::vec3 onLine = centre - Dir(heading_ + 90 * sign + a * sign) * r;
        onLine.y = start.y + climbAt(a);
        return onLine + across * off;
    };
    auto angleAt = [&](int i) { return total * static_cast<float>(i) / static_cast<float>(n); };
    float half = width * 0.5f;
    auto mesh = std::make_shared<TriangleMesh>();
    std::vector<glm::vec3> points, normals, acrosses;
    for (int i = 0; i <= n; ++i) {
        glm::vec3 across, up;
        frame(angleAt(i), across, up);
        points.push_back(point(angleAt(i), 0));
        normals.push_back(up);
        acrosses.push_back(across);
    }
    for (int i = 0; i < n; ++i) {
        auto a = static_cast<std::size_t>(i), b = a + 1;
        glm::vec3 l0 = points[a] - acrosses[a] * half, r0 = points[a] + acrosses[a] * half;
        glm::vec3 l1 = points[b] - acrosses[b] * half, r1 = points[b] + acrosses[b] * half;
        mesh->AddQuad(l0, l1, r1, r0);  // faces up
        glm::vec3 d0 = -normals[a] * thickness, d1 = -normals[b] * thickness;
        mesh->AddQuad(l0 + d0, r0 + d0, r1 + d1, l1 + d1);  // underside
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    Dress(o, points, normals, acrosses);
    // The centre line keeps its own spacing (a point every 5 degrees), whatever the collider's.
    int lineN = segments > 0 ? segments : std::max(2, static_cast<int>(std::ceil(total / 5.0f)));
    for (int i = 1; i <= lineN; ++i)
        Line(point(total * static_cast<float>(i - 1) / static_cast<float>(lineN), 0),
             point(total * static_cast<float>(i) / static_cast<float>(lineN), 0));
    cursor_ = points.back();
    heading_ += angleDegrees;
    return o;
}

// The centre line stays straight and level while the edges swing around it, so heading and height
// do not change. The roll follows half a sine wave: with 30 degrees it is about 21 a quarter of
// the way along, 30 in the middle and 0 at the end.
GameObject& TrackBuilder::Twist(float length, float rollDegrees, int segments) {
    GameObject& o = Piece("Twist");
    int n = segments > 0 ? segments : std::max(4, static_cast<int>(std::ceil(length / 2)));
    glm::vec3 f = forward(), side = right(), start = cursor_;
    float half = width * 0.5f;
    std::vector<glm::vec3> points, normals, acrosses;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float roll = glm::radians(rollDegrees) * std::sin(glm::pi<float>() * t);
        // Positive roll: the right side goes down.
        glm::vec3 across = side * std::cos(roll) - glm::vec3(0, std::sin(roll), 0);
        points.push_back(start + f * (length * t));
        normals.push_back(glm::normalize(glm::cross(f, across)));
        acrosses.push_back(across);
    }
    auto mesh = std::make_shared<TriangleMesh>();
    for (int i = 0; i < n; ++i) {
        auto a = static_cast<std::size_t>(i), b = a + 1;
        glm::vec3 l0 = points[a] - acrosses[a] * half, r0 = points[a] + acrosses[a] * half;
        glm::vec3 l1 = points[b] - acrosses[b] * half, r1 = points[b] + acrosses[b] * half;
        mesh->AddQuad(l0, l1, r1, r0);
        glm::vec3 d0 = -normals[a] * thickness, d1 = -normals[b] * thickness;
        mesh->AddQuad(l0 + d0, r0 + d0, r1 + d1, l1 + d1);
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    Dress(o, points, normals, acrosses);
    Line(start, start + f * length);
    cursor_ = start + f * length;
    return o;
}

// Integrates the curvature into pitch, and pitch into forward distance and height, to get the
// centre line. The heading is left as it was, because the road comes out in the direction it went
// in.
GameObject& TrackBuilder::Loop(float radius, float lateralShift, float drop, int segments) {
    GameObject& o = Piece("Loop");
    float r = std::max(radius, 2.0f);
    int n = std::max(24, segments);
    // A teardrop: the curvature grows evenly from nothing at the bottom to 1/radius at the top
    // and back, so that the pull on a car stays moderate while it is fast near the bottom.
    float kMax = 1 / r;
    // Curvature over distance is a triangle of area length * kMax / 2, which must be 2 pi for one
    // full turn. A radius of 10 therefore gives a road about 126 units long.
    float length = 4 * glm::pi<float>() / kMax;
    float ease = length * 0.5f;
    auto curvature = [&](float s) { return kMax * std::clamp(std::min(s / ease, (length - s) / ease), 0.0f, 1.0f); };
    // The road winds sideways at a constant angle to the bend (a helix on the loop's cylinder):
    // a car driving straight ahead follows it, so the bend's own plane turns by that angle.
    float beta = std::atan2(lateralShift, length);
    // The loop's plane is turned back by beta and the sideways drift adds beta again, so the entry
    // follows the cursor's heading. A shift of 20 at radius 10 gives about 9 degrees.
    glm::vec3 f = Dir(heading_ - glm::degrees(beta)), side = Dir(heading_ + 90 - glm::degrees(beta)), up(0, 1, 0);
    constexpr int kSub = 16;
    float ds = length / static_cast<float>(n * kSub);
    std::vector<glm::vec3> centre;
    std::vector<glm::vec3> normal;
    float pitch = 0, along = 0, height = 0, s = 0;
    centre.push_back(cursor_);
    normal.push_back(up);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < kSub; ++k) {
            // Each of the n sections is integrated in 16 small steps, using curvature and pitch
            // from the middle of the step. This keeps the error small, so the loop closes without
            // needing more quads.
            float kappa = curvature(s + ds * 0.5f);
            float mid = pitch + kappa * ds * 0.5f;
            along += std::cos(mid) * ds;
            height += std::sin(mid) * ds;
            pitch += kappa * ds;
            s += ds;
        }
        centre.push_back(cursor_ + f * along + up * (height - drop * s / length) + side * (lateralShift * s / length));
        // The normal turns with the pitch: up at the bottom, back along -f on the way up, straight
        // down at the top. The collider's outside is offset against it.
        normal.push_back(up * std::cos(pitch) - f * std::sin(pitch));
    }
    auto mesh = std::make_shared<TriangleMesh>();
    float half = width * 0.5f;
    for (int i = 0; i < n; ++i) {
        auto a = static_cast<std::size_t>(i);
        glm::vec3 p0 = centre[a], p1 = centre[a + 1];
        mesh->AddQuad(p0 - side * half, p1 - side * half, p1 + side * half, p0 + side * half);  // faces the centre
        glm::vec3 d0 = -normal[a] * thickness, d1 = -normal[a + 1] * thickness;
        mesh->AddQuad(p0 - side * half + d0, p0 + side * half + d0, p1 + side * half + d1,
                      p1 - side * half + d1);  // outside
    }
    o.AddComponent<MeshCollider>()->mesh = mesh;
    // `side` stays horizontal all the way round, so the same across vector serves for every point.
    Dress(o, centre, normal, std::vector<glm::vec3>(centre.size(), side));
    for (std::size_t i = 1; i < centre.size(); ++i) Line(centre[i - 1], centre[i]);
    cursor_ = centre.back();
    // By symmetry the integrated height returns to about zero; setting it exactly keeps rounding
    // errors out of the pieces that follow.
    cursor_.y = centre.front().y - drop;
    return o;
}

GameObject& TrackBuilder::Trigger(const glm::vec3& size, const std::string& tag, const std::string& name) {
    return TriggerBox(cursor_ + glm::vec3(0, size.y * 0.5f, 0), size, tag, name, heading_);
}

// size.y is the extent along z. The tag stays roadTag, as Piece set it.
GameObject& TrackBuilder::Ground(const glm::vec3& center, const glm::vec2& size) {
    GameObject& o = Piece("Ground");
    o.transform().SetPosition(center - glm::vec3(0, thickness * 0.5f, 0));
    o.AddComponent<BoxCollider>()->size = {size.x, thickness, size.y};
    if (withArt) art.Ground(o, {size.x, thickness, size.y});
    return o;
}

// Unlike Ground, `center` is the middle of the box, and `tag` replaces the roadTag that Piece set.
GameObject& TrackBuilder::Block(const glm::vec3& center, const glm::vec3& size, float headingDegrees,
                                const std::string& tag) {
    GameObject& o = Piece("Block");
    o.tag = tag;
    o.transform().SetPositionAndRotation(center, Yaw(headingDegrees));
    o.AddComponent<BoxCollider>()->size = size;
    if (withArt) art.Block(o, size, tag);
    return o;
}

// The box is upright and level: length and heading ignore height, and the foot lies at the mean of
// the two ends, so ends at 0 and 4 put it at 2. From (0, 0, 0) to (3, 0, 4) it is 5 long.
GameObject& TrackBuilder::Wall(const glm::vec3& from, const glm::vec3& to, float height, float wallThickness,
                               const std::string& tag) {
    GameObject& o = Piece("Wall");
    o.tag = tag;
    glm::vec3 d = to - from;
    d.y = 0;
    float len = glm::length(d);
    float heading = len > 0 ? glm::degrees(std::atan2(d.x, d.z)) : 0;
    glm::vec3 mid = (from + to) * 0.5f;
    o.transform().SetPositionAndRotation(mid + glm::vec3(0, height * 0.5f, 0), Yaw(heading));
    // Coinciding ends still give a box 0.01 long, so the collider never has a zero side.
    o.AddComponent<BoxCollider>()->size = {wallThickness, height, std::max(len, 0.01f)};
    if (withArt) art.Wall(o, {wallThickness, height, std::max(len, 0.01f)});
    return o;
}

// A given name replaces the numbered one as it stands, so several zones may share it; without one,
// the name is the tag plus a number.
GameObject& TrackBuilder::TriggerBox(const glm::vec3& center, const glm::vec3& size, const std::string& tag,
                                     const std::string& name, float headingDegrees) {
    GameObject& o = Piece(name.empty() ? tag : name);
    if (!name.empty()) o.name = name;
    o.tag = tag;
    o.transform().SetPositionAndRotation(center, Yaw(headingDegrees));
    auto* c = o.AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = true;
    if (withArt) art.Zone(o, size, tag);
    return o;
}

}  // namespace vorn
