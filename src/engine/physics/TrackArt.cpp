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
    road_ = Mat("TrackRoad", glm::vec4(1));
    road_->SetFloat("_Glossiness", 0.12f);
    pillar_ = Mat("TrackPillar", {0.62f, 0.6f, 0.58f, 1});
    post_ = Mat("TrackPost", {0.95f, 0.95f, 0.95f, 1});
    post_->SetFloat("_Glossiness", 0.4f);
    gate_ = Mat("CheckPointBanner", CuePalette::Of(Cue::CheckPoint));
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
}

void TrackArt::Road(GameObject& piece, const std::vector<TrackSample>& worldSamples) {
    if (worldSamples.size() < 2) return;
    glm::mat4 toLocal = piece.transform().worldToLocalMatrix();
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
        auto pillar = MeshGenerator::Cylinder(0.5f, 1, 10, glm::vec4(1));
        auto supports = std::make_shared<Mesh>("Pillars");
        for (std::size_t i = 0; i < worldSamples.size(); i += 5) {
            const TrackSample& s = worldSamples[i];
            float bottom = s.position.y - road.thickness, height = bottom - groundY;
            if (height < 1 || s.up.y < 0.7f) continue;
            glm::vec3 foot(s.position.x, groundY + height / 2, s.position.z);
            glm::mat4 m = At(glm::vec3(toLocal * glm::vec4(foot, 1))) * glm::mat4(dirs);
            m = m * glm::mat4(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, height, 0), glm::vec3(0, 0, 1)));
            supports->Append(*pillar, m);
        }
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
    float halfW = size.x / 2, halfH = size.y / 2;
    if (tag == "CheckPoint") {
        // Tall enough that the chase camera, high behind a car climbing a ramp just past the
        // gate, passes under the banner instead of through it.
        float postH = size.y + 3.0f;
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
        land->Reserve(land->vertices.size() + kTrees * (trunk->vertices.size() + crown->vertices.size()),
                      land->indices.size() + kTrees * (trunk->indices.size() + crown->indices.size()));
        for (int i = 0; i < kTrees; ++i) {
            // A golden-angle scatter: even, and the same every time.
            float a = static_cast<float>(i) * 2.39996f, r = std::sqrt((static_cast<float>(i) + 0.5f) / kTrees) * 0.48f;
            glm::vec3 at(std::cos(a) * r * span.x, 0, std::sin(a) * r * span.y);
            float k = 0.8f + 0.15f * static_cast<float>(i % 4);
            glm::mat4 m = At(at);
            m[0] *= k;
            m[1] *= k;
            m[2] *= k;
            // Every tree goes straight into the floor's second sub-mesh, the one the tree material draws.
            land->Append(*trunk, m * At({0, 1, 0}), i == 0);
            land->Append(*crown, m * At({0, 1.6f, 0}));
        }
        GameObject& floor = Part(piece, "DeadZoneFloor", land, grass_, {0, -halfH, 0});
        floor.GetComponent<MeshRenderer>()->materials.push_back(trees_);
    } else if (tag == "Finish") {
        float postH = size.y + 3;
        auto post = MeshGenerator::Box({0.8f, postH, 0.8f});
        Part(piece, "FinishPostLeft", post, post_, {-halfW - 0.6f, -halfH + postH / 2, 0});
        Part(piece, "FinishPostRight", post, post_, {halfW + 0.6f, -halfH + postH / 2, 0});
        Part(piece, "FinishBanner", MeshGenerator::Box({size.x + 2.0f, 1.6f, 0.6f}), finish_,
             {0, -halfH + postH - 0.8f, 0});
    }
}

}  // namespace vorn
