#pragma once
// The forward renderer: draws the loaded scenes through every enabled camera into the current GL
// framebuffer. Needs a current OpenGL 3.3 core context for its whole life (the window's).
//
// A frame: particles are simulated; the sun (first enabled directional light) draws its shadow map
// when its `shadows` is on (from the casters whose shadow can reach a camera's view; last frame's
// map is kept while the light's box and those casters are unchanged, and a map drawn again first
// takes out last frame's casters, drawn once more at the far plane, rather than clearing every
// texel); then each camera, lowest depth first, clears as its clearFlags say (the gradient sky of
// RenderSettings' skybox material, see GradientSky, or its background colour), draws the opaque
// meshes near to far, the see-through ones back to front and the particles as billboards, into an
// offscreen target; a full-screen pass then darkens edges (outlines where depth jumps or
// surfaces fold), applies the speed blur and a light vignette, and writes the current framebuffer.
//
// What a MeshRenderer draws: the MeshFilter mesh on its object, sub-mesh i with material i (the
// last material for the rest). What it reads from a material:
//   color ("_Color") × vertex colours × the main texture ("_MainTex", else "_BaseMap", with that
//   slot's offset and scale, so MoveMaterials scrolls it), "_EmissionColor" (glow, unlit light),
//   "_Glossiness" or "_Smoothness" (sun highlight), "_Cull" 0 (draw both sides), and the shader
//   name: "...Unlit..." is not lit, "...Transparent..." or a colour alpha below 1 blends,
//   "...Additive..." adds light.
// Lighting: the sun at its colour × intensity, up to eight point and spot lights, a hemisphere
// ambient from RenderSettings' ambient light tinted by the sky colours, and fog by the fog mode.
#include <glm/glm.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ParticleSimulator.h"

namespace vorn {

class Camera;
class Engine;
class GlMeshCache;
class GlProgram;
class GlTextureCache;
class Light;
class Mesh;
class Renderer;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t particles = 0;
    bool shadows = false;
    int shadowWipes = 0;  // draws that took last frame's casters out of the shadow map (not in drawCalls)
    int width = 0, height = 0;  // the size the scene was drawn at, before scaling up
};

// Seconds the passes of the last frame took, each waited out before the next began (glFinish):
// for finding where a frame's time goes, as the waiting itself costs the overlap of passes.
struct RenderPassTimes {
    double prepare = 0;  // particles simulated, lights and draws gathered
    double shadows = 0;
    double meshes = 0;  // clears and the opaque meshes
    double sky = 0;
    double seeThrough = 0;  // see-through meshes and particles
    double screen = 0;  // the full-screen pass
};

class SceneRenderer {
public:
    SceneRenderer(Engine& engine, GlTextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the programs; false with the reason in *error.
    bool Init(std::string* error);

    // One frame at that size into the framebuffer bound now. speedBlur is the "_Size" of the
    // active blur overlay (0 for none).
    void Render(int width, int height, float speedBlur);
    // The benchmark's baseline: the given triangles in one draw with the mesh program and this
    // frame's lighting, through the main camera, into the same offscreen target.
    void RenderBaseline(const std::shared_ptr<Mesh>& merged, int width, int height);

    // The meshes the cameras draw at that size (those culling keeps), in world space, as one mesh:
    // the benchmark baseline's triangles.
    std::shared_ptr<Mesh> MergeDrawnMeshes(int width, int height);

    const RenderStats& stats() const { return stats_; }
    // Fills passTimes() each frame, at the cost of waiting for each pass: off in the game.
    bool timePasses = false;
    const RenderPassTimes& passTimes() const { return passTimes_; }
    // The same passes in processor seconds of the whole process, the rasteriser's threads included.
    const RenderPassTimes& passProcessorTimes() const { return passProcessorTimes_; }
    float edgeStrength = 0.55f;  // how dark outlines are, 0..1; 0 leaves them out
    int shadowMapSize = 2048;  // 0: no shadows
    // Percent of the framebuffer's width and height the scene is drawn at (50..100); the frame is
    // then scaled up to the framebuffer with linear filtering. The UI is drawn after, at full size.
    int renderScale = 100;
    // The speed blur and the vignette. Off, and with no outlines, the full-screen pass is a copy.
    bool screenEffects = true;
    // Share of the particles born (0..1]: fewer billboards to fill.
    float particleAmount = 1;
    // Keeps last frame's shadow map while the light's box and every caster in it are where they
    // were (same meshes, same poses). Off: drawn every frame, as in a moving race.
    bool reuseShadowMap = true;
    float shadowDistance = 120;  // world units ahead of the camera that cast and take shadows
    // When set, the pose each renderer is drawn at: given the matrix it would be drawn with, it may
    // change it; false leaves the renderer out of the frame. A replay viewer shows an earlier frame
    // of a simulation that has run ahead, without touching the simulation.
    std::function<bool(const Renderer&, glm::mat4&)> shownPose;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    RenderPassTimes passTimes_;
    RenderPassTimes passProcessorTimes_;
};

}  // namespace vorn
