// Procedural meshes. Sections: building helpers · primitives · road strips.
#include "engine/render/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace vorn {

namespace {

// Zero, negative, infinite and NaN sizes become 1, so a bad argument still gives a solid shape;
// NaN fails the first comparison.
float Positive(float v) { return v > 0 && std::isfinite(v) ? v : 1.0f; }
// The lower limit keeps a ring from collapsing into a flat shape, and 256 bounds the size of the
// mesh.
int Segments(int n, int least) { return std::clamp(n, least, 256); }

// ---- building helpers -------------------------------------------------------------------------

struct Builder {
    // Borrowed from the caller. Vertex pushes to all four per-vertex arrays together, so they stay
    // in step if they were in step at the start.
    Mesh& m;

    void Reserve(std::size_t moreVertices, std::size_t moreIndices) {
        // Mesh::Reserve expects totals, so what the mesh already holds is added.
        m.Reserve(m.vertices.size() + moreVertices, m.indices.size() + moreIndices);
    }

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c,
                         const glm::vec2& uv = glm::vec2(0)) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(c);
        m.uv.push_back(uv);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    // A triangle facing `outward` whichever order its corners came in.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        // The cross product points to the side the triangle faces. For corners (0,0,0), (1,0,0),
        // (0,0,1) it is (0,-1,0); with an outward of (0,1,0) the dot product is -1 and b and c
        // change places. Callers therefore need a correct outward direction but no particular
        // winding.
        glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        m.indices.push_back(a);
        m.indices.push_back(b);
        m.indices.push_back(c);
    }
    // Four corners in order around the quad, one normal for all of them.
    void Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, const glm::vec3& n,
              const glm::vec4& c, const glm::vec2& uv0 = glm::vec2(0, 0), const glm::vec2& uv1 = glm::vec2(1, 0),
              const glm::vec2& uv2 = glm::vec2(1, 1), const glm::vec2& uv3 = glm::vec2(0, 1)) {
        Quad4(p0, p1, p2, p3, n, n, n, n, c, uv0, uv1, uv2, uv3);
    }
    void Quad4(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, const glm::vec3& n0,
               const glm::vec3& n1, const glm::vec3& n2, const glm::vec3& n3, const glm::vec4& c, const glm::vec2& uv0,
               const glm::vec2& uv1, const glm::vec2& uv2, const glm::vec2& uv3) {
        // Each quad gets four vertices of its own, so neighbouring faces can differ in normal,
        // colour and texture coordinates at a common edge.
        auto a = Vertex(p0, n0, c, uv0), b = Vertex(p1, n1, c, uv1), d = Vertex(p2, n2, c, uv2),
             e = Vertex(p3, n3, c, uv3);
        // Only the sign of a dot product with this sum matters, so it is not normalised, but the
        // four normals must not cancel out. The quad is split along the diagonal from p0 to p2.
        glm::vec3 outward = n0 + n1 + n2 + n3;
        Tri(a, b, d, outward);
        Tri(a, d, e, outward);
    }
};

std::shared_ptr<Mesh> Made(const char* name) { return std::make_shared<Mesh>(name); }

}  // namespace

// ---- primitives -------------------------------------------------------------------------------

std::shared_ptr<Mesh> MeshGenerator::Box(const glm::vec3& size, const glm::vec4& color) {
    auto mesh = Made("Box");
    Builder b{*mesh};
    glm::vec3 h(Positive(size.x) / 2, Positive(size.y) / 2, Positive(size.z) / 2);
    // Each axis gives two opposite faces, and u and v are the two other axes: axis 1 takes u = 2
    // and v = 0. Six faces make 24 vertices and 36 indices.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = sign;
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // The corners run in the same order for both signs, which is the wrong winding for one
            // of the two faces; Tri turns that one round.
            auto corner = [&](float su, float sv) {
                glm::vec3 p(0);
                p[axis] = sign * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n, color);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Wedge(const glm::vec3& size, const glm::vec4& color) {
    auto mesh = Made("Wedge");
    Builder b{*mesh};
    float w = Positive(size.x) / 2, h = Positive(size.y), l = Positive(size.z) / 2;
    // The low edge is at z = -l and the high edge at z = +l. The base lies at y = 0, while Box is
    // centred on the origin in height as well.
    glm::vec3 bl(-w, 0, -l), br(w, 0, -l), fl(-w, 0, l), fr(w, 0, l), tl(-w, h, l), tr(w, h, l);
    b.Quad(bl, br, fr, fl, glm::vec3(0, -1, 0), color);
    b.Quad(fl, fr, tr, tl, glm::vec3(0, 0, 1), color);
    // The slope runs along (0, h, 2l), since l is half the length, and its dot product with (0,
    // 2l, -h) is zero. A height of 1 and a length of 2 give the direction (0, 2, -1).
    b.Quad(bl, br, tr, tl, glm::normalize(glm::vec3(0, 2 * l, -h)), color);
    for (float sx : {-1.0f, 1.0f}) {
        glm::vec3 n(sx, 0, 0);
        auto a = b.Vertex(glm::vec3(sx * w, 0, -l), n, color), c = b.Vertex(glm::vec3(sx * w, 0, l), n, color),
             d = b.Vertex(glm::vec3(sx * w, h, l), n, color);
        b.Tri(a, c, d, n);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Cylinder(float radius, float height, int segments, const glm::vec4& color,
                                              bool capped) {
    auto mesh = Made("Cylinder");
    Builder b{*mesh};
    float r = Positive(radius), hh = Positive(height) / 2;
    int n = Segments(segments, 3);
    auto at = [&](int i) {
        // The axis is y. Index n comes back to the direction of index 0, which closes the ring.
        float a = 2 * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        return glm::vec3(std::cos(a), 0, std::sin(a));
    };
    for (int i = 0; i < n; ++i) {
        glm::vec3 d0 = at(i), d1 = at(i + 1);
        float u0 = static_cast<float>(i) / static_cast<float>(n),
              u1 = static_cast<float>(i + 1) / static_cast<float>(n);
        // The radial normals d0 and d1 are the same for the segments on either side of an edge, so
        // the wall shades as round although its vertices are not shared. The last segment ends at
        // u = 1 and not at 0, which keeps the texture from running backwards across it.
        b.Quad4(d0 * r + glm::vec3(0, -hh, 0), d1 * r + glm::vec3(0, -hh, 0), d1 * r + glm::vec3(0, hh, 0),
                d0 * r + glm::vec3(0, hh, 0), d0, d1, d1, d0, color, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
        if (!capped) continue;
        for (float sy : {-1.0f, 1.0f}) {
            glm::vec3 up(0, sy, 0);
            // The caps need vertices of their own because their normals point along the axis;
            // sharing the wall's would round off the rim.
            auto c = b.Vertex(up * hh, up, color), p = b.Vertex(d0 * r + up * hh, up, color),
                 q = b.Vertex(d1 * r + up * hh, up, color);
            b.Tri(c, p, q, up);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Wheel(float radius, float width, int segments) {
    auto mesh = Made("Wheel");
    Builder b{*mesh};
    const glm::vec4 tread(0.1f, 0.1f, 0.11f, 1), wall(0.16f, 0.16f, 0.17f, 1), hubLight(0.82f, 0.83f, 0.86f, 1),
        hubDark(0.35f, 0.36f, 0.4f, 1);
    float r = Positive(radius), hw = Positive(width) / 2, hub = r * 0.6f;
    // At least ten segments, so that each of the ten hub sectors below gets one or more.
    int n = Segments(segments, 10);
    auto at = [&](int i) {
        float a = 2 * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        // The circle lies in the y-z plane, so the wheel turns about x.
        return glm::vec3(0, std::cos(a), std::sin(a));
    };
    for (int i = 0; i < n; ++i) {
        glm::vec3 d0 = at(i), d1 = at(i + 1);
        b.Quad4(d0 * r + glm::vec3(-hw, 0, 0), d1 * r + glm::vec3(-hw, 0, 0), d1 * r + glm::vec3(hw, 0, 0),
                d0 * r + glm::vec3(hw, 0, 0), d0, d1, d1, d0, tread, {0, 0}, {1, 0}, {1, 1}, {0, 1});
        // Five light spokes on a dark hub, so a turning wheel reads as turning.
        bool spoke = (i * 10 / n) % 2 == 0;
        for (float sx : {-1.0f, 1.0f}) {
            glm::vec3 side(sx, 0, 0), face = side * hw;
            // The tyre wall is the ring from the hub's radius out to the tread; the triangle after
            // it fills the hub from the centre.
            b.Quad(face + d0 * hub, face + d1 * hub, face + d1 * r, face + d0 * r, side, wall);
            auto c = b.Vertex(face, side, spoke ? hubLight : hubDark),
                 p = b.Vertex(face + d0 * hub, side, spoke ? hubLight : hubDark),
                 q = b.Vertex(face + d1 * hub, side, spoke ? hubLight : hubDark);
            b.Tri(c, p, q, side);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Cone(float radius, float height, int segments, const glm::vec4& color,
                                          bool capped) {
    auto mesh = Made("Cone");
    Builder b{*mesh};
    float r = Positive(radius), h = Positive(height);
    int n = Segments(segments, 3);
    // The base circle lies at y = 0, with the tip straight above its centre.
    glm::vec3 tip(0, h, 0);
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(n),
              a1 = 2 * glm::pi<float>() * static_cast<float>(i + 1) / static_cast<float>(n);
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // The side falls from (0, h) to (r, 0) in the plane of d and up, and (h, r) is
        // perpendicular to that line. A radius of 1 and a height of 2 give the direction (2, 1).
        auto slant = [&](const glm::vec3& d) { return glm::normalize(d * h + glm::vec3(0, r, 0)); };
        glm::vec3 mid = glm::normalize(d0 + d1);
        // The tip has no single normal, so each segment makes its own tip vertex with the normal
        // of the segment's middle. With three or more segments d0 and d1 are never opposite, so
        // mid has a length to normalise.
        auto t = b.Vertex(tip, slant(mid), color), p = b.Vertex(d0 * r, slant(d0), color),
             q = b.Vertex(d1 * r, slant(d1), color);
        b.Tri(t, p, q, slant(mid));
        if (!capped) continue;
        glm::vec3 down(0, -1, 0);
        auto c = b.Vertex(glm::vec3(0), down, color), p2 = b.Vertex(d0 * r, down, color),
             q2 = b.Vertex(d1 * r, down, color);
        b.Tri(c, p2, q2, down);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Sphere(float radius, int segments, int rings, const glm::vec4& color) {
    auto mesh = Made("Sphere");
    Builder b{*mesh};
    float r = Positive(radius);
    int n = Segments(segments, 3), m = Segments(rings, 2);
    // Both loops include their last step, giving (m + 1) rows of (n + 1) vertices. The first and
    // last columns coincide in space but carry u = 0 and u = 1, which the texture seam needs.
    for (int j = 0; j <= m; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(m), phi = glm::pi<float>() * v;
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n), theta = 2 * glm::pi<float>() * u;
            // This is a unit vector, so it serves both as the normal and, times the radius, as the
            // position. Row 0 is the top pole.
            glm::vec3 d(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Vertex(d * r, d, color, glm::vec2(u, 1 - v));
        }
    }
    // Must match the order in which the loops above made the vertices, row by row.
    auto idx = [&](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i) {
            glm::vec3 out = mesh->normals[idx(i, j)] + mesh->normals[idx(i + 1, j + 1)];
            // On the first row both upper corners sit on the pole, and on the last row both lower
            // ones do, so one triangle of each cell there would have no area and is left out.
            // Eight segments and four rings give 8 + 16 + 16 + 8 = 48 triangles.
            if (j > 0) b.Tri(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1), out);
            if (j < m - 1) b.Tri(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1), out);
        }
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::Plane(float width, float length, const glm::vec2& tiles, const glm::vec4& color) {
    auto mesh = Made("Plane");
    Builder b{*mesh};
    float w = Positive(width) / 2, l = Positive(length) / 2;
    // Tile counts that are not finite become 1. Zero and negative counts pass through to the
    // texture coordinates.
    glm::vec2 t(std::isfinite(tiles.x) ? tiles.x : 1, std::isfinite(tiles.y) ? tiles.y : 1);
    b.Quad(glm::vec3(-w, 0, -l), glm::vec3(w, 0, -l), glm::vec3(w, 0, l), glm::vec3(-w, 0, l), glm::vec3(0, 1, 0),
           color, {0, 0}, {t.x, 0}, {t.x, t.y}, {0, t.y});
    return mesh;
}

// ---- road strips ------------------------------------------------------------------------------

namespace {

// One strip of road: curbs, asphalt and dashes on top, sides, underside and end caps.
void AddRoad(Mesh& mesh, const std::vector<TrackSample>& strip, const TrackStripStyle& style) {
    Builder b{mesh};
    // The underside stays at least 0.05 below the surface even for a zero or negative thickness,
    // while curbs and rails may vanish entirely.
    const float T = std::max(0.05f, style.thickness), hC = std::max(0.0f, style.curbHeight);
    const float rail = std::max(0.0f, style.railHeight), railW = 0.35f;
    // A segment needs two samples, and the unsigned size() - 1 below would wrap round on an empty
    // strip.
    if (strip.size() < 2) return;
    {
        // At most thirteen bands of four corners per segment, and the two end caps.
        constexpr std::size_t kBands = 13;
        b.Reserve((strip.size() - 1) * kBands * 4 + 8, (strip.size() - 1) * kBands * 6 + 12);
        for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
            const TrackSample& s0 = strip[i];
            const TrackSample& s1 = strip[i + 1];
            // The limits keep the cross-section in order: at a width of 10 the curbs take at most
            // 3 each and the centre line at most 2, which leaves asphalt between them. The width
            // must be above zero, since clamp needs its limits in order and UV divides by it.
            float W = s0.width, c = std::clamp(style.curbWidth, 0.0f, W * 0.3f),
                  cl = std::clamp(style.centreLineWidth, 0.0f, W * 0.2f);
            // The middle of the segment picks one colour for all of it, so the pattern can be no
            // finer than the sample spacing. With a curb length of 2, a segment from 4 to 5 has
            // its middle at 4.5, and floor(2.25) = 2 is even, so it takes curbA.
            float mid = (s0.distance + s1.distance) / 2;
            bool blockA = static_cast<long>(std::floor(mid / std::max(0.1f, style.curbLength))) % 2 == 0;
            bool dash = style.dashLength > 0 && static_cast<long>(std::floor(mid / style.dashLength)) % 2 == 0;
            glm::vec4 curb = blockA ? style.curbA : style.curbB;

            auto frame = [](const TrackSample& s) {
                // With up along y and forward along z this gives x, the engine's right. Forward
                // need not have unit length, but it must not be parallel to up.
                glm::vec3 up = glm::normalize(s.up), right = glm::normalize(glm::cross(up, s.forward));
                return std::pair{right, up};
            };
            // Plain names, not structured bindings: the lambdas below capture them (clang 14 cannot).
            const auto f0 = frame(s0), f1 = frame(s1);
            const glm::vec3 r0 = f0.first, u0 = f0.second, r1 = f1.first, u1 = f1.second;
            // P0 and P1 place a point of the cross-section at either end of the segment, each in
            // its own frame, so a banked or twisting road follows its samples.
            auto P0 = [&](float x, float y) { return s0.position + r0 * x + u0 * y; };
            auto P1 = [&](float x, float y) { return s1.position + r1 * x + u1 * y; };
            // Dividing the distance by the width as well keeps the texture's proportions: on a
            // road 8 wide, u runs from 0 to 1 across and v reaches 2 after 16 units.
            auto UV = [&](float x, float d) { return glm::vec2((x + W / 2) / W, d / W); };
            // A band between (xa, ya) and (xb, yb) of the cross-section, from s0 to s1, facing `side`
            // in the frame (x: right, y: up).
            auto band = [&](float xa, float ya, float xb, float yb, glm::vec2 side, const glm::vec4& col) {
                // The facing direction is turned into each end's own frame, so shading changes
                // gradually along a bend instead of in steps.
                glm::vec3 n0 = glm::normalize(r0 * side.x + u0 * side.y),
                          n1 = glm::normalize(r1 * side.x + u1 * side.y);
                b.Quad4(P0(xa, ya), P0(xb, yb), P1(xb, yb), P1(xa, ya), n0, n0, n1, n1, col, UV(xa, s0.distance),
                        UV(xb, s0.distance), UV(xb, s1.distance), UV(xa, s1.distance));
            };
            // The edges from left to right: outer and inner side of the left curb, then, at x4 and
            // x5, inner and outer side of the right one. A width of 8 with curbs of 0.5 gives -4,
            // -3.5, 3.5 and 4.
            float x0 = -W / 2, x1 = x0 + c, x5 = W / 2, x4 = x5 - c;
            // Top: curbs, asphalt and the centre dashes.
            band(x0, hC, x1, hC, {0, 1}, curb);
            band(x4, hC, x5, hC, {0, 1}, curb);
            if (style.dashLength > 0 && cl > 0) {
                band(x1, 0, -cl / 2, 0, {0, 1}, style.asphalt);
                // Between dashes the middle band is still built, in the asphalt colour, as leaving
                // it out would open a hole in the road.
                band(-cl / 2, 0, cl / 2, 0, {0, 1}, dash ? style.line : style.asphalt);
                band(cl / 2, 0, x4, 0, {0, 1}, style.asphalt);
            } else {
                band(x1, 0, x4, 0, {0, 1}, style.asphalt);
            }
            // These are the curbs' inner walls, from the asphalt up to the curb tops; with flat
            // curbs they would have no area.
            if (hC > 0) {
                band(x1, 0, x1, hC, {1, 0}, curb);
                band(x4, 0, x4, hC, {-1, 0}, curb);
            }
            // Sides and underside; rails stand on the curbs.
            float top = hC + rail;
            // One band covers the outer side from the underside to the rail's top, so the rails
            // below need no outer face of their own.
            band(x0, -T, x0, top, {-1, 0}, style.side);
            band(x5, -T, x5, top, {1, 0}, style.side);
            // The underside is darkened to 70 percent, with the alpha left alone.
            band(x0, -T, x5, -T, {0, -1}, style.side * glm::vec4(0.7f, 0.7f, 0.7f, 1));
            if (rail > 0) {
                // The rail's inner face starts at the curb top and stands railW in from the road's
                // edge; the two bands at height top close it from above.
                band(x0 + railW, hC, x0 + railW, top, {1, 0}, style.rail);
                band(x5 - railW, hC, x5 - railW, top, {-1, 0}, style.rail);
                band(x0, top, x0 + railW, top, {0, 1}, style.rail);
                band(x5 - railW, top, x5, top, {0, 1}, style.rail);
            }
        }
        // End caps, so the start and end of a strip (and the lips of a gap) read as solid.
        for (bool atEnd : {false, true}) {
            const TrackSample& s = atEnd ? strip.back() : strip.front();
            glm::vec3 up = glm::normalize(s.up), right = glm::normalize(glm::cross(up, s.forward));
            // The front cap faces back along the road and the rear cap faces forward, both away
            // from the strip.
            glm::vec3 n = glm::normalize(s.forward) * (atEnd ? 1.0f : -1.0f);
            float W = s.width, top = hC + rail;
            auto P = [&](float x, float y) { return s.position + right * x + up * y; };
            // The cap reaches from the underside to the curb height and does not cover the rails'
            // ends.
            b.Quad(P(-W / 2, -T), P(W / 2, -T), P(W / 2, top > 0 ? hC : 0), P(-W / 2, top > 0 ? hC : 0), n, style.side);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshGenerator::TrackStrip(const TrackPath& path, const TrackStripStyle& style) {
    auto mesh = Made("Track");
    // Strips are built one at a time, so both lips of a gap get end caps. All go into one mesh
    // without a sub-mesh list, which makes them a single sub-mesh.
    for (const auto& strip : path.Strips()) AddRoad(*mesh, strip, style);
    return mesh;
}

std::shared_ptr<Mesh> MeshGenerator::RoadStrip(const std::vector<TrackSample>& samples, const TrackStripStyle& style) {
    auto mesh = Made("Road");
    // Fewer than two samples give an empty mesh, not a null pointer.
    if (samples.size() >= 2) AddRoad(*mesh, samples, style);
    return mesh;
}

}  // namespace vorn
