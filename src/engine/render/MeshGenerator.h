#pragma once
// Procedural meshes for the track pieces, vehicles and props: boxes, ramps (wedges), cylinders and
// wheels, cones, spheres, ground planes, and road strips along a TrackPath.
//
// Every generator centres its shape as its comment says, paints it one colour (vertex colours, so
// one material can serve many props) and gives faces their own vertices where edges should look
// sharp. Sizes that are not positive are taken as 1 so a bad designer value never yields an empty
// or broken mesh.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/TrackPath.h"

namespace vorn {

// The look of a road strip's cross-section, left to right: curb, asphalt, centre dashes, asphalt,
// curb; the sides and underside in the side colour.
struct TrackStripStyle {
    float thickness = 0.6f;
    float curbWidth = 0.9f;
    float curbHeight = 0.12f;
    float curbLength = 2;  // alternating colour blocks along the curbs
    float centreLineWidth = 0.3f;
    float dashLength = 3;  // 0: no centre line
    float railHeight = 0;  // low walls on both edges; 0 for none
    glm::vec4 asphalt{0.23f, 0.24f, 0.27f, 1};
    glm::vec4 line{0.95f, 0.95f, 0.9f, 1};
    glm::vec4 curbA{0.86f, 0.16f, 0.14f, 1};
    glm::vec4 curbB{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 side{0.42f, 0.34f, 0.26f, 1};
    glm::vec4 rail{0.9f, 0.75f, 0.1f, 1};
};

class MeshGenerator {
public:
    // Centred on the origin.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1));
    // A ramp: footprint centred on the origin, standing on y = 0, rising towards +z to size.y.
    static std::shared_ptr<Mesh> Wedge(const glm::vec3& size, const glm::vec4& color = glm::vec4(1));
    // Axis along y, centred on the origin. Without caps, only the side: for parts whose ends are
    // always hidden (a trunk in the ground and its crown).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24,
                                          const glm::vec4& color = glm::vec4(1), bool capped = true);
    // A wheel: axle along x, centred; dark tread with a light hub whose spokes show the turning.
    static std::shared_ptr<Mesh> Wheel(float radius, float width, int segments = 24);
    // Base on y = 0, tip at y = height; without the base cap when `capped` is false.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24,
                                      const glm::vec4& color = glm::vec4(1), bool capped = true);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16,
                                        const glm::vec4& color = glm::vec4(1));
    // Lying on y = 0, facing up, centred; texture coordinates repeat `tiles` times across.
    static std::shared_ptr<Mesh> Plane(float width, float length, const glm::vec2& tiles = glm::vec2(1),
                                       const glm::vec4& color = glm::vec4(1));
    // Road geometry for every strip of the path, in the path's coordinates. Texture coordinates run
    // 0..1 across the road and one unit per road width along it.
    static std::shared_ptr<Mesh> TrackStrip(const TrackPath& path, const TrackStripStyle& style = {});
    // The same road along samples laid by someone else (the physics track builder), in their
    // coordinates; fewer than two samples make an empty mesh.
    static std::shared_ptr<Mesh> RoadStrip(const std::vector<TrackSample>& samples, const TrackStripStyle& style = {});
};

}  // namespace vorn
