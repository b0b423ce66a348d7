// The forward renderer. Sections: materials · targets · set-up · lighting and shadows · drawing the
// cameras · particles · the full-screen pass · baseline.
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneShaders.h"

namespace vorn {

namespace {

// Sizes the light arrays in Lighting and caps how many GatherLighting fills.
constexpr int kMaxLights = 8;

// ---- materials --------------------------------------------------------------------------------

struct Look {
    // These defaults are what a sub-mesh without a material is drawn with.
    glm::vec4 color{0.7f, 0.7f, 0.7f, 1};
    glm::vec3 emission{0};
    float gloss = 0;
    bool unlit = false;
    bool blend = false;
    bool additive = false;
    bool twoSided = false;
    // Borrowed from the texture cache. LookOf sets it to the white texture at least, and DrawOne
    // reads it without a null test.
    const GlTexture* texture = nullptr;
    // Scale in xy, offset in zw.
    glm::vec4 uvTransform{1, 1, 0, 0};
};

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Reduces a material to the values the passes need. Shader names are matched by substring, so one
// name can switch on several traits.
Look LookOf(const Material* m, GlTextureCache& textures) {
    Look look;
    look.texture = &textures.White();
    if (!m) return look;
    look.color = m->color;
    if (auto it = m->colors().find("_EmissionColor"); it != m->colors().end()) look.emission = glm::vec3(it->second);
    // When a material has both names, _Smoothness wins because it is read last.
    for (const char* g : {"_Glossiness", "_Smoothness"})
        if (auto it = m->floats().find(g); it != m->floats().end()) look.gloss = std::clamp(it->second, 0.0f, 1.0f);
    if (auto it = m->floats().find("_Cull"); it != m->floats().end()) look.twoSided = it->second == 0;
    look.unlit = Contains(m->shader, "Unlit");
    look.additive = Contains(m->shader, "Additive");
    // A colour alpha below 0.999 is enough to make a surface see-through whatever its shader; that
    // also puts it in the sorted, depth-read-only part of DrawCamera and keeps it from casting
    // shadows.
    look.blend = look.additive || Contains(m->shader, "Transparent") || look.color.a < 0.999f;
    const char* slot = m->GetTexture("_MainTex") ? "_MainTex" : (m->GetTexture("_BaseMap") ? "_BaseMap" : nullptr);
    if (slot) {
        auto tex = m->GetTexture(slot);
        // A texture without a path leaves the white one in place, though its scale and offset
        // still apply.
        if (!tex->path.empty()) look.texture = &textures.Get(tex->path);
        glm::vec2 s = m->GetTextureScale(slot), o = m->GetTextureOffset(slot);
        look.uvTransform = glm::vec4(s, o);
    }
    return look;
}

// ---- targets ----------------------------------------------------------------------------------

GLuint MakeTexture(GLenum internal, GLenum format, GLenum type, int w, int h, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Null data reserves storage with undefined content; whoever makes the texture must clear or
    // draw it before reading.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, type, nullptr);
    // There is only one mip level, and the default minifying filter expects a full chain, without
    // which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture is left bound, and EnsureShadowMap sets further parameters on it through that
    // binding.
    return t;
}

// The offscreen framebuffer the cameras share and the screen pass reads. It has no destructor, so
// its owner must call Release while the GL context is current.
struct Target {
    GLuint fbo = 0, color = 0, normal = 0, depth = 0;
    int width = 0, height = 0;

    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        // Deleting the name 0 is ignored by GL, so a target that was never made can be released
        // too.
        GLuint t[3] = {color, normal, depth};
        glDeleteTextures(3, t);
        *this = Target{};
    }
    bool Ensure(int w, int h) {
        // This early return binds nothing, while the path below leaves the new framebuffer bound,
        // so callers bind the target themselves afterwards.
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

// The selection belongs to the framebuffer bound at the time, so the target must be bound first.
// Without normals, the second attachment keeps what the opaque meshes wrote there.
void DrawBuffers(bool withNormals) {
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    const GLenum colorOnly[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
    glDrawBuffers(2, withNormals ? both : colorOnly);
}

// Frustum planes (a·x + d >= 0 inside) from a GL-style view-projection.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // GLM indexes by column first, so these gather the rows of the matrix.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w, and likewise for y and z. The first half reads (r3 +
    // r0)·p >= 0, which is the left plane; the others follow as right, bottom, top, near and far.
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Unit normals turn the plane equation into a distance in world units, which the sphere tests
    // compare with a radius. The floor avoids a division by zero for a degenerate matrix.
    for (auto& q : p) q /= std::max(glm::length(glm::vec3(q)), 1e-6f);
    return p;
}

// Errs towards visible: a sphere near a frustum corner can miss the frustum and still lie inside
// no plane's outer side by its full radius, which costs a draw but loses none.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Whether a sphere swept from c by `sweep` may cross the frustum: not when both ends lie outside
// one plane, as the whole sweep does then.
bool SweptSphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, const glm::vec3& sweep, float r) {
    for (auto& p : planes) {
        glm::vec3 n(p);
        // Both ends must fail the same plane. A sweep that starts left of the view and ends right
        // of it may cross the middle, so it is kept.
        if (glm::dot(n, c) + p.w < -r && glm::dot(n, c + sweep) + p.w < -r) return false;
    }
    return true;
}

// One sub-mesh of one renderer as gathered for the frame. Sub-meshes of a renderer follow each
// other in the list, which the shadow pass and MergeDrawnMeshes count on.
struct Draw {
    const GpuMesh* gpu = nullptr;
    const Renderer* owner = nullptr;
    const Mesh* source = nullptr;  // alive for the frame: its filter holds it
    SubMesh sub;
    Look look;
    glm::mat4 model{1};
    // Bounding sphere of the whole mesh in world space, shared by its sub-meshes, so they are
    // culled together.
    glm::vec3 center{0};
    float radius = 0;
    bool castShadows = true;
    bool mirrored = false;  // the model turns the winding over
    // From the eye to the centre; DrawCamera sets it anew for each camera, and it means nothing
    // before that.
    float distance = 0;
};

// What went into the shadow map: the same again draws the same map.
struct ShadowCaster {
    std::uint64_t upload = 0;  // which upload of which mesh (GpuMesh::upload)
    std::uint32_t firstIndex = 0, indexCount = 0;
    glm::mat4 model{1};
    bool twoSided = false;
    bool mirrored = false;
    // Compares every field. Anything added to the depth pass that changes its result needs a field
    // here, or a stale map would be reused.
    bool operator==(const ShadowCaster&) const = default;
};

struct ShadowContent {
    bool valid = false;  // false: the map holds nothing known (new, or never drawn)
    glm::mat4 lightViewProj{1};
    std::vector<ShadowCaster> casters;
};

struct Lighting {
    // Points from the scene towards the sun, opposite to the way its light travels.
    glm::vec3 sunDir{0.3f, 0.8f, 0.2f};
    glm::vec3 sunColor{0};
    glm::vec3 ambientSky{0.3f};
    glm::vec3 ambientGround{0.15f};
    // 0 is no fog, 1 linear, 2 exponential, 3 exponential squared.
    int fogMode = 0;
    glm::vec3 fogColor{0.5f};
    // Density, start distance, end distance.
    glm::vec3 fogParams{0};
    SkyColors sky;
    bool hasSky = false;
    bool shadows = false;
    glm::mat4 lightViewProj{1};
    int lightCount = 0;
    // Position in xyz, range in w.
    glm::vec4 lightPos[kMaxLights];
    glm::vec4 lightColor[kMaxLights];
    // Direction in xyz and the cosine of half the cone angle in w; a light that is not a spot has
    // -2 there, below any cosine.
    glm::vec4 lightSpot[kMaxLights];
};

// Waits each pass out and adds its time to a slot, when on.
struct PassClock {
    // Waiting for the GPU stops it from overlapping with the CPU, so timing slows the frame; when
    // off, neither method touches GL.
    bool on = false;
    std::chrono::steady_clock::time_point last;
    void Start(bool enabled) {
        on = enabled;
        if (!on) return;
        glFinish();
        last = std::chrono::steady_clock::now();
    }
    void Lap(double& slot) {
        if (!on) return;
        glFinish();
        auto now = std::chrono::steady_clock::now();
        // Adds instead of storing, so the same pass of several cameras sums up in one slot. The
        // time counted is everything since the previous lap, whichever pass it belonged to.
        slot += std::chrono::duration<double>(now - last).count();
        last = now;
    }
};

}  // namespace

// GL objects and working lists behind SceneRenderer. The lists are refilled by each frame, while
// shadowDrawn has to survive from one to the next because it describes what the shadow texture
// still contains.
struct SceneRenderer::Impl {
    Engine& engine;
    GlTextureCache& textures;
    GlMeshCache meshes;
    GlProgram mesh, depth, sky, particle, post, postBlur;
    // Has no attributes enabled; it is bound because a core profile refuses to draw without a
    // vertex array object.
    GLuint screenVao = 0;
    GLuint particleVao = 0, particleVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    // What the map holds, and this frame's casters in the same terms: while they match, the map
    // is already what drawing it again would make (a still camera, a paused race, a menu).
    ShadowContent shadowDrawn, shadowWanted;
    Target target;
    ParticleSimulator particles;
    std::vector<Draw> draws;
    // Points into draws, so it is stale as soon as draws is filled again.
    std::vector<const Draw*> casters;  // this frame's shadow casters
    // Kept between frames for their storage.
    std::vector<std::array<glm::vec4, 6>> cameraPlanes;
    std::vector<Draw*> seen;
    std::vector<float> particleData;
    Lighting light;
    PassClock clock;
    RenderPassTimes* times = nullptr;

    Impl(Engine& e, GlTextureCache& t) : engine(e), textures(t), meshes(e.log) {}
    // Makes GL calls, so the context must still be current.
    ~Impl() {
        target.Release();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (particleVbo) glDeleteBuffers(1, &particleVbo);
        if (particleVao) glDeleteVertexArrays(1, &particleVao);
        if (screenVao) glDeleteVertexArrays(1, &screenVao);
    }

    // Remakes the map when the size changes and returns with its framebuffer bound in that case;
    // with an unchanged size it touches no GL state.
    void EnsureShadowMap(int size) {
        if (shadowFbo && size == shadowSize) return;
        shadowDrawn.valid = false;  // a new map holds nothing defined until drawn
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        shadowSize = size;
        shadowTex = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size, GL_LINEAR);
        // With comparison on, a lookup returns the result of a depth test instead of the depth,
        // and linear filtering blends the results of neighbouring texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // Lookups outside the map read the border depth 1, the farthest there is, so everything
        // beyond the sun's box compares as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float border[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, so colour output and reading are switched off for this
        // framebuffer.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // ---- lighting and shadows -----------------------------------------------------------------

    void GatherLighting() {
        // Starting from defaults each time keeps a light, sky or fog that was switched off from
        // lingering.
        light = Lighting{};
        const RenderSettings& rs = engine.renderSettings;
        if (rs.skybox) {
            light.sky = GradientSky::ColorsOf(*rs.skybox);
            light.hasSky = true;
        }
        Light* sun = nullptr;
        for (Light* l : engine.world.FindObjectsOfType<Light>()) {
            if (!l->isActiveAndEnabled()) continue;
            if (l->type == LightType::Directional) {
                // The first active directional light is the sun, and further ones are ignored
                // without taking a slot.
                if (!sun) sun = l;
                continue;
            }
            // Lights that are off (lamps of cars not driving) leave their slot to those that shine.
            if (light.lightCount >= kMaxLights || l->intensity <= 0) continue;
            int i = light.lightCount++;
            const Transform& t = l->transform();
            // The floor keeps a zero range from reaching the shader.
            light.lightPos[i] = glm::vec4(t.position(), std::max(0.01f, l->range));
            light.lightColor[i] = glm::vec4(glm::vec3(l->color) * std::max(0.0f, l->intensity), 1);
            // The light's angle spans the whole cone, so it is halved: 60 degrees gives cos 30,
            // about 0.866.
            light.lightSpot[i] = l->type == LightType::Spot
                                     ? glm::vec4(t.forward(), std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) / 2)))
                                     : glm::vec4(0, 0, 1, -2);
        }
        if (sun) {
            // A light shines along its forward, hence the sign. Without a sun, the default
            // direction stays with a black colour and shadows off.
            light.sunDir = -glm::normalize(sun->transform().forward());
            light.sunColor = glm::vec3(sun->color) * std::max(0.0f, sun->intensity);
            light.shadows = sun->shadows;
        }
        // The hemisphere ambient takes the sky's mood: its colour above, the ground's below.
        glm::vec3 amb(rs.ambientLight);
        if (light.hasSky) {
            light.ambientSky = amb * 0.6f + light.sky.sky * 0.45f * light.sky.exposure;
            light.ambientGround = amb * 0.5f + light.sky.ground * 0.35f;
        } else {
            // With an ambient of 0.2 and no sky, this gives 0.24 from above and 0.14 from below.
            light.ambientSky = amb * 1.2f;
            light.ambientGround = amb * 0.7f;
        }
        if (rs.fog) {
            light.fogMode = rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
            light.fogColor = glm::vec3(rs.fogColor);
            light.fogParams = glm::vec3(std::max(0.0f, rs.fogDensity), rs.fogStartDistance, rs.fogEndDistance);
        }
    }

    void CollectDraws() {
        // Rebuilds the list from the active renderers. Pointers into the old list die here, so
        // this must come before ShadowPass and DrawCamera in a frame.
        draws.clear();
        for (Renderer* r : engine.world.FindObjectsOfType<Renderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            auto* filter = r->GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh) continue;
            const GpuMesh* gpu = meshes.Get(filter->sharedMesh);
            if (!gpu) continue;
            const glm::mat4& model = r->transform().localToWorldMatrix();
            // The lengths of the matrix columns are the scales along the three axes.
            glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2])));
            glm::vec3 center = glm::vec3(model * glm::vec4(gpu->bounds.center(), 1));
            // The largest scale keeps the sphere around the mesh when the axes differ: a half
            // diagonal of 1 under scale (1, 3, 1) gives radius 3. It may be larger than needed but
            // not too small.
            float radius = glm::length(gpu->bounds.size() * 0.5f) * std::max({scale.x, scale.y, scale.z});
            // The determinant is negative when an odd number of axes is flipped; two flips amount
            // to a turn and keep the winding.
            bool mirrored = glm::determinant(glm::mat3(model)) < 0;
            for (std::size_t i = 0; i < gpu->subMeshes.size(); ++i) {
                const Material* m = nullptr;
                // With fewer materials than sub-meshes the last one repeats: three sub-meshes and
                // two materials use 0, 1, 1.
                if (!r->materials.empty()) m = r->materials[std::min(i, r->materials.size() - 1)].get();
                Draw d;
                d.gpu = gpu;
                d.owner = r;
                d.source = filter->sharedMesh.get();
                d.sub = gpu->subMeshes[i];
                d.look = LookOf(m, textures);
                d.model = model;
                d.center = center;
                d.radius = radius;
                d.mirrored = mirrored;
                // See-through and unlit surfaces cast no shadow, whatever the renderer asks for.
                d.castShadows = r->castShadows && !d.look.blend && !d.look.unlit;
                if (d.sub.indexCount > 0) draws.push_back(d);
            }
        }
    }

    // The sun's view of the box ahead of the camera that casts and takes shadows.
    glm::mat4 ShadowViewProj(const Camera& cam, int size, float distance) const {
        const Transform& ct = cam.transform();
        // For a distance of 100 the box has a half width of 60 around a point 40 ahead of the
        // camera, so along the view it reaches from 20 behind to 100 ahead.
        float radius = distance * 0.6f;
        glm::vec3 center = ct.position() + ct.forward() * (distance * 0.4f);
        // With the sun almost overhead, the world's up would be nearly parallel to the view
        // direction and the look-at matrix would degenerate, so z takes its place.
        glm::vec3 up = std::abs(light.sunDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 view = glm::lookAtLH(center + light.sunDir * radius * 2.0f, center, up);
        // Move the box by whole texels so shadow edges do not crawl as the camera moves.
        glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
        // With radius 60 and a map of 2048, a texel covers 120 / 2048, about 0.059 units. The
        // world origin is shifted to a whole multiple of that in light space, so fixed geometry
        // keeps falling on the same texels.
        float texel = 2 * radius / static_cast<float>(size);
        glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
        view = glm::translate(glm::mat4(1), glm::vec3(snapped - glm::vec2(origin), 0)) * view;
        // The eye stands two radii from the centre, so a depth of four radii reaches equally far
        // in front of and behind it.
        glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4);
        return proj * view;
    }

    void ShadowPass(const Camera& cam, const std::vector<Camera*>& cameras, int w, int h, int size, float distance,
                    bool reuse, RenderStats& stats) {
        if (!light.shadows) return;
        EnsureShadowMap(size);
        // Set before the early returns below, because the mesh shader needs the matrix even when
        // the map is reused.
        light.lightViewProj = ShadowViewProj(cam, size, distance);

        // Casters in the light's box whose shadow can fall where a camera looks: the shadow runs
        // from the caster away from the sun, at most through the whole depth of the box.
        auto planes = FrustumPlanes(light.lightViewProj);
        cameraPlanes.clear();
        for (const Camera* c : cameras) cameraPlanes.push_back(FrustumPlanes(ViewProjOf(*c, w, h)));
        // 0.6 times 4 repeats the radius and depth of ShadowViewProj, so the two must change
        // together: a distance of 100 gives a run of 240. Too short a run would drop casters whose
        // shadow is in view.
        glm::vec3 shadowRun = -light.sunDir * (distance * 0.6f * 4);
        casters.clear();
        for (const Draw& d : draws) {
            if (!d.castShadows || !SphereVisible(planes, d.center, d.radius)) continue;
            for (const auto& v : cameraPlanes)
                if (SweptSphereVisible(v, d.center, shadowRun, d.radius)) {
                    casters.push_back(&d);
                    // One camera is enough; going on would list the caster once for every camera
                    // that sees its shadow.
                    break;
                }
        }
        bool anyCaster = !casters.empty();
        // Reported even when the map is reused, as the frame is still drawn with shadows.
        stats.shadows = true;
        shadowWanted.valid = true;
        // With no caster the light's box does not matter: the map is clear wherever it lies.
        shadowWanted.lightViewProj = anyCaster ? light.lightViewProj : glm::mat4(0);
        shadowWanted.casters.clear();
        for (const Draw* d : casters)
            shadowWanted.casters.push_back(
                ShadowCaster{d->gpu->upload, d->sub.firstIndex, d->sub.indexCount, d->model, d->look.twoSided, d->mirrored});
        // The comparison is exact and in order, so the slightest movement of a caster or of the
        // box draws the map again. A new map fails on the valid flag.
        if (reuse && shadowDrawn.valid && shadowWanted.lightViewProj == shadowDrawn.lightViewProj &&
            shadowWanted.casters == shadowDrawn.casters)
            return;
        // From here shadowDrawn describes the map about to be drawn, and the old record becomes
        // scratch space that keeps its storage. This also holds when the function returns after
        // the clear, with an empty caster list.
        std::swap(shadowDrawn, shadowWanted);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, size, size);
        // Clearing obeys the depth mask, which ResetState turned on.
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!anyCaster) return;
        // The faces turned away from the sun cast: a closed shape throws the same outline from
        // them, the lit faces cannot shadow themselves, and a ground plane (open, facing up) fills
        // no texels, as it can shadow nothing under it. Two-sided surfaces cast from both sides.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the sun, more so on steep faces, to keep surfaces from
        // shadowing themselves through rounding.
        glPolygonOffset(1.5f, 2.0f);
        depth.Use();
        depth.Set("uLightViewProj", light.lightViewProj);
        // A renderer's sub-meshes differ only in material, which the depth pass does not read:
        // those that follow on in the index buffer and cull alike go in one draw.
        for (std::size_t i = 0; i < casters.size();) {
            const Draw& d = *casters[i];
            std::uint32_t count = d.sub.indexCount;
            std::size_t next = i + 1;
            for (; next < casters.size(); ++next) {
                const Draw& e = *casters[next];
                // Sub-meshes at indices 0 to 299 and 300 to 419 become one draw of 420, while a
                // gap or a skipped sub-mesh ends the run. The winding needs no test, since one
                // owner has one model matrix.
                if (e.owner != d.owner || e.gpu != d.gpu || e.look.twoSided != d.look.twoSided ||
                    e.sub.firstIndex != d.sub.firstIndex + count)
                    break;
                count += e.sub.indexCount;
            }
            if (d.look.twoSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            // Clockwise faces are the front; under a mirroring transform they arrive
            // counter-clockwise.
            glFrontFace(d.mirrored ? GL_CCW : GL_CW);
            depth.Set("uModel", d.model);
            glBindVertexArray(d.gpu->vao);
            // The last argument is an offset in bytes into the bound index buffer: first index 300
            // lies at byte 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.sub.firstIndex) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
            stats.triangles += count / 3;
            i = next;
        }
        // The passes that follow expect no depth offset and back-face culling; DrawOne sets
        // neither of them.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
    }

    // ---- drawing the cameras ------------------------------------------------------------------

    void UseMeshProgram(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::vec3& cameraForward) {
        // Sets what stays the same for a camera's meshes, leaving the per-draw values to DrawOne.
        // The program comes into use first because the glUniform calls below write to the current
        // one.
        mesh.Use();
        mesh.Set("uViewProj", viewProj);
        mesh.Set("uLightViewProj", light.lightViewProj);
        mesh.Set("uSunDir", light.sunDir);
        mesh.Set("uSunColor", light.sunColor);
        mesh.Set("uAmbientSky", light.ambientSky);
        mesh.Set("uAmbientGround", light.ambientGround);
        mesh.Set("uCameraPos", cameraPos);
        mesh.Set("uCameraForward", cameraForward);
        mesh.Set("uFogMode", light.fogMode);
        mesh.Set("uFogColor", light.fogColor);
        mesh.Set("uFogParams", light.fogParams);
        mesh.Set("uShadows", light.shadows ? 1 : 0);
        // Uses the size of the map that exists, which may be the small one from Init when no
        // shadow pass has run.
        mesh.Set("uShadowTexel", shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
        mesh.Set("uMainTex", 0);
        mesh.Set("uShadowMap", 1);
        mesh.Set("uLightCount", light.lightCount);
        if (light.lightCount > 0) {
            // Uploads just the filled front of the arrays; entries past the count keep older
            // values in the program.
            glUniform4fv(mesh.Location("uLightPos"), light.lightCount, &light.lightPos[0][0]);
            glUniform4fv(mesh.Location("uLightColor"), light.lightCount, &light.lightColor[0][0]);
            glUniform4fv(mesh.Location("uLightSpot"), light.lightCount, &light.lightSpot[0][0]);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // Unit 0 has to be active again, since DrawOne binds its texture to whichever unit is.
        glActiveTexture(GL_TEXTURE0);
    }

    // Expects UseMeshProgram to have run for this camera and the mesh program to be in use.
    // Culling and winding are set on each call, so a draw does not inherit them from the one
    // before.
    void DrawOne(const Draw& d, RenderStats& stats) {
        const Look& k = d.look;
        mesh.Set("uModel", d.model);
        // The inverse transpose keeps normals at right angles to a surface that is scaled
        // unevenly: under scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), where the
        // plain matrix would tilt it the wrong way.
        mesh.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
        mesh.Set("uColor", k.color);
        mesh.Set("uEmission", k.emission);
        mesh.Set("uGloss", k.gloss);
        mesh.Set("uUnlit", k.unlit ? 1 : 0);
        mesh.Set("uUvTransform", k.uvTransform);
        glBindTexture(GL_TEXTURE_2D, k.texture->id);
        if (k.twoSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        // A mirroring transform turns the winding over.
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(d.gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.sub.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += d.sub.indexCount / 3;
    }

    // After the opaque meshes, on the far plane: only the pixels they left open are shaded. The
    // normals there stay as cleared (none), so only colour is written.
    void DrawSky(const glm::mat4& viewProj) {
        // The screen triangle winds the other way from meshes: whatever culling the passes
        // before left on would drop it.
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        // The depth buffer is cleared to the far plane's own value, so an equal depth has to pass
        // or no sky would appear.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        DrawBuffers(false);
        sky.Use();
        sky.Set("uInvViewProj", glm::inverse(viewProj));
        float e = light.sky.exposure;
        sky.Set("uSky", light.sky.sky);
        sky.Set("uHorizon", light.sky.horizon);
        sky.Set("uGround", light.sky.ground);
        sky.Set("uSunDir", light.sunDir);
        // Caps each channel at 2, so a very strong sun does not swamp the sky; the meshes get the
        // uncapped colour.
        sky.Set("uSunColor", glm::min(light.sunColor, glm::vec3(2)));
        sky.Set("uSunSize", light.sky.sunSize);
        sky.Set("uExposure", e);
        sky.Set("uFog", light.fogMode != 0 ? 1 : 0);
        sky.Set("uFogColor", light.fogColor);
        glBindVertexArray(screenVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Depth writes must be back on before the next camera, whose depth clear would otherwise
        // do nothing.
        glDepthMask(GL_TRUE);
        DrawBuffers(true);
        glEnable(GL_CULL_FACE);
    }

    // skyRepaints: the sky will be drawn over every pixel the opaque meshes leave, so the colour
    // needs no clear of its own.
    void Clear(const Camera& cam, bool skyRepaints) {
        // A clear of attachment 1 reaches it only while it is selected for drawing, and the camera
        // before may have left it off.
        DrawBuffers(true);
        const glm::vec4 bg = cam.backgroundColor;
        switch (cam.clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor: {
                // A Skybox camera in a scene without a sky arrives with skyRepaints false and gets
                // its background colour instead.
                if (!(skyRepaints && cam.clearFlags == CameraClearFlags::Skybox)) glClearBufferfv(GL_COLOR, 0, &bg[0]);
                const float none[4] = {0, 0, 0, 0};
                glClearBufferfv(GL_COLOR, 1, none);
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::Depth: {
                // The view depth kept with the normals goes with the depth buffer.
                const float far[4] = {0, 0, 0, 0};
                // The mask limits the clear to alpha, where the view depth is, so the normals and
                // the picture of earlier cameras stay. It must be opened again at once, as it also
                // applies to the draws that follow.
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
                glClearBufferfv(GL_COLOR, 1, far);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Depth stays too, so this camera's meshes are tested against what earlier cameras
            // drew.
            case CameraClearFlags::Nothing: break;
        }
    }

    static glm::mat4 ViewProjOf(const Camera& cam, int w, int h) {
        float aspect = static_cast<float>(w) / static_cast<float>(std::max(1, h));
        return cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
    }

    // The draws the camera sees, by their bounding spheres (in `seen`, until the next call).
    const std::vector<Draw*>& Visible(const glm::mat4& viewProj) {
        auto planes = FrustumPlanes(viewProj);
        // The result is shared storage: a second call overwrites the first, so callers finish with
        // one list before asking for the next.
        seen.clear();
        for (Draw& d : draws)
            if (SphereVisible(planes, d.center, d.radius)) seen.push_back(&d);
        return seen;
    }

    // Draws one camera into the bound target: clear, opaque meshes, sky, see-through meshes,
    // particles. The order matters, as the sky fills what the opaque depth leaves open and
    // blending needs the finished background behind it.
    void DrawCamera(const Camera& cam, int w, int h, RenderStats& stats) {
        glm::mat4 viewProj = ViewProjOf(cam, w, h);
        glm::vec3 eye = cam.transform().position();
        // Decided once for both uses: Clear skips the colour only if DrawSky is certain to run.
        bool drawsSky = cam.clearFlags == CameraClearFlags::Skybox && light.hasSky;
        Clear(cam, drawsSky);

        std::vector<const Draw*> opaque, blended;
        for (Draw* d : Visible(viewProj)) {
            d->distance = glm::length(d->center - eye);
            (d->look.blend ? blended : opaque).push_back(d);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Near to far by the far side of each bounding sphere: what is drawn first hides what is
        // behind it from the depth test, which the rasteriser does before shading, and the big
        // pieces around the camera (ground, track) come after what stands on them. Stable, so
        // pieces that end alike keep the order they were laid in.
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const Draw* a, const Draw* b) { return a->distance + a->radius < b->distance + b->radius; });
        UseMeshProgram(viewProj, eye, cam.transform().forward());
        for (const Draw* d : opaque) DrawOne(*d, stats);
        // The clear, culling and sorting since the last lap count here as well.
        clock.Lap(times->meshes);
        if (drawsSky) {
            DrawSky(viewProj);
            // DrawSky switched programs, and DrawOne sets its values on the mesh program. The
            // values from UseMeshProgram are kept in that program, so they need no second upload.
            mesh.Use();
            clock.Lap(times->sky);
        }

        // See-through surfaces, far to near, without writing depth or normals.
        std::sort(blended.begin(), blended.end(), [](const Draw* a, const Draw* b) { return a->distance > b->distance; });
        if (!blended.empty()) {
            DrawBuffers(false);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            for (const Draw* d : blended) {
                // Chosen per draw because both kinds share one list sorted by distance: additive
                // surfaces add their light, the others cover by their alpha.
                glBlendFunc(GL_SRC_ALPHA, d->look.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                DrawOne(*d, stats);
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        // Particles come after see-through surfaces and are not sorted among them. As those wrote
        // no depth, a particle behind one is painted over it.
        DrawParticles(cam, viewProj, eye, stats);
        clock.Lap(times->seeThrough);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }

    // ---- particles ----------------------------------------------------------------------------

    void DrawParticles(const Camera& cam, const glm::mat4& viewProj, const glm::vec3& eye, RenderStats& stats) {
        const auto& all = particles.particles();
        if (all.empty()) return;
        // The quads are spanned by the camera's own axes, so they face it; the vertices therefore
        // have to be built again for each camera.
        glm::vec3 right = cam.transform().right(), up = cam.transform().up();
        std::vector<const BillboardParticle*> covering, glowing;
        // Adding light gives the same sum in any order, so the glowing ones are left unsorted; the
        // covering ones need far to near.
        for (auto& p : all) (p.additive ? glowing : covering).push_back(&p);
        std::sort(covering.begin(), covering.end(), [&](auto* a, auto* b) {
            // Squared distances give the same order as distances and save the square root.
            return glm::dot(a->position - eye, a->position - eye) > glm::dot(b->position - eye, b->position - eye);
        });
        // Leaves the normals and view depth of the surfaces behind the particles for the screen
        // pass.
        DrawBuffers(false);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        particle.Use();
        particle.Set("uViewProj", viewProj);
        particle.Set("uCameraPos", eye);
        particle.Set("uFogMode", light.fogMode);
        particle.Set("uFogColor", light.fogColor);
        particle.Set("uFogParams", light.fogParams);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        for (int pass = 0; pass < 2; ++pass) {
            const auto& list = pass == 0 ? covering : glowing;
            if (list.empty()) continue;
            particleData.clear();
            // Two triangles per quad, with corners from -1 to 1.
            static const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const BillboardParticle* p : list)
                for (const glm::vec2& c : corners) {
                    // Half the size, because the corners span 2: size 3 with corners -1 and 1
                    // gives a quad 3 units wide.
                    glm::vec3 pos = p->position + (right * c.x + up * c.y) * (p->size * 0.5f);
                    // Nine floats in the order Init describes to the vertex array: position,
                    // corner, colour. A change here needs the same change there.
                    particleData.insert(particleData.end(), {pos.x, pos.y, pos.z, c.x, c.y, p->color.r, p->color.g,
                                                             p->color.b, p->color.a});
                }
            // Giving the buffer new storage each time lets the second list replace the first
            // although the GPU may still be reading it.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                         GL_STREAM_DRAW);
            glBlendFunc(GL_SRC_ALPHA, pass == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            particle.Set("uAdditive", pass);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.size() * 6));
            ++stats.drawCalls;
            stats.triangles += list.size() * 2;
        }
        // Counted once per camera, so two cameras double the number.
        stats.particles += all.size();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // ---- the full-screen pass -----------------------------------------------------------------

    void Post(GLint out, int w, int h, const Camera* last, float blur, float edge) {
        // Copies the finished picture to the framebuffer Render was called with, through the
        // screen shader. It runs once, after the last camera.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(out));
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        blur = std::clamp(blur, 0.0f, 2.0f);
        // Without blur the variant compiled without it is used; both take the same values below.
        GlProgram& p = blur > 0 ? postBlur : post;
        p.Use();
        p.Set("uColor", 0);
        p.Set("uSurface", 1);
        // Follows the last camera drawn and stays at least one unit beyond its near plane, so it
        // cannot be zero for a positive near.
        p.Set("uFar", last ? std::max(last->nearClipPlane + 1, last->farClipPlane) : 1000.0f);
        p.Set("uBlur", blur);
        p.Set("uEdge", std::clamp(edge, 0.0f, 1.0f));
        p.Set("uFogMode", light.fogMode);
        p.Set("uFogParams", light.fogParams);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, target.normal);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.color);
        glBindVertexArray(screenVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
    }

    // Whatever drew before may have left any state behind. Scissor and write masks matter even for
    // clears, which would otherwise touch just part of the buffers.
    void ResetState() {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glActiveTexture(GL_TEXTURE0);
    }
};

// Init has to succeed before the first Render, since the programs and vertex arrays are made
// there.
SceneRenderer::SceneRenderer(Engine& engine, GlTextureCache& textures) : impl_(std::make_unique<Impl>(engine, textures)) {}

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
        // A failure here is no error for the caller, because the plain variants below take over.
        // They rebuild both programs, so the pair does not end up half and half.
        std::string unused;
        if (post.Build("screen pass", shaders::kScreenVertex, WithDefines(shaders::kPostFragment, {"QUAD_NEIGHBOURS"}), &unused) &&
            postBlur.Build("screen pass with blur", shaders::kScreenVertex,
                           WithDefines(shaders::kPostFragment, {"QUAD_NEIGHBOURS", "SPEED_BLUR"}), &unused))
            return true;
    }
    return post.Build("screen pass", shaders::kScreenVertex, shaders::kPostFragment, error) &&
           postBlur.Build("screen pass with blur", shaders::kScreenVertex, WithDefines(shaders::kPostFragment, {"SPEED_BLUR"}),
                          error);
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

// Draws one frame into the framebuffer bound by the caller. Gathering comes first, then the shadow
// map, then the cameras in the offscreen target and last the screen pass that brings the picture
// out.
void SceneRenderer::Render(int width, int height, float speedBlur) {
    Impl& m = *impl_;
    // Reset before the size test, so a frame that is skipped reports zeros instead of the last
    // frame's numbers.
    stats_ = RenderStats{};
    passTimes_ = RenderPassTimes{};
    m.times = &passTimes_;
    if (width <= 0 || height <= 0) return;
    m.clock.Start(timePasses);
    GLint out = 0;
    // Remembered now, because the shadow map and the offscreen target bind their own framebuffers
    // before Post needs this one.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &out);
    m.ResetState();

    // Once per frame and not per camera, or several cameras would speed the particles up. It runs
    // ahead of the camera test so effects go on while nothing looks.
    m.particles.Update(m.engine.world, m.engine.time);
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
    m.CollectDraws();
    const Camera* main = Camera::main();
    m.clock.Lap(passTimes_.prepare);
    // One map serves all the cameras, with its box placed ahead of the main one, or of the last
    // drawn when there is none. Size is held to 256 to 8192 and the distance to at least 10.
    m.ShadowPass(main ? *main : *cameras.back(), cameras, width, height, std::clamp(shadowMapSize, 256, 8192),
                 std::max(10.0f, shadowDistance), reuseShadowMap, stats_);
    m.clock.Lap(passTimes_.shadows);

    if (!m.target.Ensure(width, height)) {
        m.engine.log.Error("renderer: the offscreen target cannot be made at " + std::to_string(width) + "x" +
                           std::to_string(height));
        return;
    }
    // The shadow pass may have left its framebuffer and a square viewport, so both are set again.
    glBindFramebuffer(GL_FRAMEBUFFER, m.target.fbo);
    glViewport(0, 0, width, height);
    for (Camera* c : cameras) {
        m.DrawCamera(*c, width, height, stats_);
        ++stats_.cameras;
    }
    m.Post(out, width, height, cameras.back(), speedBlur, edgeStrength);
    m.clock.Lap(passTimes_.screen);
    // The screen pass does not count its own draw.
    ++stats_.drawCalls;
    // Comes after the last draw, because the list gathered for this frame holds pointers to the
    // cached meshes.
    m.meshes.Sweep();
}

// ---- baseline -----------------------------------------------------------------------------------

std::shared_ptr<Mesh> SceneRenderer::MergeDrawnMeshes(int width, int height) {
    Impl& m = *impl_;
    auto merged = std::make_shared<Mesh>("drawn meshes");
    m.CollectDraws();
    // One flag per draw, found by the distance of its pointer from the start of the list; this
    // holds as long as draws is not changed in between.
    std::vector<bool> taken(m.draws.size(), false);
    for (Camera* c : Camera::AllCameras())
        for (Draw* d : m.Visible(Impl::ViewProjOf(*c, width, height))) taken[static_cast<std::size_t>(d - m.draws.data())] = true;
    // A renderer's sub-meshes stand side by side in the draws and share its whole mesh.
    const Renderer* last = nullptr;
    for (std::size_t i = 0; i < m.draws.size(); ++i) {
        const Draw& d = m.draws[i];
        // Append takes the whole mesh, so a renderer with three sub-meshes must be added at its
        // first one and skipped for the other two.
        if (!taken[i] || d.owner == last) continue;
        merged->Append(*d.source, d.model);
        last = d.owner;
    }
    // The entries point to meshes and renderers that may be gone by a later call.
    m.draws.clear();
    return merged;
}

// Draws the merged mesh once with the frame's lighting and leaves the picture in the offscreen
// target, without a screen pass.
void SceneRenderer::RenderBaseline(const std::shared_ptr<Mesh>& merged, int width, int height) {
    Impl& m = *impl_;
    stats_ = RenderStats{};
    // The camera the frame takes its shadows from: the main one, else the last drawn.
    auto cameras = Camera::AllCameras();
    Camera* cam = Camera::main();
    if (!cam && !cameras.empty()) cam = cameras.back();
    // Any missing input returns with the stats at zero, before GL state is changed beyond the
    // target itself.
    if (!cam || !merged || width <= 0 || height <= 0 || !m.target.Ensure(width, height)) return;
    const GpuMesh* gpu = m.meshes.Get(merged);
    if (!gpu) return;
    m.ResetState();
    m.GatherLighting();
    // The frame's lighting as its mesh shader sees it, shadow lookups included (into the map the
    // last frame drew): only the passes around the meshes are left out.
    if (m.light.shadows && m.shadowSize > 0)
        m.light.lightViewProj = m.ShadowViewProj(*cam, m.shadowSize, std::max(10.0f, shadowDistance));
    glBindFramebuffer(GL_FRAMEBUFFER, m.target.fbo);
    glViewport(0, 0, width, height);
    // No sky is drawn here, so the colour must be cleared even for a Skybox camera.
    m.Clear(*cam, false);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    m.UseMeshProgram(cam->ProjectionMatrix(aspect) * cam->ViewMatrix(), cam->transform().position(), cam->transform().forward());
    // The model stays the identity, as the vertices were moved to world coordinates when they were
    // merged.
    Draw d;
    d.gpu = gpu;
    // One range over the whole index buffer: 1000 triangles make 3000 indices.
    d.sub = SubMesh{0, static_cast<std::uint32_t>(gpu->triangles * 3)};
    d.look = LookOf(nullptr, m.textures);
    d.look.color = glm::vec4(1);
    m.DrawOne(d, stats_);
}

}  // namespace vorn
