#include "game/scenes/RoadCoverage.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include <glm/glm.hpp>

#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/RacingLine.h"

namespace vorn {

namespace {

struct Triangle {
    glm::vec3 a, b, c;
};

// The drawn triangles that face up, in world space, bucketed by the ground cells they cover.
class DrawnRoad {
public:
    static constexpr float kCell = 4;

    explicit DrawnRoad(GameObject& track) {
        for (MeshFilter* f : track.GetComponentsInChildren<MeshFilter>(true)) {
            if (!f->sharedMesh || !f->gameObject().GetComponent<MeshRenderer>()) continue;
            const Mesh& m = *f->sharedMesh;
            glm::mat4 world = f->transform().localToWorldMatrix();
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                Triangle t{glm::vec3(world * glm::vec4(m.vertices[m.indices[i]], 1)),
                           glm::vec3(world * glm::vec4(m.vertices[m.indices[i + 1]], 1)),
                           glm::vec3(world * glm::vec4(m.vertices[m.indices[i + 2]], 1))};
                glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
                if (glm::length(n) < 1e-8f || std::abs(glm::normalize(n).y) < 0.3f) continue;  // sides and ends
                glm::vec3 lo = glm::min(t.a, glm::min(t.b, t.c)), hi = glm::max(t.a, glm::max(t.b, t.c));
                std::size_t index = triangles_.size();
                triangles_.push_back(t);
                for (int x = Cell(lo.x); x <= Cell(hi.x); ++x)
                    for (int z = Cell(lo.z); z <= Cell(hi.z); ++z) cells_[{x, z}].push_back(index);
            }
        }
    }

    // The height of the drawn surface straight below or above `p` nearest to it, if any lies
    // within `reach`.
    bool HeightNear(const glm::vec3& p, float reach, float& height) const {
        auto it = cells_.find({Cell(p.x), Cell(p.z)});
        if (it == cells_.end()) return false;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i : it->second) {
            float y;
            if (!Below(triangles_[i], p.x, p.z, y)) continue;
            if (std::abs(y - p.y) < std::abs(best - p.y)) best = y;
        }
        if (std::abs(best - p.y) > reach) return false;
        height = best;
        return true;
    }

private:
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
    // Where the vertical line through (x, z) crosses the triangle.
    static bool Below(const Triangle& t, float x, float z, float& y) {
        glm::vec2 p(x, z), a(t.a.x, t.a.z), b(t.b.x, t.b.z), c(t.c.x, t.c.z);
        float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(d) < 1e-9f) return false;
        float u = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
        float v = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
        float w = 1 - u - v;
        constexpr float e = -1e-4f;
        if (u < e || v < e || w < e) return false;
        y = u * t.a.y + v * t.b.y + w * t.c.y;
        return true;
    }

    std::vector<Triangle> triangles_;
    std::map<std::pair<int, int>, std::vector<std::size_t>> cells_;
};

std::string At(const glm::vec3& p) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

}  // namespace

void RoadCoverage::Check(const RacingLine& line, GameObject& track, const std::string& file,
                         std::vector<std::string>& problems) {
    const auto& pts = line.points;
    if (pts.size() < 2) return;
    DrawnRoad drawn(track);
    bool offCollider = false, offDrawn = false;  // inside a stretch already reported
    std::size_t segments = line.closed ? pts.size() : pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const RacingLinePoint& from = pts[i];
        const RacingLinePoint& to = pts[(i + 1) % pts.size()];
        // A jump's flight: the loader lays it as points of kind Air, each ending a stretch of it.
        if (to.kind == RacingLineKind::Air || from.kind == RacingLineKind::Loop || to.kind == RacingLineKind::Loop) {
            offCollider = offDrawn = false;
            continue;
        }
        float length = glm::distance(from.position, to.position);
        // A closed line's last point may stand on its first, or within a few centimetres of it: no
        // stretch there to sample (its midpoint would be the very seam where the circuit closes).
        if (length < 0.05f) continue;
        int n = std::max(1, static_cast<int>(std::ceil(length / kStep)));
        for (int k = 0; k < n; ++k) {
            // Mid-metre samples: never exactly on the seam where two pieces meet.
            glm::vec3 p = from.position +
                (to.position - from.position) * ((static_cast<float>(k) + 0.5f) / static_cast<float>(n));
            RaycastHit hit;
            // From just above the line: what a wheel there would stand on (triggers aside).
            bool solid = Physics::Raycast(p + glm::vec3(0, kTolerance, 0), {0, -1, 0}, hit, 2 * kTolerance) &&
                hit.normal.y > 0.3f;
            if (!solid && !offCollider)
                problems.push_back(file + ": the racing line leaves the road's colliders at " + At(p));
            offCollider = !solid;
            float y;
            bool seen = drawn.HeightNear(p, kTolerance, y);
            if (!seen && !offDrawn) problems.push_back(file + ": no road is drawn under the racing line at " + At(p));
            offDrawn = !seen;
        }
    }
}

}  // namespace vorn
