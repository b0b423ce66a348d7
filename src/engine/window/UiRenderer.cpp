// ImGui drawing of the retained UI. Sections: geometry helpers · shapes · images · texts · controls
// · the frame.
#include "engine/window/UiRenderer.h"

#include <SDL.h>
#include <imgui/imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/render/CuePalette.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/WindowOverlay.h"

namespace vorn {

namespace {

constexpr float kPi = 3.14159265358979f;
// The pixel heights each face is baked at. They must stay in ascending order, because Font takes
// the first that is large enough, and the loops in Init and Font count these three by hand.
constexpr float kFontSizes[3] = {18, 36, 72};

// ---- geometry helpers -------------------------------------------------------------------------

ImU32 Color(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0), glm::vec4(1));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// A point of the element's rectangle by fractions (u across from the left, v down from the top), in
// window pixels; turned and scaled with the element.
struct Frame {
    // The top-left corner and the two edges as vectors in window pixels. For an upright 200 by 50
    // element at (10, 20), across is (200, 0), down is (0, 50) and P(0.5, 1) gives (110, 70).
    // Fractions below 0 or above 1 are allowed and land outside the element.
    glm::vec2 tl, across, down;
    // Corners 0, 1 and 3 are top left, top right and bottom left. Corner 2 is not read: the fourth
    // point follows from the two edges, so the element is taken to be a parallelogram.
    explicit Frame(const UiElement& e)
        : tl(e.corners[0]), across(e.corners[1] - e.corners[0]), down(e.corners[3] - e.corners[0]) {}
    ImVec2 P(float u, float v) const {
        glm::vec2 p = tl + across * u + down * v;
        return ImVec2(p.x, p.y);
    }
    float width() const { return glm::length(across); }
    float height() const { return glm::length(down); }
    // The centred square of the rectangle, as a frame of its own (symbols keep their shape).
    Frame Square() const {
        // Shortens the longer edge to the length of the shorter and moves the start by half of
        // what was cut. At 200 by 50, k is 0.25, the start moves right by 0.375 * 200 = 75 pixels
        // and the square is 50 wide.
        Frame f = *this;
        float w = width(), h = height();
        if (w > h && w > 0) {
            float k = h / w;
            f.tl = tl + across * (0.5f - k / 2);
            f.across = across * k;
        } else if (h > w && h > 0) {
            float k = w / h;
            f.tl = tl + down * (0.5f - k / 2);
            f.down = down * k;
        }
        return f;
    }
};

using Poly = std::vector<glm::vec2>;  // in fractions of a frame

// Fills a convex outline, given in either winding. Concave shapes go through FanFill or are split
// into convex pieces by the caller. Fewer than three points draw nothing, which is how an empty
// fill region ends here.
void FillPoly(ImDrawList* dl, const Frame& f, const Poly& poly, ImU32 col) {
    if (poly.size() < 3) return;
    std::vector<ImVec2> pts;
    pts.reserve(poly.size());
    for (auto& q : poly) pts.push_back(f.P(q.x, q.y));
    // ImGui's anti-aliased fill wants clockwise points on screen.
    float area = 0;
    // Sums twice the signed area. With y pointing down, a positive sum means clockwise: the square
    // (0,0), (1,0), (1,1), (0,1) gives 2. It is measured on the pixel points rather than the
    // fractions, because a mirrored element reverses the winding.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const ImVec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
}

// A fan of triangles around poly[0], in one piece (no seams where convex slices would meet):
// for pies and stars, which are not convex.
void FanFill(ImDrawList* dl, const Frame& f, const Poly& poly, ImU32 col) {
    if (poly.size() < 3) return;
    int n = static_cast<int>(poly.size());
    // Texture and vertex colour are multiplied when drawn, so pointing every vertex at the font
    // atlas's white texel gives a plain colour. This relies on the font atlas being the current
    // texture.
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // n points make n - 2 triangles. The counts must match the writes below exactly, since the
    // PrimWrite calls store into the reserved space without growing it.
    dl->PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may restart the index count for a large list, and before the
    // vertices are written, since each PrimWriteVtx advances the counter.
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    for (auto& q : poly) dl->PrimWriteVtx(f.P(q.x, q.y), white, col);
    // Triangles (0, i, i + 1). The last rim point is not joined back to the first, so a shape that
    // goes all the way round, such as the gear or the star, must repeat its first rim point at the
    // end.
    for (int i = 1; i + 1 < n; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
}

// The points are fractions of the frame but the thickness is in pixels, so callers work out a
// width from the element's size. Winding does not matter here, and `closed` adds the segment from
// the last point to the first.
void StrokePoly(ImDrawList* dl, const Frame& f, const Poly& poly, ImU32 col, float thickness, bool closed) {
    std::vector<ImVec2> pts;
    for (auto& q : poly) pts.push_back(f.P(q.x, q.y));
    dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), col, closed ? ImDrawFlags_Closed : 0, thickness);
}

// Points along an ellipse or an arc of it, with centre and radii in fractions. Angle 0 is right
// and, as v runs downward, a positive sweep goes clockwise on screen: kPi with a sweep of kPi is
// the upper half, from left over the top to right.
Poly Ellipse(glm::vec2 c, glm::vec2 r, int n = 40, float a0 = 0, float sweep = 2 * kPi) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        // A full turn divides by n, so the last point stops one step short of the first and none
        // is doubled: 40 points stand 9 degrees apart. An arc divides by n - 1 so that both of its
        // ends are reached, and therefore needs n to be at least 2.
        float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(std::abs(sweep) >= 2 * kPi ? n : n - 1);
        p.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return p;
}

// A rectangle with corners rounded by r pixels, in fractions of f.
Poly RoundRect(const Frame& f, float u0, float v0, float u1, float v1, float r) {
    // The pixel radius becomes a separate fraction for each axis, which keeps corners round in a
    // frame that is not square: 10 pixels in 200 by 50 is 0.05 across and 0.2 down.
    float ru = f.width() > 0 ? r / f.width() : 0, rv = f.height() > 0 ? r / f.height() : 0;
    // Corners may not take more than half the rectangle, or opposite arcs would cross. A slider
    // filled to 0.02 gets a ru of at most 0.01.
    ru = std::min(ru, (u1 - u0) / 2);
    rv = std::min(rv, (v1 - v0) / 2);
    Poly p;
    auto arc = [&](glm::vec2 c, float a0) {
        for (int i = 0; i <= 6; ++i) {
            float a = a0 + kPi / 2 * static_cast<float>(i) / 6;
            p.push_back(c + glm::vec2(std::cos(a) * ru, std::sin(a) * rv));
        }
    };
    // Bottom right, bottom left, top left, top right: the arcs must follow each other clockwise,
    // because the straight sides are simply the joins between the end of one arc and the start of
    // the next. Each has 7 points, 28 in all.
    arc({u1 - ru, v1 - rv}, 0);
    arc({u0 + ru, v1 - rv}, kPi / 2);
    arc({u0 + ru, v0 + rv}, kPi);
    arc({u1 - ru, v0 + rv}, 3 * kPi / 2);
    return p;
}

// Where a ray from c at angle a (0 = right, clockwise on screen) leaves the unit square.
glm::vec2 RayToBox(glm::vec2 c, float a) {
    // The ray leaves through whichever side it meets first, hence the smallest t. Expects c inside
    // the square or on its border: from (0.5, 0.5) at angle 0, t is 0.5 and the result is (1,
    // 0.5).
    glm::vec2 d(std::cos(a), std::sin(a));
    float t = FLT_MAX;
    // The 1e-6 margin leaves out sides the ray runs along. From the corner (0, 1) straight up,
    // rounding makes the cosine about -4e-8 rather than 0; without the margin the left side would
    // be met at t = 0 and the point would stay at the corner.
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * (t == FLT_MAX ? 0.0f : t);
}

// The part of the rectangle a radial fill shows: a fan from c, starting at a0, sweeping `sweep`
// (positive: clockwise on screen).
Poly RadialFan(glm::vec2 c, float a0, float sweep) {
    // The centre goes first because the fan in TexturePoly pivots on point 0.
    Poly p{c};
    std::vector<float> angles;
    // One step for about every 5 degrees, and at least two, so that even a tiny sweep yields a
    // polygon with an area.
    int steps = std::max(2, static_cast<int>(std::abs(sweep) / (kPi / 36)) + 1);
    for (int i = 0; i <= steps; ++i) angles.push_back(a0 + sweep * static_cast<float>(i) / static_cast<float>(steps));
    // The square's corners, so the fill reaches into them exactly.
    for (int k = -8; k <= 8; ++k) {
        // The diagonals, 45 degrees plus quarter turns. With k from -8 to 8 they run from -675 to
        // 765 degrees, enough for the start angles used here plus a full turn either way.
        float a = kPi / 4 + kPi / 2 * static_cast<float>(k);
        // Progress along the sweep, 0 at the start and 1 at the end. Dividing by the signed sweep
        // makes the same test work anticlockwise. The sweep must not be 0; FillRegion returns
        // before calling this for an empty fill.
        float t = (a - a0) / sweep;
        if (t > 0 && t < 1) angles.push_back(a);
    }
    // The diagonals were appended out of order. Sorting by progress instead of by plain angle
    // keeps the outline in drawing order for a negative sweep too, where the angles fall.
    std::sort(angles.begin(), angles.end(), [&](float x, float y) { return (x - a0) / sweep < (y - a0) / sweep; });
    for (float a : angles) p.push_back(RayToBox(c, a));
    return p;
}

// ---- shapes -----------------------------------------------------------------------------------

// A quad with a colour per corner (top left, top right, bottom right, bottom left).
void GradientQuad(ImDrawList* dl, const Frame& f, ImU32 tl, ImU32 tr, ImU32 br, ImU32 bl) {
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // Two triangles share the diagonal from top left to bottom right, so 4 vertices serve 6
    // indices. The graphics card blends the corner colours between them.
    dl->PrimReserve(6, 4);
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(f.P(0, 0), white, tl);
    dl->PrimWriteVtx(f.P(1, 0), white, tr);
    dl->PrimWriteVtx(f.P(1, 1), white, br);
    dl->PrimWriteVtx(f.P(0, 1), white, bl);
    for (int i : {0, 1, 2, 0, 2, 3}) dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

// Scales the colour and leaves alpha alone: k below 1 darkens, and results above 1 are cut off.
glm::vec4 Shade(glm::vec4 c, float k) {
    return glm::vec4(glm::clamp(glm::vec3(c) * k, glm::vec3(0), glm::vec3(1)), c.a);
}
// Moves the colour towards white by the share k, alpha unchanged: 0.4 lifted by 0.35 becomes 0.4 +
// 0.6 * 0.35 = 0.61.
glm::vec4 Lift(glm::vec4 c, float k) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1), k), c.a); }

// The game's own icons and control faces. `sq` is the centred square, `line` a stroke width.
bool DrawGameShape(ImDrawList* dl, const Frame& full, const Frame& sq, const std::string& name, ImU32 col,
                   glm::vec4 rgba, float line) {
    // For details laid over the main colour, such as the gear's hub or the home's door. Derived
    // from the tinted colour, so it dims and fades along with the control.
    ImU32 dark = Color(Shade(rgba, 0.45f));
    float h = std::min(full.width(), full.height());
    if (name == "button") {
        // A raised face: a darker lip below, the colour above it and a soft shine on the top half.
        float r = h * 0.24f, lip = std::clamp(h * 0.08f, 2.0f, 7.0f) / std::max(1.0f, full.height());
        // The lip is a pixel size turned into a fraction: 50 pixels high gives 4 pixels, or 0.08.
        // The dark shape starts that much lower and the face ends that much higher, so the dark
        // shows as a strip along the bottom. The order of the fills matters, as later ones cover
        // earlier ones.
        FillPoly(dl, full, RoundRect(full, 0, lip, 1, 1, r), Color(Shade(rgba, 0.6f)));
        FillPoly(dl, full, RoundRect(full, 0, 0, 1, 1 - lip, r), col);
        FillPoly(dl, full, RoundRect(full, 0.025f, 0.06f, 0.975f, 0.46f, r * 0.75f),
                 Color(glm::vec4(1, 1, 1, 0.1f * rgba.a)));
    } else if (name.rfind("card", 0) == 0) {
        // Level cards: a face whose look tells the state; the colour is the card's own.
        float r = h * 0.14f, lip = std::clamp(h * 0.06f, 2.0f, 6.0f) / std::max(1.0f, full.height());
        // The whole name has to match. Another name starting with "card" still draws the plain
        // face, without lock, green blend or border.
        bool locked = name == "card-locked", open = name == "card-open", cleared = name == "card-cleared";
        glm::vec4 face = locked ? Shade(rgba, 0.8f)
            : cleared           ? glm::vec4(glm::mix(glm::vec3(rgba), glm::vec3(0.2f, 0.62f, 0.3f), 0.6f), rgba.a)
                                : rgba;
        // The border is a larger orange rectangle placed behind the card, reaching 3.5 percent
        // past its sides and 6 percent past top and bottom. It has to be drawn before the face,
        // which then covers its middle.
        if (open)
            FillPoly(dl, full, RoundRect(full, -0.035f, -0.06f, 1.035f, 1.06f, r * 1.3f),
                     Color(glm::vec4(1, 0.62f, 0.12f, rgba.a)));
        FillPoly(dl, full, RoundRect(full, 0, lip, 1, 1, r), Color(Shade(face, 0.6f)));
        FillPoly(dl, full, RoundRect(full, 0, 0, 1, 1 - lip, r), Color(face));
        FillPoly(dl, full, RoundRect(full, 0.03f, 0.05f, 0.97f, 0.42f, r * 0.7f),
                 Color(glm::vec4(1, 1, 1, 0.08f * rgba.a)));
        if (locked) {
            Frame lk = sq;
            // The lock in the locked cue's colour (the player's palette).
            glm::vec4 lockInk = CuePalette::Of(Cue::Locked);
            // Only the palette's red, green and blue are used; the alpha comes from the card, so
            // the lock fades with it. The keyhole takes a darker shade of the face and looks like
            // an opening.
            ImU32 ink = Color(glm::vec4(glm::vec3(lockInk), 0.9f * rgba.a)), hole = Color(Shade(face, 0.8f));
            // The shackle is the upper half of an ellipse. Its ends meet the top edge of the
            // lock's body at v = 0.4, and the body is filled afterwards to cover the joint.
            StrokePoly(dl, lk, Ellipse({0.5f, 0.4f}, {0.12f, 0.13f}, 20, kPi, kPi), ink, line * 0.45f, false);
            FillPoly(dl, lk, RoundRect(lk, 0.34f, 0.4f, 0.66f, 0.68f, lk.width() * 0.04f), ink);
            FillPoly(dl, lk, Ellipse({0.5f, 0.53f}, {0.035f, 0.035f}, 10), hole);
        }
    } else if (name == "panel" || name == "modal") {
        // A modal card dims everything drawn before it.
        if (name == "modal")
            dl->AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize, Color(glm::vec4(0, 0, 0.02f, 0.55f * rgba.a)));
        // The corner radius grows with the shorter side until 275 pixels, where 0.08 of it reaches
        // the limit of 22, so that large panels do not become ever rounder.
        float r = std::min(h * 0.08f, 22.0f);
        FillPoly(dl, full, RoundRect(full, 0, 0, 1, 1, r), col);
        StrokePoly(dl, full, RoundRect(full, 0, 0, 1, 1, r),
                   Color(glm::vec4(Lift(rgba, 0.35f).r, Lift(rgba, 0.35f).g, Lift(rgba, 0.35f).b, 0.9f * rgba.a)),
                   std::max(1.5f, h * 0.006f), true);
    } else if (name == "pill") {
        FillPoly(dl, full, RoundRect(full, 0, 0, 1, 1, h * 0.48f), col);  // not quite round: no doubled points
    } else if (name == "gradient") {
        // Lighter at the top and darker at the bottom. Each colour is given to two corners, so
        // there is no change from left to right.
        ImU32 top = Color(Lift(rgba, 0.18f)), bottom = Color(Shade(rgba, 0.45f));
        GradientQuad(dl, full, top, top, bottom, bottom);
    } else if (name == "gear") {
        // The hub for FanFill comes first, then 49 rim points at 7.5 degrees. Radii switch after
        // every three points, 0.48 then 0.36, which makes 8 teeth. Point 48 lies at the same angle
        // and radius as point 0 and closes the outline.
        Poly teeth{{0.5f, 0.5f}};
        for (int i = 0; i <= 48; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 48, r = (i / 3) % 2 ? 0.36f : 0.48f;
            teeth.push_back(glm::vec2(0.5f) + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
        FanFill(dl, sq, teeth, col);
        FillPoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.15f, 0.15f}, 20), dark);
    } else if (name == "person") {
        FillPoly(dl, sq, Ellipse({0.5f, 0.32f}, {0.19f, 0.19f}, 24), col);
        // The shoulders are the upper half of an ellipse centred near the bottom edge; filling it
        // closes the flat side with a straight line.
        FillPoly(dl, sq, Ellipse({0.5f, 0.95f}, {0.36f, 0.38f}, 32, kPi, kPi), col);
    } else if (name == "gift") {
        FillPoly(dl, sq, {{0.12f, 0.38f}, {0.88f, 0.38f}, {0.88f, 0.52f}, {0.12f, 0.52f}}, col);
        FillPoly(dl, sq, {{0.18f, 0.55f}, {0.82f, 0.55f}, {0.82f, 0.92f}, {0.18f, 0.92f}}, col);
        // The dark ribbon crosses both the lid and the box, so it must be drawn after them.
        FillPoly(dl, sq, {{0.45f, 0.38f}, {0.55f, 0.38f}, {0.55f, 0.92f}, {0.45f, 0.92f}}, dark);
        StrokePoly(dl, sq, Ellipse({0.38f, 0.28f}, {0.11f, 0.08f}, 16), col, line * 0.6f, true);
        StrokePoly(dl, sq, Ellipse({0.62f, 0.28f}, {0.11f, 0.08f}, 16), col, line * 0.6f, true);
    } else if (name == "home") {
        FillPoly(dl, sq, {{0.5f, 0.1f}, {0.92f, 0.5f}, {0.08f, 0.5f}}, col);
        FillPoly(dl, sq, {{0.2f, 0.48f}, {0.8f, 0.48f}, {0.8f, 0.9f}, {0.2f, 0.9f}}, col);
        FillPoly(dl, sq, {{0.42f, 0.62f}, {0.58f, 0.62f}, {0.58f, 0.9f}, {0.42f, 0.9f}}, dark);
    } else if (name == "retry") {
        // The arc runs clockwise through 288 degrees from 63 degrees above the right, leaving a 72
        // degree gap over the top. The triangle sits on the arc's starting end as the arrowhead.
        StrokePoly(dl, sq, Ellipse({0.5f, 0.52f}, {0.32f, 0.32f}, 28, -kPi * 0.35f, kPi * 1.6f), col, line, false);
        FillPoly(dl, sq, {{0.62f, 0.08f}, {0.9f, 0.26f}, {0.6f, 0.4f}}, col);
    } else if (name == "power") {
        // Starting 54 degrees above the right and sweeping 288 leaves a 72 degree gap centred on
        // straight up, where the bar passes through.
        StrokePoly(dl, sq, Ellipse({0.5f, 0.55f}, {0.33f, 0.33f}, 28, -kPi * 0.3f, kPi * 1.6f), col, line, false);
        StrokePoly(dl, sq, {{0.5f, 0.1f}, {0.5f, 0.5f}}, col, line, false);
    } else if (name == "flag") {
        StrokePoly(dl, sq, {{0.22f, 0.08f}, {0.22f, 0.94f}}, col, line * 0.7f, false);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // Cells of 0.16 by 0.13, four across and three down, cover 0.26 to 0.9 and 0.1 to
                // 0.49. The parity of x + y alternates the colours, starting with the main one at
                // the top left.
                float u0 = 0.26f + 0.16f * static_cast<float>(x), v0 = 0.1f + 0.13f * static_cast<float>(y);
                FillPoly(dl, sq, {{u0, v0}, {u0 + 0.16f, v0}, {u0 + 0.16f, v0 + 0.13f}, {u0, v0 + 0.13f}},
                         (x + y) % 2 ? dark : col);
            }
    } else if (name == "bolt") {
        // A bolt is not convex, so it is built from three convex pieces that overlap around the
        // middle, between 0.44 and 0.56.
        FillPoly(dl, sq, {{0.62f, 0.04f}, {0.22f, 0.56f}, {0.5f, 0.56f}}, col);
        FillPoly(dl, sq, {{0.5f, 0.44f}, {0.78f, 0.44f}, {0.38f, 0.96f}}, col);
        FillPoly(dl, sq, {{0.36f, 0.44f}, {0.62f, 0.44f}, {0.6f, 0.56f}, {0.34f, 0.56f}}, col);
    } else if (name == "video") {
        // The body stretches with the element, while the play mark is drawn in the centred square
        // and keeps its proportions.
        FillPoly(dl, full, RoundRect(full, 0, 0.12f, 1, 0.88f, h * 0.18f), col);
        FillPoly(dl, sq, {{0.4f, 0.32f}, {0.68f, 0.5f}, {0.4f, 0.68f}}, dark);
    } else if (name == "clock") {
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.42f, 0.42f}), col, line * 0.7f, true);
        StrokePoly(dl, sq, {{0.5f, 0.22f}, {0.5f, 0.5f}, {0.7f, 0.62f}}, col, line * 0.7f, false);
    } else if (name == "car") {
        // The car uses the whole frame instead of the centred square, so it widens with its
        // element. The windows and wheels have fixed colours and take only their alpha from the
        // tint.
        FillPoly(dl, full, RoundRect(full, 0.04f, 0.42f, 0.96f, 0.78f, h * 0.12f), col);
        FillPoly(dl, full, {{0.26f, 0.44f}, {0.36f, 0.16f}, {0.68f, 0.16f}, {0.8f, 0.44f}}, col);
        FillPoly(dl, full, {{0.33f, 0.42f}, {0.4f, 0.23f}, {0.5f, 0.23f}, {0.5f, 0.42f}},
                 Color(glm::vec4(0.12f, 0.16f, 0.22f, rgba.a)));
        FillPoly(dl, full, {{0.54f, 0.42f}, {0.54f, 0.23f}, {0.65f, 0.23f}, {0.73f, 0.42f}},
                 Color(glm::vec4(0.12f, 0.16f, 0.22f, rgba.a)));
        for (float u : {0.25f, 0.75f}) {
            Frame w = full;
            // Height over width turns a share of the height into a fraction across, which keeps
            // the wheels nearly round. At 200 by 100, k is 0.5, so the tyre's radius is 0.091 *
            // 200 = 18.2 pixels across and 19 down.
            float k = full.height() / std::max(1.0f, full.width());
            FillPoly(dl, w, Ellipse({u, 0.78f}, {0.14f * k * 1.3f, 0.19f}, 24),
                     Color(glm::vec4(0.08f, 0.08f, 0.1f, rgba.a)));
            FillPoly(dl, w, Ellipse({u, 0.78f}, {0.06f * k * 1.3f, 0.08f}, 16),
                     Color(glm::vec4(0.7f, 0.7f, 0.72f, rgba.a)));
        }
    } else if (name == "trophy") {
        FillPoly(dl, sq, {{0.24f, 0.1f}, {0.76f, 0.1f}, {0.7f, 0.42f}, {0.5f, 0.56f}, {0.3f, 0.42f}}, col);
        // The left handle bulges left, from the bottom of its circle round to the top; the right
        // one goes from top to bottom round the right side.
        StrokePoly(dl, sq, Ellipse({0.24f, 0.26f}, {0.1f, 0.1f}, 14, kPi / 2, kPi), col, line * 0.5f, false);
        StrokePoly(dl, sq, Ellipse({0.76f, 0.26f}, {0.1f, 0.1f}, 14, -kPi / 2, kPi), col, line * 0.5f, false);
        FillPoly(dl, sq, {{0.45f, 0.54f}, {0.55f, 0.54f}, {0.56f, 0.76f}, {0.44f, 0.76f}}, col);
        FillPoly(dl, sq, {{0.3f, 0.76f}, {0.7f, 0.76f}, {0.7f, 0.9f}, {0.3f, 0.9f}}, col);
    } else if (name == "speed") {
        // The dial sweeps 234 degrees from the lower left over the top to the lower right and
        // stays open below. The hub is drawn last, over the foot of the needle.
        StrokePoly(dl, sq, Ellipse({0.5f, 0.6f}, {0.4f, 0.4f}, 28, kPi * 0.85f, kPi * 1.3f), col, line * 0.8f, false);
        StrokePoly(dl, sq, {{0.5f, 0.6f}, {0.74f, 0.34f}}, col, line * 0.8f, false);
        FillPoly(dl, sq, Ellipse({0.5f, 0.6f}, {0.07f, 0.07f}, 12), col);
    } else if (name == "handbrake") {
        // The dashboard's parking-brake lamp: a P in a ring, with an arc each side.
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.3f, 0.3f}, 28), col, line * 0.55f, true);
        // Each side arc spans about 101 degrees: this one is centred on the left (180 degrees),
        // the next on the right (0 degrees).
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.46f, 0.46f}, 14, kPi * 0.72f, kPi * 0.56f), col, line * 0.5f,
                   false);
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.46f, 0.46f}, 14, -kPi * 0.28f, kPi * 0.56f), col, line * 0.5f,
                   false);
        // The P is three strokes: the stem with its top bar, the half-ellipse bowl and the bar
        // that closes it. The bowl spans 0.425 plus and minus 0.095, so it ends at 0.33 and 0.52,
        // level with the two bars.
        StrokePoly(dl, sq, {{0.43f, 0.67f}, {0.43f, 0.33f}, {0.53f, 0.33f}}, col, line * 0.45f, false);
        StrokePoly(dl, sq, Ellipse({0.53f, 0.425f}, {0.085f, 0.095f}, 12, -kPi / 2, kPi), col, line * 0.45f, false);
        StrokePoly(dl, sq, {{0.53f, 0.52f}, {0.43f, 0.52f}}, col, line * 0.45f, false);
    } else if (name == "music") {
        // Two beamed notes.
        FillPoly(dl, sq, Ellipse({0.3f, 0.78f}, {0.13f, 0.1f}, 16), col);
        FillPoly(dl, sq, Ellipse({0.74f, 0.68f}, {0.13f, 0.1f}, 16), col);
        StrokePoly(dl, sq, {{0.41f, 0.78f}, {0.41f, 0.2f}}, col, line * 0.45f, false);
        StrokePoly(dl, sq, {{0.85f, 0.68f}, {0.85f, 0.1f}}, col, line * 0.45f, false);
        // The slanted beam comes last, over the upper ends of both stems.
        FillPoly(dl, sq, {{0.39f, 0.16f}, {0.87f, 0.06f}, {0.87f, 0.2f}, {0.39f, 0.3f}}, col);
    } else if (name == "sound") {
        // A speaker with two sound waves.
        FillPoly(dl, sq,
                 {{0.08f, 0.38f}, {0.26f, 0.38f}, {0.48f, 0.16f}, {0.48f, 0.84f}, {0.26f, 0.62f}, {0.08f, 0.62f}}, col);
        // Both waves share the centre (0.5, 0.5) and open 54 degrees above and below the right,
        // differing only in radius.
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.16f, 0.16f}, 12, -kPi * 0.3f, kPi * 0.6f), col, line * 0.45f,
                   false);
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.32f, 0.32f}, 16, -kPi * 0.3f, kPi * 0.6f), col, line * 0.45f,
                   false);
    } else {
        // An unknown name has drawn nothing. The false travels up through DrawShape to
        // DrawUiImages, which then warns and fills a rectangle.
        return false;
    }
    return true;
}

bool DrawShape(ImDrawList* dl, const Frame& full, const std::string& name, ImU32 col, glm::vec4 rgba) {
    // Draws a named shape, or returns false having drawn nothing. Symbols that would look wrong
    // when stretched use the square, plain surfaces use the full frame, and names not listed here
    // are passed on to DrawGameShape.
    Frame sq = full.Square();
    // Strokes are 12 percent of the shorter side, 12 pixels for a 100 pixel icon, and never
    // thinner than 1.5 pixels.
    float line = std::max(1.5f, std::min(full.width(), full.height()) * 0.12f);
    ImU32 dark = Color(glm::vec4(glm::vec3(rgba) * 0.55f, rgba.a));
    if (name == "rect")
        FillPoly(dl, full, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, col);
    else if (name == "roundrect")
        FillPoly(dl, full, RoundRect(full, 0, 0, 1, 1, std::min(full.width(), full.height()) * 0.22f), col);
    else if (name == "circle")
        FillPoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.5f, 0.5f}), col);
    else if (name == "ring")
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.44f, 0.44f}), col, line * 0.8f, true);
    else if (name == "triangle")
        FillPoly(dl, sq, {{0.5f, 0.05f}, {0.95f, 0.95f}, {0.05f, 0.95f}}, col);
    else if (name == "play")
        FillPoly(dl, sq, {{0.2f, 0.1f}, {0.9f, 0.5f}, {0.2f, 0.9f}}, col);
    else if (name == "pause") {
        FillPoly(dl, sq, {{0.18f, 0.12f}, {0.42f, 0.12f}, {0.42f, 0.88f}, {0.18f, 0.88f}}, col);
        FillPoly(dl, sq, {{0.58f, 0.12f}, {0.82f, 0.12f}, {0.82f, 0.88f}, {0.58f, 0.88f}}, col);
    } else if (name.rfind("arrow-", 0) == 0) {
        Poly chevron{{0.62f, 0.1f}, {0.25f, 0.5f}, {0.62f, 0.9f}};  // pointing left
        for (auto& q : chevron) {
            // The points are moved so that the centre is the origin, flipped or swapped there, and
            // moved back. The tip at (-0.25, 0) becomes (0.25, 0) for right, (0, -0.25) for up and
            // (0, 0.25) for down. An unknown suffix returns before anything is drawn.
            glm::vec2 c = q - glm::vec2(0.5f);
            if (name == "arrow-right")
                c.x = -c.x;
            else if (name == "arrow-up")
                c = glm::vec2(c.y, c.x);
            else if (name == "arrow-down")
                c = glm::vec2(c.y, -c.x);
            else if (name != "arrow-left")
                return false;
            q = c + glm::vec2(0.5f);
        }
        StrokePoly(dl, sq, chevron, col, line * 1.3f, false);
    } else if (name == "close") {
        StrokePoly(dl, sq, {{0.2f, 0.2f}, {0.8f, 0.8f}}, col, line * 1.2f, false);
        StrokePoly(dl, sq, {{0.8f, 0.2f}, {0.2f, 0.8f}}, col, line * 1.2f, false);
    } else if (name == "check") {
        StrokePoly(dl, sq, {{0.15f, 0.52f}, {0.4f, 0.78f}, {0.86f, 0.24f}}, col, line * 1.2f, false);
    } else if (name == "star") {
        Poly star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting straight up and alternating between the outer
            // radius 0.5 and the inner 0.21.
            float a = -kPi / 2 + kPi * static_cast<float>(i) / 5, r = i % 2 ? 0.21f : 0.5f;
            star.push_back(glm::vec2(0.5f, 0.53f) + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
        // FanFill needs the hub first and the outline closed. After this insertion star[1] is the
        // first tip, so the next line repeats it at the end: 12 points make 10 triangles.
        star.insert(star.begin(), glm::vec2(0.5f, 0.53f));
        star.push_back(star[1]);
        FanFill(dl, sq, star, col);
    } else if (name == "coin") {
        // Layered from the back: a dark disc, a smaller disc that leaves a rim of 0.08, then the
        // inner ring.
        FillPoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.5f, 0.5f}), dark);
        FillPoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.42f, 0.42f}), col);
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.28f, 0.28f}), dark, line * 0.5f, true);
    } else if (name == "lock") {
        StrokePoly(dl, sq, Ellipse({0.5f, 0.42f}, {0.22f, 0.24f}, 20, kPi, kPi), col, line, false);
        FillPoly(dl, sq, RoundRect(sq, 0.18f, 0.42f, 0.82f, 0.95f, sq.width() * 0.08f), col);
        FillPoly(dl, sq, Ellipse({0.5f, 0.64f}, {0.07f, 0.07f}, 12), dark);
    } else if (!DrawGameShape(dl, full, sq, name, col, rgba, line)) {
        return false;
    }
    return true;
}

// A radial fill of a round shape: a pie of the circle, an arc of the ring. False for other shapes
// or fills, which draw whole.
bool DrawRadialShape(ImDrawList* dl, const Frame& full, const std::string& name, const Image& img, ImU32 col) {
    // A full circle or ring goes back to DrawShape as well, which draws it as one closed outline.
    if (img.type != ImageType::Filled || img.fillMethod != FillMethod::Radial360 || img.fillAmount() >= 1) return false;
    if (name != "circle" && name != "ring") return false;
    Frame sq = full.Square();
    static const float start[4] = {kPi / 2, 0, -kPi / 2, kPi};  // bottom, right, top, left
    float a0 = start[std::clamp(img.fillOrigin, 0, 3)];
    float sweep = 2 * kPi * img.fillAmount() * (img.fillClockwise ? 1.0f : -1.0f);
    // Returns true although nothing is drawn: an empty fill counts as handled, and false would
    // make the caller draw the whole shape.
    if (img.fillAmount() <= 0) return true;
    if (name == "ring") {
        // Width and radius are the same as for the "ring" in DrawShape, so the look does not jump
        // when the fill reaches 1.
        float line = std::max(1.5f, std::min(full.width(), full.height()) * 0.12f);
        // The number of points follows the length of the arc, 24 for half a ring, with at least 3
        // so that a sliver is still an arc.
        int n = std::max(3, static_cast<int>(48 * img.fillAmount()));
        StrokePoly(dl, sq, Ellipse({0.5f, 0.5f}, {0.44f, 0.44f}, n, a0, sweep), col, line * 0.8f, false);
        return true;
    }
    // FanFill pivots on the first point, so the centre is put in before the arc. The pie may be
    // wider than half a turn and is then not convex.
    Poly pie{{0.5f, 0.5f}};
    int n = std::max(3, static_cast<int>(64 * img.fillAmount()));
    for (auto& q : Ellipse({0.5f, 0.5f}, {0.5f, 0.5f}, n, a0, sweep)) pie.push_back(q);
    FanFill(dl, sq, pie, col);
    return true;
}

// The part of the image's rectangle a Filled image shows, as a polygon in fractions.
Poly FillRegion(const Image& img) {
    float f = img.fillAmount();
    Poly full{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (img.type != ImageType::Filled || f >= 1) return full;
    // An empty polygon means draw nothing: the fill functions ignore fewer than three points, and
    // the shape branch of DrawUiImages skips the image.
    if (f <= 0) return {};
    int o = img.fillOrigin;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right, other values from the left: at 0.25 they cover 0.75
            // to 1 and 0 to 0.25. As the fractions also serve as texture coordinates, the picture
            // is cut off rather than squeezed.
            return o == 1 ? Poly{{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}} : Poly{{0, 0}, {f, 0}, {f, 1}, {0, 1}};
        case FillMethod::Vertical:  // origin 0 is the bottom
            // v runs downward, so filling from the bottom to 0.25 covers 0.75 to 1.
            return o == 1 ? Poly{{0, 0}, {1, 0}, {1, f}, {0, f}} : Poly{{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
        case FillMethod::Radial90: {
            static const glm::vec2 corner[4] = {
                {0, 1}, {0, 0}, {1, 0}, {1, 1}};  // bottom left, top left, top right, bottom right
            static const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
            int k = std::clamp(o, 0, 3);
            float sweep = kPi / 2 * f * (img.fillClockwise ? 1.0f : -1.0f);
            // Each start is the edge where a clockwise fill begins. Anticlockwise begins a quarter
            // turn further and sweeps back, so both cover the same quarter. From the bottom left
            // at 0.5, clockwise goes from straight up to 45 degrees and anticlockwise from right
            // to 45 degrees.
            float a0 = img.fillClockwise ? start[k] : start[k] + kPi / 2;
            return RadialFan(corner[k], a0, sweep);
        }
        case FillMethod::Radial180: {
            static const glm::vec2 edge[4] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};  // bottom, left, top, right
            static const float start[4] = {kPi, -kPi / 2, 0, kPi / 2};
            int k = std::clamp(o, 0, 3);
            float sweep = kPi * f * (img.fillClockwise ? 1.0f : -1.0f);
            // The pivot is the middle of a side. From the bottom, a clockwise fill starts at the
            // left and passes over the top to the right; anticlockwise starts half a turn on and
            // comes back.
            float a0 = img.fillClockwise ? start[k] : start[k] + kPi;
            return RadialFan(edge[k], a0, sweep);
        }
        case FillMethod::Radial360: {
            // The same start angles as in DrawRadialShape; the two tables have to agree for
            // pictures and round shapes to fill from the same side.
            static const float start[4] = {kPi / 2, 0, -kPi / 2, kPi};  // bottom, right, top, left
            float sweep = 2 * kPi * f * (img.fillClockwise ? 1.0f : -1.0f);
            return RadialFan({0.5f, 0.5f}, start[std::clamp(o, 0, 3)], sweep);
        }
    }
    return full;
}

// A textured convex polygon: each fraction is also its texture coordinate.
void TexturePoly(ImDrawList* dl, const Frame& f, const Poly& poly, ImTextureID tex, ImU32 col) {
    if (poly.size() < 3) return;
    // The texture is set before space is reserved, because changing it can begin a new draw
    // command. The pop at the end brings back the font atlas, which the plain fills and the texts
    // sample.
    dl->PushTextureID(tex);
    int n = static_cast<int>(poly.size());
    dl->PrimReserve((n - 2) * 3, n);
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    for (auto& q : poly) dl->PrimWriteVtx(f.P(q.x, q.y), ImVec2(q.x, q.y), col);
    // The fan pivots on the first point. RadialFan puts its centre there, so a radial fill of more
    // than half a turn is covered correctly too.
    for (int i = 1; i + 1 < n; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    dl->PopTextureID();
}

// Colours an image by the state of the control on the same object; an object without one keeps its
// colour. Disabled is tested before pressed and pressed before hovered, so the first state that
// applies decides.
glm::vec4 Tint(const GameObject& o, const UiInput& input, glm::vec4 c) {
    auto* s = o.GetComponent<Selectable>();
    if (!s) return c;
    if (!s->IsInteractable()) return glm::vec4(glm::vec3(c) * 0.55f, c.a * 0.8f);
    if (input.pressed() == s) return glm::vec4(glm::vec3(c) * 0.75f, c.a);
    // The added 0.03 lets even black brighten under the pointer, where multiplying alone would
    // leave it at 0; 0.5 becomes 0.58.
    if (input.hovered() == s) return glm::vec4(glm::min(glm::vec3(c) * 1.1f + 0.03f, glm::vec3(1)), c.a);
    return c;
}

// An image whose material has a "_Size" value stands for a blur strength and not a picture.
// DrawUiImages leaves it out and SpeedBlurOf collects its value, both by this one test.
bool IsBlurOverlay(const Image& img) { return img.material && img.material->floats().count("_Size") > 0; }

}  // namespace

// ---- the frame ----------------------------------------------------------------------------------

UiRenderer::~UiRenderer() {
    // When Init failed it has already destroyed the context, or none was ever made, so there is
    // nothing to shut down. Otherwise the back ends go first, because they still use the context.
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool UiRenderer::Init(SDL_Window* window, void* glContext, std::string* error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    // Latin, punctuation, the euro, arrows, stars, and the geometric shapes: the controller glyphs
    // (minus, the PlayStation-style square, triangle, circle, cross) and the cues' marks (squares,
    // triangles, diamonds, discs).
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x2212,
                                     0x2212, 0x25A0, 0x25CF, 0x2605, 0x2606, 0x2715, 0x2715, 0};
    std::string folder = FindFontFolder();
    // Each size is baked separately for both weights. The ranges array is static because ImGui
    // keeps only the pointer and reads it when the atlas is built, later than this loop; it holds
    // pairs of first and last character and ends with 0.
    for (int i = 0; i < 3; ++i) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        regular_[i] = io.Fonts->AddFontFromFileTTF((folder + "DejaVuSans.ttf").c_str(), kFontSizes[i], &cfg, ranges);
        bold_[i] = io.Fonts->AddFontFromFileTTF((folder + "DejaVuSans-Bold.ttf").c_str(), kFontSizes[i], &cfg, ranges);
    }
    // The smallest size of each weight stands for the others, which come from the same two files.
    if (!regular_[0] || !bold_[0]) {
        log_.Warning("UI font DejaVu Sans not found in " + folder + "; using the built-in font");
        // Clearing frees whatever fonts did load and leaves their pointers dangling, so all six
        // slots are overwritten with the built-in font. Font then returns it for every size, and
        // the drawing calls scale it.
        io.Fonts->Clear();
        ImFont* fallback = io.Fonts->AddFontDefault();
        for (int i = 0; i < 3; ++i) regular_[i] = bold_[i] = fallback;
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        if (error) *error = "the UI back ends could not start";
        // The destructor does nothing while ready_ is false, so the context has to be released
        // here. `error` may be null.
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

std::string UiRenderer::FindFontFolder() {
    namespace fs = std::filesystem;
    // Places to look, best first: the environment variable, the configured folder, the system
    // folders, then the user's own. An unset or empty variable is skipped.
    std::vector<std::string> places;
    if (const char* env = std::getenv("VORN_STUNTS_FONT_DIR"); env && *env) places.emplace_back(env);
    places.emplace_back(kFontFolder);
    places.emplace_back("/usr/local/share/fonts/truetype/dejavu/");
    places.emplace_back("/usr/share/fonts/dejavu/");
    places.emplace_back("/usr/share/fonts/TTF/");
    if (const char* home = std::getenv("HOME"); home && *home)
        places.push_back(std::string(home) + "/.local/share/fonts/");
    // With an error code, is_regular_file reports an unreadable folder as false instead of
    // throwing, and the search goes on.
    std::error_code ec;
    for (std::string p : places) {
        // The result always ends in a slash unless empty, because Init appends the file names
        // directly. The loop works on a copy, so the list itself is not changed.
        if (!p.empty() && p.back() != '/') p += '/';
        // Both weights must be in the same folder; one that holds only the regular face is passed
        // over.
        if (fs::is_regular_file(p + "DejaVuSans.ttf", ec) && fs::is_regular_file(p + "DejaVuSans-Bold.ttf", ec))
            return p;
    }
    // Nothing was found. Init will fail to load from this folder, name it in its warning and take
    // the built-in font.
    return kFontFolder;
}

ImFont* UiRenderer::Font(float pixels, bool bold) const {
    ImFont* const* set = bold ? bold_ : regular_;
    for (int i = 0; i < 3; ++i)
        if (kFontSizes[i] >= pixels * 0.9f) return set[i];
    // Text above 80 pixels is enlarged from the 72 face.
    return set[2];
}

float UiRenderer::SpeedBlurOf(const UiLayout& layout) {
    float blur = 0;
    for (const UiElement& e : layout.elements()) {
        if (!e.object) continue;
        for (Image* img : e.object->GetComponents<Image>()) {
            if (!img->enabled() || !IsBlurOverlay(*img)) continue;
            // The strongest overlay wins; they do not add up. Each is weighted by its element's
            // alpha, so a "_Size" of 4 at half alpha counts as 2. `at` cannot throw, since
            // IsBlurOverlay has just found the key.
            blur = std::max(blur, img->material->floats().at("_Size") * e.alpha);
        }
    }
    return blur;
}

void UiRenderer::Draw(const UiLayout& layout, const UiInput& input, double seconds) {
    if (!ready_) return;
    // Both back ends prepare their input and display size before ImGui itself starts the frame.
    // All drawing has to fall between NewFrame and Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Elements share one draw list, so their order in the layout is the painting order and later
    // ones cover earlier ones.
    for (const UiElement& e : layout.elements())
        if (e.object) DrawElement(e, input, seconds);
    if (const UiElement* e = focusRing ? layout.Find(*focusRing) : nullptr) {
        // Light over dark, a little outside the control, so it shows on any colour under it; its
        // corners pulse so the eye finds it.
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        Frame f(*e);
        // The distance swings between 5 and 7 pixels, about once every 1.26 seconds.
        float pad = 5 + 2 * static_cast<float>(0.5 + 0.5 * std::sin(seconds * 5));
        // The tiny offset gives an edge of zero length a direction. Normalising a zero vector
        // would produce NaN and spoil the ring's corners.
        glm::vec2 a = glm::normalize(f.across + glm::vec2(1e-6f, 0)), d = glm::normalize(f.down + glm::vec2(0, 1e-6f));
        // Takes a corner by its fractions and pushes it outward along the element's own edges, so
        // the ring turns with it. The signs choose the side: at(1, 0, 1, -1) is the top right
        // moved right and up.
        auto at = [&](float u, float v, float su, float sv) {
            glm::vec2 p = f.tl + f.across * u + f.down * v + (a * su + d * sv) * pad;
            return ImVec2(p.x, p.y);
        };
        ImVec2 ring[4] = {at(0, 0, -1, -1), at(1, 0, 1, -1), at(1, 1, 1, 1), at(0, 1, -1, 1)};
        // The dark line is 7 pixels wide and the yellow one on top 3.5, which leaves about 1.75
        // pixels of dark on either side.
        dl->AddPolyline(ring, 4, IM_COL32(10, 12, 20, 230), ImDrawFlags_Closed, 7);
        dl->AddPolyline(ring, 4, IM_COL32(255, 236, 90, 255), ImDrawFlags_Closed, 3.5f);
    }
    // Comes after the elements and the focus ring, so it covers them; only the overlay text below
    // is drawn above it.
    if (over) over->Draw(glm::vec2(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y), *this);
    if (!overlay.empty()) {
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        ImFont* f = Font(16, false);
        ImVec2 size = f->CalcTextSizeA(16, FLT_MAX, 0, overlay.c_str());
        // The box leaves 6 pixels around the text at (12, 12): it begins at 6 and ends at 12 +
        // size + 6.
        dl->AddRectFilled(ImVec2(6, 6), ImVec2(18 + size.x, 18 + size.y), IM_COL32(0, 0, 0, 160), 4);
        dl->AddText(f, 16, ImVec2(12, 12), IM_COL32(230, 240, 200, 255), overlay.c_str());
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ---- images, controls, texts --------------------------------------------------------------------

namespace {

// A picture, a shape or a plain fill for each of the object's images, tinted by its control's state.
void DrawUiImages(ImDrawList* dl, const Frame& f, const GameObject& o, const UiInput& input, float alpha,
                  GlTextureCache& textures, std::set<std::string>& warned, Log& log) {
    for (Image* img : o.GetComponents<Image>()) {
        if (!img->enabled() || IsBlurOverlay(*img)) continue;
        glm::vec4 c = Tint(o, input, img->color);
        c.a *= alpha;
        if (img->material) c *= img->material->color;
        // An image faded out this far is skipped before its texture is asked for.
        if (c.a <= 0.001f) continue;
        ImU32 col = Color(c);
        const std::string path = img->sprite ? img->sprite->path : std::string();
        if (path.rfind("shape:", 0) == 0) {
            // Fills of shapes clip to the filled part's bounds.
            Poly region = FillRegion(*img);
            if (region.empty()) continue;
            // Only straight fills are clipped. A radial fill of a circle or ring is cut by
            // DrawRadialShape instead.
            bool clipped = img->type == ImageType::Filled && img->fillAmount() < 1 &&
                (img->fillMethod == FillMethod::Horizontal || img->fillMethod == FillMethod::Vertical);
            if (clipped) {
                // Points 0 and 2 of a straight region are opposite corners. The minimum and
                // maximum are taken because a turned or mirrored element can swap them, and a clip
                // rectangle needs its smaller corner first.
                ImVec2 a = f.P(region[0].x, region[0].y), b = f.P(region[2].x, region[2].y);
                dl->PushClipRect(ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                                 ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)), true);
            }
            // The empty body is intended: true means the partial shape, or nothing for an empty
            // fill, is already done, and DrawShape must not paint the whole one over it.
            if (DrawRadialShape(dl, f, path.substr(6), *img, col)) {
            } else if (!DrawShape(dl, f, path.substr(6), col, c)) {
                // insert reports whether the path is new, so a misspelt shape is logged once and
                // not in each frame.
                if (warned.insert(path).second)
                    log.Warning("sprite " + img->sprite->name + ": no shape named " + path.substr(6) +
                                "; drawn as a rectangle");
                FillPoly(dl, f, region, col);
            }
            if (clipped) dl->PopClipRect();
        } else if (!path.empty()) {
            const GlTexture& tex = textures.Get(path);
            // A sprite without a size learns it from the loaded picture. One that already has a
            // width keeps it.
            if (img->sprite->width == 0 && tex.loaded) {
                img->sprite->width = tex.width;
                img->sprite->height = tex.height;
            }
            Frame pic = f;
            if (img->preserveAspect && tex.width > 0 && tex.height > 0) {
                // Fit the picture inside the rectangle.
                float want = static_cast<float>(tex.width) / static_cast<float>(tex.height),
                      have = f.width() / std::max(1e-3f, f.height());
                // A 200 by 100 picture has want = 2. In a 400 by 100 frame have is 4, so k = 0.5:
                // the picture becomes 200 wide and starts 0.25 * 400 = 100 pixels in.
                if (have > want) {
                    float k = want / have;
                    pic.tl += pic.across * (0.5f - k / 2);
                    pic.across *= k;
                } else {
                    float k = have / want;
                    pic.tl += pic.down * (0.5f - k / 2);
                    pic.down *= k;
                }
            }
            // The fill region is measured on the fitted frame, so a partial fill cuts the picture
            // and not the empty margin beside it.
            TexturePoly(dl, pic, FillRegion(*img), reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex.id)),
                        col);
        } else {
            FillPoly(dl, f, FillRegion(*img), col);
        }
    }
}

// A toggle's switch: the track green when on, the knob at that end.
void DrawUiToggle(ImDrawList* dl, const Frame& f, const GameObject& o, const UiInput& input, const Toggle& toggle,
                  float alpha) {
    const Toggle* t = &toggle;
    // Sizes in pixels: the track is half the frame's height and 1.8 times as wide as it is high.
    // In a 200 by 40 frame that is 20 by 36, and with a margin of 6 percent at the right it spans
    // u from 0.76 to 0.94.
    float h = f.height() * 0.5f, w = h * 1.8f;
    float u1 = 1 - 0.06f, u0 = u1 - w / std::max(1.0f, f.width()), v0 = 0.25f, v1 = 0.75f;
    glm::vec4 track = t->isOn() ? glm::vec4(0.2f, 0.75f, 0.35f, alpha) : glm::vec4(0.45f, 0.45f, 0.5f, alpha);
    FillPoly(dl, f, RoundRect(f, u0, v0, u1, v1, h / 2), Color(Tint(o, input, track)));
    // The knob's centre stands 28 percent in from the end it rests at, 0.81 when off and 0.89 when
    // on in the same frame. Its radius is 8 pixels both ways there, so it is round.
    float knob = t->isOn() ? u1 - (u1 - u0) * 0.28f : u0 + (u1 - u0) * 0.28f;
    glm::vec2 r(h * 0.4f / std::max(1.0f, f.width()), 0.2f);
    FillPoly(dl, f, Ellipse({knob, 0.5f}, r, 20), Color(glm::vec4(1, 1, 1, alpha)));
}

// A slider's track, its filled part and the knob.
void DrawUiSlider(ImDrawList* dl, const Frame& f, const GameObject& o, const UiInput& input, const Slider& slider,
                  float alpha) {
    const Slider* s = &slider;
    float n = s->normalizedValue(), r = f.height() * 0.3f;
    FillPoly(dl, f, RoundRect(f, 0, 0.4f, 1, 0.6f, f.height() * 0.1f),
             Color(glm::vec4(0.15f, 0.15f, 0.18f, 0.8f * alpha)));
    // At 0 the filled part would have no width, so it is left out.
    if (n > 0)
        FillPoly(dl, f, RoundRect(f, 0, 0.4f, n, 0.6f, f.height() * 0.1f), Color(glm::vec4(1, 0.75f, 0.15f, alpha)));
    // The radius in pixels is divided by each side to keep the knob round. Its centre sits exactly
    // at the value, so at 0 and 1 half of it reaches past the track.
    glm::vec2 kr(r / std::max(1.0f, f.width()), r / std::max(1.0f, f.height()));
    FillPoly(dl, f, Ellipse({n, 0.5f}, kr, 24), Color(Tint(o, input, glm::vec4(1, 1, 1, alpha))));
}

// An input field's box, the typed text (or the placeholder) and the blinking caret when focused.
void DrawUiInputField(const UiRenderer& ui, ImDrawList* dl, const Frame& f, const GameObject& o, const UiInput& input,
                      const InputField& inputField, float alpha, float unit, double seconds) {
    const InputField* field = &inputField;
    bool focused = input.focused() == field;
    // A field without an Image gets this default box. Otherwise its images are already on screen,
    // and a box here would cover them.
    if (o.GetComponents<Image>().empty())
        FillPoly(dl, f, RoundRect(f, 0, 0, 1, 1, 6 * unit), Color(glm::vec4(1, 1, 1, 0.92f * alpha)));
    StrokePoly(dl, f, RoundRect(f, 0, 0, 1, 1, 6 * unit),
               Color(focused ? glm::vec4(1, 0.7f, 0.1f, alpha) : glm::vec4(0.3f, 0.3f, 0.35f, alpha)),
               focused ? 2.5f : 1.5f, true);
    const std::string& shown = field->text().empty() ? field->placeholder : field->text();
    float px = std::min(f.height() * 0.55f, 26 * unit);
    ImFont* font = ui.Font(px, false);
    ImVec2 at = f.P(0, 0.5f);
    // The offsets are in window pixels from the middle of the left side: 10 canvas units in, and
    // half the text height up to centre the line.
    at.x += 10 * unit;
    at.y -= px / 2;
    glm::vec4 tc = field->text().empty() ? glm::vec4(0.5f, 0.5f, 0.55f, alpha) : glm::vec4(0.1f, 0.1f, 0.12f, alpha);
    dl->AddText(font, px, at, Color(tc), shown.c_str());
    // The caret shows for the first 0.55 of each second.
    if (focused && std::fmod(seconds, 1.0) < 0.55) {
        // Only typed text is measured. With the placeholder showing, the caret stays at the start,
        // where typing will begin.
        float x = at.x + (field->text().empty() ? 0 : font->CalcTextSizeA(px, FLT_MAX, 0, field->text().c_str()).x) + 2;
        dl->AddLine(ImVec2(x, at.y), ImVec2(x, at.y + px), Color(glm::vec4(0.1f, 0.1f, 0.1f, alpha)), 2);
    }
}

// A text broken into lines that fit the width, aligned as it asks, with a soft drop shadow.
void DrawUiText(const UiRenderer& ui, ImDrawList* dl, const Frame& f, const Text& text, float alpha, float unit) {
    const Text* t = &text;
    glm::vec4 c = t->color;
    c.a *= alpha;
    if (c.a <= 0.001f) return;
    float px = std::max(1.0f, static_cast<float>(t->fontSize) * unit);
    ImFont* font = ui.Font(px, t->bold);
    float width = f.width();
    // Break into lines that fit the width (explicit breaks kept).
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = t->text.c_str();
    const char* end = s + t->text.size();
    while (s < end) {
        // The next explicit break, or the end of the text when there is none.
        const char* nl = std::find(s, end, '\n');
        const char* lineEnd = nl;
        if (width > 1) {
            const char* wrap = font->CalcWordWrapPositionA(px / font->FontSize, s, nl, width);
            // A wrap position equal to s would make no progress and loop forever, so the rest of
            // the line is then kept whole.
            if (wrap > s && wrap < nl) lineEnd = wrap;
        }
        lines.emplace_back(s, lineEnd);
        s = lineEnd;
        while (s < nl && *s == ' ') ++s;
        // Steps over the break itself. "a", two breaks and "b" give three lines, the middle one
        // empty, while a single break at the very end adds no line.
        if (s == nl && nl < end) ++s;
    }
    float lineH = px * 1.15f, total = lineH * static_cast<float>(lines.size());
    // The alignments are used as numbers counted row by row, three to a row: 5 is column 2, row 1,
    // so right and middle. Reordering the enum would break this.
    int a = static_cast<int>(t->alignment);
    int col = a % 3, row = a / 3;
    glm::vec2 tl(f.P(0, 0).x, f.P(0, 0).y);
    float height = f.height();
    // Text taller than its box is not cut: it overflows at the bottom, on both sides or at the
    // top, depending on the row.
    float y = row == 0 ? 0 : row == 1 ? (height - total) / 2 : height - total;
    ImU32 ink = Color(c), shade = Color(glm::vec4(0, 0, 0, 0.45f * c.a));
    float drop = std::max(1.0f, px / 18);
    bool halo = t->halo.a > 0.001f;
    ImU32 haloInk = Color(glm::vec4(glm::vec3(t->halo), t->halo.a * c.a));
    float ring = std::max(1.0f, px / 14);
    for (auto [b, e2] : lines) {
        float w = font->CalcTextSizeA(px, FLT_MAX, 0, b, e2).x;
        float x = col == 0 ? 0 : col == 1 ? (width - w) / 2 : width - w;
        ImVec2 at(tl.x + x, tl.y + y + (lineH - px) / 2);
        if (halo) {
            // Eight copies round the glyphs: a rim that stays dark whatever lies behind.
            for (int k = 0; k < 8; ++k) {
                // 0.785398 is an eighth of a turn, so the copies stand 45 degrees apart.
                float turn = static_cast<float>(k) * 0.785398f;
                dl->AddText(font, px, ImVec2(at.x + ring * std::cos(turn), at.y + ring * std::sin(turn)), haloInk, b,
                            e2);
            }
        } else {
            dl->AddText(font, px, ImVec2(at.x + drop, at.y + drop), shade, b, e2);
        }
        dl->AddText(font, px, at, ink, b, e2);
        y += lineH;
    }
}

}  // namespace

void UiRenderer::DrawElement(const UiElement& e, const UiInput& input, double seconds) {
    // Requires a non-null object; Draw has checked it.
    const GameObject& o = *e.object;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    Frame f(e);
    // Skipped only when both sides are under half a pixel, so a thin line of an element is still
    // drawn.
    if (f.width() < 0.5f && f.height() < 0.5f) return;
    float alpha = std::clamp(e.alpha, 0.0f, 1.0f);
    if (alpha <= 0.001f) return;
    // Turns sizes given in canvas units, such as font sizes, into pixels: 108 units shown 54
    // pixels high give 0.5.
    float unit = f.height() / std::max(1.0f, e.rect.size.y);  // pixels per canvas unit

    // A scroll view shows its content only inside its viewport.
    if (e.clipped) dl->PushClipRect(ImVec2(e.clipMin.x, e.clipMin.y), ImVec2(e.clipMax.x, e.clipMax.y), true);
    // Takes the clip off again on leaving the function, however that happens. A clip left behind
    // would also cut the elements drawn after this one.
    struct PopClip {
        ImDrawList* dl;
        bool on;
        ~PopClip() {
            if (on) dl->PopClipRect();
        }
    } popClip{dl, e.clipped};
    DrawUiImages(dl, f, o, input, alpha, textures_, warned_, log_);
    // The controls' own parts over their images, then the texts.
    if (auto* t = o.GetComponent<Toggle>(); t && t->enabled()) DrawUiToggle(dl, f, o, input, *t, alpha);
    if (auto* s = o.GetComponent<Slider>(); s && s->enabled()) DrawUiSlider(dl, f, o, input, *s, alpha);
    if (auto* field = o.GetComponent<InputField>(); field && field->enabled())
        DrawUiInputField(*this, dl, f, o, input, *field, alpha, unit, seconds);
    // Texts come last, so a label stays readable over the images and the control parts of its own
    // object.
    for (Text* t : o.GetComponents<Text>())
        if (t->enabled() && !t->text.empty()) DrawUiText(*this, dl, f, *t, alpha, unit);
}
}  // namespace vorn
