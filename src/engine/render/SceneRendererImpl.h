#pragma once
// The renderer's inside, shared by the files of its passes: SceneRenderer.cpp (materials,
// targets, set-up, the frame, the baseline), SceneRendererShadows.cpp (lighting and the shadow map),
// SceneRendererCameras.cpp (each camera's meshes and sky), SceneRendererParticles.cpp and
// SceneRendererScreen.cpp (the full-screen pass). Not for use outside the renderer.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/render/GradientSky.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSimulator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace vorn {

class Camera;
class Engine;
class GlTextureCache;
class Material;
class Renderer;

namespace render_detail {

inline constexpr int kMaxLights = 8;

// ---- materials --------------------------------------------------------------------------------

struct Look {
    glm::vec4 color{0.7f, 0.7f, 0.7f, 1};
    glm::vec3 emission{0};
    float gloss = 0;
    bool unlit = false;
    bool blend = false;
    bool additive = false;
    bool twoSided = false;
    const GlTexture* texture = nullptr;
    glm::vec4 uvTransform{1, 1, 0, 0};
};

inline bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

inline Look LookOf(const Material* m, GlTextureCache& textures) {
    Look look;
    look.texture = &textures.White();
    if (!m) return look;
    look.color = m->color;
    if (auto it = m->colors().find("_EmissionColor"); it != m->colors().end()) look.emission = glm::vec3(it->second);
    for (const char* g : {"_Glossiness", "_Smoothness"})
        if (auto it = m->floats().find(g); it != m->floats().end()) look.gloss = std::clamp(it->second, 0.0f, 1.0f);
    if (auto it = m->floats().find("_Cull"); it != m->floats().end()) look.twoSided = it->second == 0;
    look.unlit = Contains(m->shader, "Unlit");
    look.additive = Contains(m->shader, "Additive");
    look.blend = look.additive || Contains(m->shader, "Transparent") || look.color.a < 0.999f;
    const char* slot = m->GetTexture("_MainTex") ? "_MainTex" : (m->GetTexture("_BaseMap") ? "_BaseMap" : nullptr);
    if (slot) {
        auto tex = m->GetTexture(slot);
        if (!tex->path.empty()) look.texture = &textures.Get(tex->path);
        glm::vec2 s = m->GetTextureScale(slot), o = m->GetTextureOffset(slot);
        look.uvTransform = glm::vec4(s, o);
    }
    return look;
}

// ---- targets ----------------------------------------------------------------------------------

inline GLuint MakeTexture(GLenum internal, GLenum format, GLenum type, int w, int h, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

struct Target {
    GLuint fbo = 0, color = 0, normal = 0, depth = 0;
    int width = 0, height = 0;

    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        GLuint t[3] = {color, normal, depth};
        glDeleteTextures(3, t);
        *this = Target{};
    }
    bool Ensure(int w, int h) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        color = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_LINEAR);
        // Normals and view depth together: the screen pass reads both with one sample.
        normal = MakeTexture(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, w, h, GL_NEAREST);
        depth = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h, GL_NEAREST);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, normal, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

// A colour-only target: the screen pass's output before it is scaled up.
struct ColorTarget {
    GLuint fbo = 0, color = 0;
    int width = 0, height = 0;

    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        *this = ColorTarget{};
    }
    bool Ensure(int w, int h) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        color = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_LINEAR);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

inline void DrawBuffers(bool withNormals) {
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    const GLenum colorOnly[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
    glDrawBuffers(2, withNormals ? both : colorOnly);
}

// Frustum planes (a·x + d >= 0 inside) from a GL-style view-projection.
inline std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& q : p) q /= std::max(glm::length(glm::vec3(q)), 1e-6f);
    return p;
}

inline bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Whether a sphere swept from c by `sweep` may cross the frustum: not when both ends lie outside
// one plane, as the whole sweep does then.
inline bool SweptSphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, const glm::vec3& sweep,
                               float r) {
    for (auto& p : planes) {
        glm::vec3 n(p);
        if (glm::dot(n, c) + p.w < -r && glm::dot(n, c + sweep) + p.w < -r) return false;
    }
    return true;
}

struct Draw {
    const GpuMesh* gpu = nullptr;
    const Renderer* owner = nullptr;
    const Mesh* source = nullptr;  // alive for the frame: its filter holds it
    SubMesh sub;
    Look look;
    glm::mat4 model{1};
    glm::vec3 center{0};
    float radius = 0;
    bool castShadows = true;
    bool mirrored = false;  // the model turns the winding over
    float distance = 0;
};

// What went into the shadow map: the same again draws the same map.
struct ShadowCaster {
    std::uint64_t upload = 0;  // which upload of which mesh (GpuMesh::upload)
    std::uint32_t firstIndex = 0, indexCount = 0;
    glm::mat4 model{1};
    bool twoSided = false;
    bool mirrored = false;
    bool operator==(const ShadowCaster&) const = default;
};

struct ShadowContent {
    bool valid = false;  // false: the map holds nothing known (new, or never drawn)
    glm::mat4 lightViewProj{1};
    std::vector<ShadowCaster> casters;
};

struct Lighting {
    glm::vec3 sunDir{0.3f, 0.8f, 0.2f};
    glm::vec3 sunColor{0};
    glm::vec3 ambientSky{0.3f};
    glm::vec3 ambientGround{0.15f};
    int fogMode = 0;
    glm::vec3 fogColor{0.5f};
    glm::vec3 fogParams{0};
    SkyColors sky;
    bool hasSky = false;
    bool shadows = false;
    glm::mat4 lightViewProj{1};
    int lightCount = 0;
    glm::vec4 lightPos[kMaxLights];
    glm::vec4 lightColor[kMaxLights];
    glm::vec4 lightSpot[kMaxLights];
};

// Waits each pass out and adds its time to a slot, when on: the wall time, and the processor time
// of the whole process (the rasteriser's threads with it), which tells work from waiting.
struct PassClock {
    bool on = false;
    RenderPassTimes* wall = nullptr;
    RenderPassTimes* processor = nullptr;
    std::chrono::steady_clock::time_point last;
    double lastProcessor = 0;
    static double ProcessorSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    void Start(bool enabled, RenderPassTimes& wallTimes, RenderPassTimes& processorTimes) {
        on = enabled;
        wall = &wallTimes;
        processor = &processorTimes;
        if (!on) return;
        glFinish();
        last = std::chrono::steady_clock::now();
        lastProcessor = ProcessorSeconds();
    }
    void Lap(double RenderPassTimes::*slot) {
        if (!on) return;
        glFinish();
        auto now = std::chrono::steady_clock::now();
        double p = ProcessorSeconds();
        wall->*slot += std::chrono::duration<double>(now - last).count();
        processor->*slot += p - lastProcessor;
        last = now;
        lastProcessor = p;
    }
};

}  // namespace render_detail

// What SceneRenderer keeps between frames, and its passes.
struct SceneRenderer::Impl {
    using Look = render_detail::Look;
    using Target = render_detail::Target;
    using Draw = render_detail::Draw;
    using ShadowContent = render_detail::ShadowContent;
    using Lighting = render_detail::Lighting;
    using PassClock = render_detail::PassClock;

    Engine& engine;
    GlTextureCache& textures;
    GlMeshCache meshes;
    GlProgram mesh, depth, sky, particle, post, postBlur;
    GLuint screenVao = 0;
    GLuint particleVao = 0, particleVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    // What the map holds, and this frame's casters in the same terms: while they match, the map
    // is already what drawing it again would make (a still camera, a paused race, a menu).
    ShadowContent shadowDrawn, shadowWanted;
    Target target;
    render_detail::ColorTarget upscale;
    ParticleSimulator particles;
    std::vector<Draw> draws;
    // Where this frame draws the moving bodies, between their last two steps (see PhysicsWorld).
    std::vector<PhysicsWorld::DrawnOffset> drawn;
    std::vector<const Draw*> casters;  // this frame's shadow casters
    std::vector<const GpuMesh*> wipes;  // the uploads of the casters the map holds, found this frame
    // Kept between frames for their storage.
    std::vector<std::array<glm::vec4, 6>> cameraPlanes;
    std::vector<Draw*> seen;
    std::vector<float> particleData;
    Lighting light;
    PassClock clock;
    const std::function<bool(const Renderer&, glm::mat4&)>* shownPose = nullptr;  // the owner's

    Impl(Engine& e, GlTextureCache& t);
    ~Impl();

    // ---- lighting and shadows (SceneRendererShadows.cpp) ----
    void EnsureShadowMap(int size);
    void GatherLighting();
    // The sun's view of the box ahead of the camera that casts and takes shadows.
    glm::mat4 ShadowViewProj(const Camera& cam, int size, float distance) const;
    void ShadowPass(const Camera& cam, const std::vector<Camera*>& cameras, int w, int h, int size, float distance,
                    bool reuse, RenderStats& stats);
    // Brings the bound shadow map back to clear from what it holds: the casters it was drawn with
    // drawn again at the far plane over the texels they covered, or the whole map cleared when
    // its contents are unknown or a caster's upload is gone.
    void WipeShadowMap(const ShadowContent& held, RenderStats& stats);

    // ---- drawing the cameras (SceneRendererCameras.cpp) ----
    void GatherDrawnPoses();
    void CollectDraws();
    void UseMeshProgram(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::vec3& cameraForward);
    void DrawOne(const Draw& d, RenderStats& stats);
    // After the opaque meshes, on the far plane: only the pixels they left open are shaded. The
    // normals there stay as cleared (none), so only colour is written.
    void DrawSky(const glm::mat4& viewProj);
    // skyRepaints: the sky will be drawn over every pixel the opaque meshes leave, so the colour
    // needs no clear of its own.
    void Clear(const Camera& cam, bool skyRepaints);
    static glm::mat4 ViewProjOf(const Camera& cam, int w, int h);
    // The draws the camera sees, by their bounding spheres (in `seen`, until the next call).
    const std::vector<Draw*>& Visible(const glm::mat4& viewProj);
    void DrawCamera(const Camera& cam, int w, int h, RenderStats& stats);

    // ---- particles (SceneRendererParticles.cpp) ----
    void DrawParticles(const Camera& cam, const glm::mat4& viewProj, const glm::vec3& eye, RenderStats& stats);

    // ---- the full-screen pass (SceneRendererScreen.cpp) ----
    void Post(GLint out, int w, int h, const Camera* last, float blur, float edge, bool vignette);
    // The colour of `from` (its first attachment) stretched over `to`, filtered.
    void Blit(GLuint from, int fw, int fh, GLint to, int tw, int th);
    void ResetState();
};

}  // namespace vorn
