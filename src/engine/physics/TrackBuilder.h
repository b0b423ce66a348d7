#pragma once
// Builds a test track out of static colliders: a cursor lays road pieces one after another
// (straights, ramps, gaps, flat turns, loops, half-pipes, beams, platforms), and boxes, walls and tagged trigger zones go
// anywhere. Every piece is a child of the track's root object, named after its kind and number
// ("Straight_0", "Ramp_1", ...). Lengths in units, angles in degrees; a heading of 0 drives
// along +z, positive headings turn right.
//
// The cursor sits on the road surface at the centre line. Straights and ramps are boxes (thick
// slabs); turns, curves, twists and loops are triangle meshes whose driving side faces up /
// inward. A curved piece's drawn road is laid through the same cross-sections as its collider, a
// couple of units apart, so that what a player sees is what the car drives on.
//
// Each piece also gets its look from `art` (road with curbs, gates, pickups, the finish arch; see
// TrackArt) unless `withArt` is off, as physics-only users may want.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/physics/TrackArt.h"

namespace vorn {

class GameObject;
class Transform;

class TrackBuilder {
public:
    explicit TrackBuilder(const std::string& name = "Track", Transform* parent = nullptr, int layer = Layers::kDefault);

    float width = 10;
    float thickness = 1;
    std::string roadTag = "Untagged";
    bool withArt = true;
    TrackArt art;

    GameObject& root() const { return *root_; }
    glm::vec3 cursor() const { return cursor_; }
    float heading() const { return heading_; }
    glm::vec3 forward() const;
    glm::vec3 right() const;
    TrackBuilder& At(const glm::vec3& position, float headingDegrees = 0);
    // The road's centre line as laid by the cursor pieces, in driving order, a point every few
    // units (a racing line to start from; a gap is the jump between two points).
    const std::vector<glm::vec3>& centreLine() const { return line_; }

    // Road from the cursor; the cursor moves to the piece's end.
    GameObject& Straight(float length);
    GameObject& Ramp(float length, float rise);  // a slope up (or down, for a negative rise)
    TrackBuilder& Gap(float length, float drop = 0);  // no road: a jump's flight
    GameObject& Turn(float radius, float angleDegrees, int segments = 0);
    // A turn that climbs (or falls) by `rise` over its arc and leans its road into the bend by up to
    // `bankDegrees` (the outer edge higher); the lean eases in and out over the first and last fifth
    // so that it meets flat road. A full circle or more with a rise is a spiral.
    GameObject& Curve(float radius, float angleDegrees, float rise, float bankDegrees, int segments = 0);
    // A straight whose road rolls about its centre line up to `rollDegrees` (positive: right side
    // down) in its middle and back to flat at its end.
    GameObject& Twist(float length, float rollDegrees, int segments = 0);
    // A vertical loop, teardrop-shaped: its bend tightens evenly from the bottom to `radius` at
    // the top (about 3.4 radii high) and opens again, leaving about 4.5 radii further on. The way
    // out crosses the way in near the bottom, so it must be shifted sideways by at least twice
    // the width (the loop winds as a helix, and the car must hold its line). A drop alone never clears it: in one plane, the way down meets
    // the way up whatever the drop; `drop` only lowers the way out. A car needs about
    // 8·g·radius of speed² at the entry.
    GameObject& Loop(float radius, float lateralShift, float drop = 0, int segments = 48);
    // A road whose cross-section curves up into a quarter-pipe wall of `wallRadius` at the left,
    // the right or both sides (a half-pipe), straight or, with `angleDegrees`, round a bend of
    // arc `length` (a banked wall on its outside). The flat middle keeps the road's width.
    GameObject& HalfPipe(float length, float wallRadius, bool leftWall, bool rightWall, float angleDegrees = 0);
    // A thin straight with no curbs or centre dashes, `beamWidth` wide, centred on the line.
    GameObject& Beam(float length, float beamWidth);
    // A straight slab meant to move (the caller gives it a kinematic body): laid like a straight,
    // with its own look so that a player tells it from fixed road.
    GameObject& Platform(float length);
    // A second way from `from`, facing `headingDegrees`, laid by `lay` with the pieces above (a
    // shortcut that leaves the road and meets it again): its pieces are the track's like any other,
    // but the cursor, its heading, the road's width and the centre line are as they were before.
    // Returns the branch's own centre line, in driving order.
    std::vector<glm::vec3> Branch(const glm::vec3& from, float headingDegrees,
                                  const std::function<void(TrackBuilder&)>& lay);
    // A trigger zone standing on the road at the cursor, across the road.
    GameObject& Trigger(const glm::vec3& size, const std::string& tag, const std::string& name = "");

    // Anywhere.
    GameObject& Ground(const glm::vec3& center, const glm::vec2& size);  // top surface at center.y
    GameObject& Block(const glm::vec3& center, const glm::vec3& size, float headingDegrees = 0,
                      const std::string& tag = "Untagged");
    // A wall standing on the line from `from` to `to` (their heights give its foot).
    GameObject& Wall(const glm::vec3& from, const glm::vec3& to, float height, float wallThickness = 0.5f,
                     const std::string& tag = "Untagged");
    GameObject& TriggerBox(const glm::vec3& center, const glm::vec3& size, const std::string& tag,
                           const std::string& name = "", float headingDegrees = 0);

private:
    GameObject& Piece(const std::string& kind);
    void Line(const glm::vec3& from, const glm::vec3& to);  // points from (exclusive) to `to`
    GameObject& Slab(const std::string& kind, float length);  // a straight's box and look
    // The road's look along world points with their surface normals, in driving order. With
    // `across` (unit vectors from the left edge to the right, one per point), the drawn edges lie
    // exactly where the collider's do, however the road leans or winds.
    void Dress(GameObject& piece, const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals,
               const std::vector<glm::vec3>& across = {});

    GameObject* root_;
    int layer_;
    int count_ = 0;
    glm::vec3 cursor_{0};
    float heading_ = 0;
    std::vector<glm::vec3> line_;
    float artDistance_ = 0;  // along the road, for the curb blocks and dashes
};

}  // namespace vorn
