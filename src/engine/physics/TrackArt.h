#pragma once
// What a TrackBuilder's pieces look like: it gives each piece a mesh and material fitting its
// collider, so that every level laid with the builder (test levels, content levels) draws the
// same way.
//
//   road pieces     asphalt with red-and-white curbs, centre dashes and bright edges that read
//                   against the sky; pillars down to the ground level when there is one
//   "CheckPoint"    a gate: two posts and a glowing green banner over the road
//   "Nitro"         a floating, turning blue crystal
//   "Finish"        an arch with a chequered banner
//   "Hurdle"        a yellow-and-black striped block; other blocks plain concrete
//   walls, ground   striped barriers; grass
//   "DeadZone"      invisible itself; land with trees at its floor, far below the track
//   "BoostPad"      a glowing orange plate with chevrons pointing the way it pushes
//   half-pipe walls concrete faces in bands, a bright rim along the top
//   swinging arms   a gantry over the road, an arm, and a striped head (pushing) or a red
//                   glowing one (deadly)
// Other trigger zones (spiral markers and the like) stay invisible.
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshGenerator.h"
#include "engine/render/TrackPath.h"

namespace vorn {

class GameObject;
class Material;

class TrackArt {
public:
    TrackArt();

    TrackStripStyle road;
    // The ground under the track, where pillars stand; none when not finite.
    float groundY = std::numeric_limits<float>::quiet_NaN();

    // Road along samples given in world coordinates (the piece's transform already set).
    void Road(GameObject& piece, const std::vector<TrackSample>& worldSamples);
    void Block(GameObject& piece, const glm::vec3& size, const std::string& tag);
    void Wall(GameObject& piece, const glm::vec3& size);
    void Ground(GameObject& piece, const glm::vec3& size);
    // A trigger zone of that size, centred on the piece; only the tags above draw.
    void Zone(GameObject& piece, const glm::vec3& size, const std::string& tag);
    // A curved face through rows of world points (one row per cross-section, left to right),
    // drawn on both sides, as a child of the piece named `name`.
    void Shell(GameObject& piece, const std::vector<std::vector<glm::vec3>>& rows, const std::string& name);
    // A swinging arm hanging from its pivot object (local -y is down the arm) with its head of
    // `headSize` at `armLength`; the head object gets the head's look.
    void SwingArm(GameObject& pivot, GameObject& head, float armLength, const glm::vec3& headSize, bool deadly);
    // A gantry: two posts `span` apart across the object's x, a beam over them at `height`.
    void Gantry(GameObject& frame, float span, float height);

private:
    std::shared_ptr<Material> road_, pillar_, gate_, post_, nitro_, finish_, hurdle_, concrete_, wall_, grass_, trees_,
        boost_, shell_, deadly_;
};

}  // namespace vorn
