// The forward renderer: set-up, the frame's order of passes, and the benchmark's baseline. The
// passes live in SceneRendererShadows/Cameras/Particles/Screen.cpp, what they share in
// SceneRendererImpl.h.
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRendererImpl.h"
#include "engine/render/gl/SceneShaders.h"

namespace vorn {

using namespace render_detail;

SceneRenderer::Impl::Impl(Engine& e, GlTextureCache& t) : engine(e), textures(t), meshes(e.log) {}
SceneRenderer::Impl::~Impl() {
    target.Release();
    upscale.Release();
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    if (particleVbo) glDeleteBuffers(1, &particleVbo);
    if (particleVao) glDeleteVertexArrays(1, &particleVao);
    if (screenVao) glDeleteVertexArrays(1, &screenVao);
}

SceneRenderer::SceneRenderer(Engine& engine, GlTextureCache& textures)
    : impl_(std::make_unique<Impl>(engine, textures)) {
    impl_->shownPose = &shownPose;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SceneRenderer::~SceneRenderer() = default;

namespace {
// The source with `names` defined, just after its version line.
std::string WithDefines(std::string_view source, std::initializer_list<const char*> names) {
    std::string s(source), defines;
    for (const char* n : names)
        if (n) defines += std::string("#define ") + n + "\n";
    // GLSL wants the version directive ahead of everything else, so the defines cannot go at the
    // very start. A source without a line break gets them at its end.
    std::size_t line = s.find('\n');
    s.insert(line == std::string::npos ? s.size() : line + 1, defines);
    return s;
}

// The screen pass and its blur variant, taking neighbours from the quad where the driver offers
// fine derivatives (and compiles them), else fetching all four.
bool BuildScreenPasses(GlProgram& post, GlProgram& postBlur, std::string* error) {
    if (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_derivative_control")) {
        std::string unused;
        if (post.Build("screen pass", shaders::kScreenVertex, WithDefines(shaders::kPostFragment, {"QUAD_NEIGHBOURS"}),
                       &unused) &&
            postBlur.Build("screen pass with blur", shaders::kScreenVertex,
                           WithDefines(shaders::kPostFragment, {"QUAD_NEIGHBOURS", "SPEED_BLUR"}), &unused))
            return true;
    }
    return post.Build("screen pass", shaders::kScreenVertex, shaders::kPostFragment, error) &&
        postBlur.Build("screen pass with blur", shaders::kScreenVertex,
                       WithDefines(shaders::kPostFragment, {"SPEED_BLUR"}), error);
}
}  // namespace

bool SceneRenderer::Init(std::string* error) {
    Impl& m = *impl_;
    // Stops at the first program that fails and leaves its message in error; no vertex arrays or
    // buffers are made in that case.
    if (!m.mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !m.depth.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !m.sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !m.particle.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !BuildScreenPasses(m.post, m.postBlur, error))
        return false;
    glGenVertexArrays(1, &m.screenVao);
    glGenVertexArrays(1, &m.particleVao);
    glGenBuffers(1, &m.particleVbo);
    glBindVertexArray(m.particleVao);
    // Each attribute remembers the array buffer bound when its pointer is set, so the buffer must
    // be bound before the calls below.
    glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
    // 36 bytes per vertex: position at byte 0, corner at 12, colour at 20.
    auto stride = static_cast<GLsizei>(9 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    // A small stand-in shadow map keeps the shadow sampler bound to a depth texture at all times.
    m.EnsureShadowMap(16);
    // EnsureShadowMap leaves its own framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SceneRenderer::Render(int width, int height, float speedBlur) {
    Impl& m = *impl_;
    stats_ = RenderStats{};
    passTimes_ = RenderPassTimes{};
    passProcessorTimes_ = RenderPassTimes{};
    if (width <= 0 || height <= 0) return;
    m.clock.Start(timePasses, passTimes_, passProcessorTimes_);
    GLint out = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &out);
    m.ResetState();

    m.GatherDrawnPoses();
    m.particles.amount = particleAmount;
    m.particles.Update(m.engine.world, m.engine.time, m.drawn);
    auto cameras = Camera::AllCameras();
    if (cameras.empty()) {
        // Nothing looks at the world: a black screen under the UI.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(out));
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m.meshes.Sweep();
        return;
    }
    m.GatherLighting();
    if (shadowMapSize <= 0) m.light.shadows = false;
    m.CollectDraws();
    const Camera* main = Camera::main();
    m.clock.Lap(&RenderPassTimes::prepare);
    // The scene at the render scale; everything sized by the frame (culling, shadows' reach,
    // the offscreen target) works at that size.
    int scale = std::clamp(renderScale, 10, 100);
    int w = std::max(1, width * scale / 100), h = std::max(1, height * scale / 100);
    stats_.width = w;
    stats_.height = h;
    m.ShadowPass(main ? *main : *cameras.back(), cameras, w, h, std::clamp(shadowMapSize, 256, 8192),
                 std::max(10.0f, shadowDistance), reuseShadowMap, stats_);
    m.clock.Lap(&RenderPassTimes::shadows);

    if (!m.target.Ensure(w, h)) {
        m.engine.log.Error("renderer: the offscreen target cannot be made at " + std::to_string(w) + "x" +
                           std::to_string(h));
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.target.fbo);
    glViewport(0, 0, w, h);
    for (Camera* c : cameras) {
        m.DrawCamera(*c, w, h, stats_);
        ++stats_.cameras;
    }
    float blur = screenEffects ? speedBlur : 0.0f;
    bool post = edgeStrength > 0 || screenEffects;
    bool scaled = w != width || h != height;
    if (post && !scaled) {
        m.Post(out, width, height, cameras.back(), blur, edgeStrength, screenEffects);
    } else if (post) {
        // The screen pass reads the scene pixel for pixel: run it at the scene's size, then scale.
        if (!m.upscale.Ensure(w, h)) {
            m.engine.log.Error("renderer: the scaling target cannot be made at " + std::to_string(w) + "x" +
                               std::to_string(h));
            return;
        }
        m.Post(static_cast<GLint>(m.upscale.fbo), w, h, cameras.back(), blur, edgeStrength, screenEffects);
        m.Blit(m.upscale.fbo, w, h, out, width, height);
    } else {
        m.Blit(m.target.fbo, w, h, out, width, height);
    }
    m.clock.Lap(&RenderPassTimes::screen);
    ++stats_.drawCalls;
    m.meshes.Sweep();
}

// ---- baseline -----------------------------------------------------------------------------------

std::shared_ptr<Mesh> SceneRenderer::MergeDrawnMeshes(int width, int height) {
    Impl& m = *impl_;
    auto merged = std::make_shared<Mesh>("drawn meshes");
    m.GatherDrawnPoses();
    m.CollectDraws();
    std::vector<bool> taken(m.draws.size(), false);
    for (Camera* c : Camera::AllCameras())
        for (Draw* d : m.Visible(Impl::ViewProjOf(*c, width, height)))
            taken[static_cast<std::size_t>(d - m.draws.data())] = true;
    // A renderer's sub-meshes stand side by side in the draws and share its whole mesh.
    const Renderer* last = nullptr;
    for (std::size_t i = 0; i < m.draws.size(); ++i) {
        const Draw& d = m.draws[i];
        if (!taken[i] || d.owner == last) continue;
        merged->Append(*d.source, d.model);
        last = d.owner;
    }
    m.draws.clear();
    return merged;
}

void SceneRenderer::RenderBaseline(const std::shared_ptr<Mesh>& merged, int width, int height) {
    Impl& m = *impl_;
    stats_ = RenderStats{};
    // The camera the frame takes its shadows from: the main one, else the last drawn.
    auto cameras = Camera::AllCameras();
    Camera* cam = Camera::main();
    if (!cam && !cameras.empty()) cam = cameras.back();
    if (!cam || !merged || width <= 0 || height <= 0 || !m.target.Ensure(width, height)) return;
    const GpuMesh* gpu = m.meshes.Get(merged);
    if (!gpu) return;
    m.ResetState();
    m.GatherDrawnPoses();
    m.GatherLighting();
    // The frame's lighting as its mesh shader sees it, shadow lookups included (into the map the
    // last frame drew): only the passes around the meshes are left out.
    if (m.light.shadows && m.shadowSize > 0)
        m.light.lightViewProj = m.ShadowViewProj(*cam, m.shadowSize, std::max(10.0f, shadowDistance));
    glBindFramebuffer(GL_FRAMEBUFFER, m.target.fbo);
    glViewport(0, 0, width, height);
    m.Clear(*cam, false);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    m.UseMeshProgram(cam->ProjectionMatrix(aspect) * cam->ViewMatrix(), cam->transform().position(),
                     cam->transform().forward());
    Draw d;
    d.gpu = gpu;
    d.sub = SubMesh{0, static_cast<std::uint32_t>(gpu->triangles * 3)};
    d.look = LookOf(nullptr, m.textures);
    d.look.color = glm::vec4(1);
    m.DrawOne(d, stats_);
}

}  // namespace vorn