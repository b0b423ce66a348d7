/*
 * Gives track pieces their meshes and materials, without adding colliders. The constructor makes
 * one set of materials that all pieces drawn by the same object share, so changing one changes
 * each piece that uses it. The drawing methods build a mesh in the piece's local space and attach
 * it to the piece itself or to new child objects. Road and shell points arrive in world space and
 * go through the inverse of the piece's matrix, so the piece must be in its final place before the
 * call. The road style and ground height are read at the time of each road call, so they have to
 * be set earlier.
 */
#include "engine/physics/TrackArt.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/render/CuePalette.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spin.h"
#include "engine/ui/Material.h"

namespace vorn {

namespace {

std::shared_ptr<Material> Mat(const std::string& name, glm::vec4 color, const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>(name, shader);
    m->color = color;
    return m;
}

std::shared_ptr<Texture> Builtin(const std::string& pattern) {
    return std::make_shared<Texture>(Texture{pattern, "builtin:" + pattern, 64, 64});
}

// Materials match sub-meshes by position: the first draws the first sub-mesh, the second the next.
// It adds new components on each call, so it is meant to run once per object.
MeshRenderer& Draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    o.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o.AddComponent<MeshRenderer>();
    r->materials = std::move(materials);
    return *r;
}

// A child that only draws (no collider): the parts of a prop that stand beside its zone.
GameObject& Part(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, const glm::vec3& at) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.layer = parent.layer;
    o.transform().SetLocalPosition(at);
    Draw(o, std::move(mesh), {std::move(material)});
    return o;
}

// glm stores matrices by column, so m[3] is the translation.
glm::mat4 At(const glm::vec3& p) {
    glm::mat4 m(1);
    m[3] = glm::vec4(p, 1);
    return m;
}

}  // namespace

TrackArt::TrackArt() {
    road.thickness = 1;
    road.curbWidth = 0.8f;
    road.side = {0.98f, 0.72f, 0.12f, 1};  // a bright edge that reads against any sky
    road.curbA = CuePalette::Of(Cue::DeadZone);  // the striped curbs mark the edge of the drop
    // The white base colour leaves the look to the colours stored in the mesh; the tree and shell
    // materials do the same.
    road_ = Mat("TrackRoad", glm::vec4(1));
    road_->SetFloat("_Glossiness", 0.12f);
    pillar_ = Mat("TrackPillar", {0.62f, 0.6f, 0.58f, 1});
    post_ = Mat("TrackPost", {0.95f, 0.95f, 0.95f, 1});
    post_->SetFloat("_Glossiness", 0.4f);
    gate_ = Mat("CheckPointBanner", CuePalette::Of(Cue::CheckPoint));
    // Only the colour channels are halved; the cast to vec3 drops alpha, which is then set back to
    // 1.
    gate_->SetColor("_EmissionColor", glm::vec4(glm::vec3(CuePalette::Of(Cue::CheckPoint)) * 0.5f, 1));
    nitro_ = Mat("NitroCrystal", CuePalette::Of(Cue::Nitro), "Unlit");
    nitro_->SetColor("_EmissionColor", glm::vec4(glm::vec3(CuePalette::Of(Cue::Nitro)) * 0.6f, 1));
    finish_ = Mat("FinishBanner", glm::vec4(1));
    finish_->SetTexture("_MainTex", Builtin("checker"));
    finish_->SetTextureScale("_MainTex", {8, 1});
    hurdle_ = Mat("Hurdle", CuePalette::Of(Cue::Hurdle));
    hurdle_->SetTexture("_MainTex", Builtin("stripes"));
    concrete_ = Mat("TrackBlock", {0.72f, 0.7f, 0.68f, 1});
    wall_ = Mat("TrackWall", {0.92f, 0.25f, 0.2f, 1});
    wall_->SetTexture("_MainTex", Builtin("stripes"));
    grass_ = Mat("TrackGround", {0.32f, 0.52f, 0.24f, 1});
    grass_->SetTexture("_MainTex", Builtin("noise"));
    trees_ = Mat("TrackTrees", glm::vec4(1));
    boost_ = Mat("BoostPad", {1, 0.55f, 0.1f, 1}, "Unlit");
    boost_->SetColor("_EmissionColor", {1, 0.45f, 0.05f, 1});
    shell_ = Mat("TrackShell", glm::vec4(1));
    shell_->SetFloat("_Glossiness", 0.15f);
    deadly_ = Mat("DeadlyHead", {0.9f, 0.12f, 0.1f, 1});
    deadly_->SetColor("_EmissionColor", {0.7f, 0.05f, 0.02f, 1});
}

void TrackArt::Road(GameObject& piece, const std::vector<TrackSample>& worldSamples) {
    if (worldSamples.size() < 2) return;
    glm::mat4 toLocal = piece.transform().worldToLocalMatrix();
    // The upper 3x3 part leaves out the translation, which must not shift directions; normalizing
    // below takes out any scale.
    glm::mat3 dirs(toLocal);
    std::vector<TrackSample> local = worldSamples;
    for (TrackSample& s : local) {
        s.position = glm::vec3(toLocal * glm::vec4(s.position, 1));
        s.forward = glm::normalize(dirs * s.forward);
        s.up = glm::normalize(dirs * s.up);
    }
    auto mesh = MeshGenerator::RoadStrip(local, road);
    // Pillars wherever the road rides above the ground and faces up.
    if (std::isfinite(groundY)) {
        // One pillar of height 1 serves as the pattern, and each support is a stretched copy of
        // it.
        auto pillar = MeshGenerator::Cylinder(0.5f, 1, 10, glm::vec4(1));
        auto supports = std::make_shared<Mesh>("Pillars");
        // Looks at samples 0, 5, 10 and so on, so pillar spacing follows the sampling of the path.
        for (std::size_t i = 0; i < worldSamples.size(); i += 5) {
            const TrackSample& s = worldSamples[i];
            float bottom = s.position.y - road.thickness, height = bottom - groundY;
            // A road at y = 6 with thickness 1 over ground at 0 gives bottom 5 and a pillar of
            // height 5 centred at 2.5. At y = 1.5 the height is 0.5 and no pillar is made. An up.y
            // below 0.7 means a tilt of more than about 45 degrees, as on banks and loops.
            if (height < 1 || s.up.y < 0.7f) continue;
            glm::vec3 foot(s.position.x, groundY + height / 2, s.position.z);
            // The pillar's axes go through the inverse as well, which cancels the piece's rotation
            // and keeps the pillar upright in the world.
            glm::mat4 m = At(glm::vec3(toLocal * glm::vec4(foot, 1))) * glm::mat4(dirs);
            // Multiplied on the right, the stretch applies first, along the pillar's own y axis,
            // before it is turned and placed.
            m = m * glm::mat4(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, height, 0), glm::vec3(0, 0, 1)));
            supports->Append(*pillar, m);
        }
        // Passing true starts a second sub-mesh for pillar_. With no supports this is skipped, so
        // the number of sub-meshes and materials stays equal.
        if (!supports->vertices.empty()) {
            mesh->Append(*supports, glm::mat4(1), true);
            Draw(piece, mesh, {road_, pillar_});
            return;
        }
    }
    Draw(piece, mesh, {road_});
}

void TrackArt::Block(GameObject& piece, const glm::vec3& size, const std::string& tag) {
    Draw(piece, MeshGenerator::Box(size), {tag == "Hurdle" ? hurdle_ : concrete_});
}

void TrackArt::Wall(GameObject& piece, const glm::vec3& size) { Draw(piece, MeshGenerator::Box(size), {wall_}); }

void TrackArt::Ground(GameObject& piece, const glm::vec3& size) {
    auto mesh = MeshGenerator::Box(size);
    Draw(piece, mesh, {grass_});
}

void TrackArt::Zone(GameObject& piece, const glm::vec3& size, const std::string& tag) {
    // The zone is centred on the piece, so -halfH is its floor, from which the heights below are
    // measured.
    float halfW = size.x / 2, halfH = size.y / 2;
    if (tag == "CheckPoint") {
        // Tall enough that the chase camera, high behind a car climbing a ramp just past the
        // gate, passes under the banner instead of through it.
        float postH = size.y + 3.0f;
        // For a size of (10, 4, 2) the posts are 7 high, centred at x = ±5.3 and y = 1.5, and so
        // run from -2 to 5. The banner is centred at 4.55, which puts its top level with theirs,
        // and its width of 11 ends flush with their outer faces.
        auto post = MeshGenerator::Box({0.4f, postH, 0.4f});
        Part(piece, "CheckPointPostLeft", post, post_, {-halfW - 0.3f, -halfH + postH / 2, 0});
        Part(piece, "CheckPointPostRight", post, post_, {halfW + 0.3f, -halfH + postH / 2, 0});
        Part(piece, "CheckPointBanner", MeshGenerator::Box({size.x + 1.0f, 0.9f, 0.35f}), gate_,
             {0, -halfH + postH - 0.45f, 0});
    } else if (tag == "Nitro") {
        auto crystal = std::make_shared<Mesh>("NitroCrystal");
        auto cone = MeshGenerator::Cone(0.75f, 1.0f, 4);
        crystal->Append(*cone, At({0, 0, 0}));
        glm::mat4 flip(1);  // half a turn about x: the lower point
        // Negating two axes is a rotation, so the triangles keep their winding; negating y alone
        // would mirror the cone and turn its faces inside out.
        flip[1][1] = -1;
        flip[2][2] = -1;
        crystal->Append(*cone, flip);
        GameObject& c = Part(piece, "NitroCrystal", crystal, nitro_, {0, 0.2f, 0});
        auto* spin = c.AddComponent<Spin>();
        spin->degreesPerSecond = 120;
        spin->bobHeight = 0.25f;
    } else if (tag == "DeadZone") {
        // The zone stays invisible; its floor is the land far below the track, with trees, so the
        // drop reads as a drop. The zone's top is crossed (and the run lost) before the floor.
        glm::vec2 span(std::min(size.x * 2, 3000.0f), std::min(size.z * 2, 3000.0f));
        auto land = std::make_shared<Mesh>("DeadZoneFloor");
        land->Append(*MeshGenerator::Plane(span.x, span.y, span / 8.0f, glm::vec4(1)), glm::mat4(1), true);
        // Seen only from the track far above: no crown base, no trunk ends.
        auto crown = MeshGenerator::Cone(2.4f, 6, 9, {0.16f, 0.42f, 0.18f, 1}, false);
        auto trunk = MeshGenerator::Cylinder(0.4f, 2, 8, {0.42f, 0.28f, 0.16f, 1}, false);
        constexpr int kTrees = 90;
        // Makes room for all trees at once, so that the 180 appends below need not keep growing
        // the arrays.
        land->Reserve(land->vertices.size() + kTrees * (trunk->vertices.size() + crown->vertices.size()),
                      land->indices.size() + kTrees * (trunk->indices.size() + crown->indices.size()));
        for (int i = 0; i < kTrees; ++i) {
            // A golden-angle scatter: even, and the same every time.
            float a = static_cast<float>(i) * 2.39996f, r = std::sqrt((static_cast<float>(i) + 0.5f) / kTrees) * 0.48f;
            // The square root spreads the trees evenly by area instead of crowding them at the
            // centre. The radius runs from about 0.036 of the span for the first tree to 0.479 for
            // the last, so each stands inside the floor's edge at 0.5.
            glm::vec3 at(std::cos(a) * r * span.x, 0, std::sin(a) * r * span.y);
            // Sizes cycle through 0.8, 0.95, 1.1 and 1.25.
            float k = 0.8f + 0.15f * static_cast<float>(i % 4);
            glm::mat4 m = At(at);
            // Scaling the first three columns leaves the position alone. The offsets below are
            // multiplied in afterwards and so scale too, which keeps each trunk's foot on the
            // floor at every size.
            m[0] *= k;
            m[1] *= k;
            m[2] *= k;
            // Every tree goes straight into the floor's second sub-mesh, the one the tree material draws.
            land->Append(*trunk, m * At({0, 1, 0}), i == 0);
            // The crown starts at 1.6, below the trunk's top at 2, which hides the trunk's open
            // end.
            land->Append(*crown, m * At({0, 1.6f, 0}));
        }
        GameObject& floor = Part(piece, "DeadZoneFloor", land, grass_, {0, -halfH, 0});
        // Part sets a single material, so the one for the trees' sub-mesh is added here, after the
        // grass.
        floor.GetComponent<MeshRenderer>()->materials.push_back(trees_);
    } else if (tag == "BoostPad") {
        // A thin plate on the road and chevrons on it, pointing along +z.
        auto pad = std::make_shared<Mesh>("BoostPad");
        // The plate fills heights 0.005 to 0.055 above the zone's floor and the bars 0.06 to 0.1,
        // so no two faces share a plane and flicker.
        pad->Append(*MeshGenerator::Box({size.x, 0.05f, size.z}, {0.35f, 0.18f, 0.05f, 1}), At({0, 0.03f, 0}));
        auto bar = MeshGenerator::Box({0.35f, 0.04f, size.x * 0.45f}, glm::vec4(1));
        // A length of 4 gives a step of 1.2 and rows at -1.2, 0 and 1.2; the limit of 0.31 instead
        // of 0.3 absorbs rounding, so the last row is not lost. The minimum step of 0.5 keeps the
        // loop moving when the pad is very short.
        for (float z = -size.z * 0.3f; z <= size.z * 0.31f; z += std::max(size.z * 0.3f, 0.5f))
            for (float side : {-1.0f, 1.0f}) {
                // Each half of a chevron leans back from the tip, at 40 degrees to the way on.
                glm::mat4 m = At({side * size.x * 0.17f, 0.08f, z - size.x * 0.12f});
                float a = glm::radians(side * 40.0f);
                glm::mat4 turn(1);
                turn[0] = {std::cos(a), 0, -std::sin(a), 0};
                turn[2] = {std::sin(a), 0, std::cos(a), 0};
                pad->Append(*bar, m * turn);
            }
        Part(piece, "BoostPadPlate", pad, boost_, {0, -halfH, 0});
    } else if (tag == "Finish") {
        float postH = size.y + 3;
        // Built like the checkpoint gate but heavier: for a size of (10, 4, 2) the posts stand at
        // x = ±5.6, and the banner, 12 wide, ends flush with their outer faces at 6.
        auto post = MeshGenerator::Box({0.8f, postH, 0.8f});
        Part(piece, "FinishPostLeft", post, post_, {-halfW - 0.6f, -halfH + postH / 2, 0});
        Part(piece, "FinishPostRight", post, post_, {halfW + 0.6f, -halfH + postH / 2, 0});
        Part(piece, "FinishBanner", MeshGenerator::Box({size.x + 2.0f, 1.6f, 0.6f}), finish_,
             {0, -halfH + postH - 0.8f, 0});
    }
}

}  // namespace vorn

namespace vorn {

void TrackArt::Shell(GameObject& piece, const std::vector<std::vector<glm::vec3>>& rows, const std::string& name) {
    if (rows.size() < 2 || rows.front().size() < 2) return;
    glm::mat4 toLocal = piece.transform().worldToLocalMatrix();
    auto mesh = std::make_shared<Mesh>(name);
    // Every row needs as many points as the first, because this count indexes all of them.
    std::size_t across = rows.front().size();
    float along = 0;
    // Bands along the wall every few units, so that its speed reads; the rim is bright.
    const glm::vec4 bandA{0.78f, 0.78f, 0.8f, 1}, bandB{0.62f, 0.64f, 0.7f, 1}, rim{0.98f, 0.72f, 0.12f, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Length is measured along the middle point of the rows, so a whole row shares one band.
        // Bands are 4 units long: 3 falls in bandA, 5 in bandB and 9 in bandA again.
        if (i > 0) along += glm::distance(rows[i - 1][across / 2], rows[i][across / 2]);
        glm::vec4 band = static_cast<int>(along / 4) % 2 == 0 ? bandA : bandB;
        for (std::size_t j = 0; j < across; ++j) {
            mesh->vertices.push_back(glm::vec3(toLocal * glm::vec4(rows[i][j], 1)));
            // The row's first or last point is the top of the wall, whichever stands higher.
            bool top = (j == 0 && rows[i][0].y > rows[i][across - 1].y) ||
                (j == across - 1 && rows[i][across - 1].y > rows[i][0].y);
            // Heights are compared in world space, so a tilted piece still gets its rim on the
            // upper edge. When both ends are equally high, neither is bright.
            mesh->colors.push_back(top ? rim : band);
        }
    }
    // Vertices lie row by row: with 5 across, point 3 of row 2 is index 13.
    auto at = [&](std::size_t i, std::size_t j) { return static_cast<std::uint32_t>(i * across + j); };
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = 0; j + 1 < across; ++j) {
            // The corners go round one cell, a and d on this row, b and c on the next; its two
            // triangles share the diagonal from a to c.
            std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});  // the driving side
        }
    // The back, seen from outside the wall: the same points, wound the other way.
    std::size_t front = mesh->vertices.size();
    for (std::size_t k = 0; k < front; ++k) {
        mesh->vertices.push_back(mesh->vertices[k]);
        mesh->colors.push_back({0.45f, 0.45f, 0.48f, 1});
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = 0; j + 1 < across; ++j) {
            auto o = static_cast<std::uint32_t>(front);
            std::uint32_t a = o + at(i, j), b = o + at(i + 1, j), c = o + at(i + 1, j + 1), d = o + at(i, j + 1);
            mesh->indices.insert(mesh->indices.end(), {a, c, b, a, d, c});
        }
    // Runs once both sides have their triangles, since the normals come from them.
    mesh->RecalculateNormals();
    GameObject& o = GameObject::Create(name, &piece.transform());
    o.layer = piece.layer;
    Draw(o, mesh, {shell_});
}

void TrackArt::SwingArm(GameObject& pivot, GameObject& head, float armLength, const glm::vec3& headSize, bool deadly) {
    // The rod is centred halfway down, so an arm of 6 runs from the pivot at 0 to -6. The head is
    // drawn where it already stands; placing it at the arm's end is up to the caller.
    Part(pivot, "SwingRod", MeshGenerator::Box({0.25f, armLength, 0.25f}), post_, {0, -armLength * 0.5f, 0});
    Part(pivot, "SwingHub", MeshGenerator::Cylinder(0.45f, 0.6f, 12), pillar_, {0, 0, 0});
    Draw(head, MeshGenerator::Box(headSize), {deadly ? deadly_ : hurdle_});
}

// The frame's origin lies at ground level midway between the posts. With span 12 and height 8 the
// posts run from 0 to 8 at x = ±6; the beam is 12.6 wide to reach their outer faces and is centred
// at 8, so it overlaps their tops.
void TrackArt::Gantry(GameObject& frame, float span, float height) {
    auto post = MeshGenerator::Box({0.6f, height, 0.6f});
    Part(frame, "GantryPostLeft", post, pillar_, {-span * 0.5f, height * 0.5f, 0});
    Part(frame, "GantryPostRight", post, pillar_, {span * 0.5f, height * 0.5f, 0});
    Part(frame, "GantryBeam", MeshGenerator::Box({span + 0.6f, 0.6f, 0.8f}), pillar_, {0, height, 0});
}

}  // namespace vorn
