// The renderer's lighting and shadow map: the frame's lights gathered, the sun's box, the casters.
#include "engine/render/SceneRendererImpl.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace vorn {

using namespace render_detail;

void SceneRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowFbo && size == shadowSize) return;
    shadowDrawn.valid = false;  // a new map holds nothing defined until drawn
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    shadowSize = size;
    shadowTex = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void SceneRenderer::Impl::GatherLighting() {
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
            if (!sun) sun = l;
            continue;
        }
        // Lights that are off (lamps of cars not driving) leave their slot to those that shine.
        if (light.lightCount >= kMaxLights || l->intensity <= 0) continue;
        int i = light.lightCount++;
        const Transform& t = l->transform();
        // A car's lamps go with the car as it is drawn.
        const PhysicsWorld::DrawnOffset* riding = PhysicsWorld::DrawnOffsetOf(t, drawn);
        glm::vec3 at = riding ? glm::vec3(riding->offset * glm::vec4(t.position(), 1)) : t.position();
        glm::vec3 ahead = riding ? riding->turn * t.forward() : t.forward();
        light.lightPos[i] = glm::vec4(at, std::max(0.01f, l->range));
        light.lightColor[i] = glm::vec4(glm::vec3(l->color) * std::max(0.0f, l->intensity), 1);
        light.lightSpot[i] = l->type == LightType::Spot
            ? glm::vec4(ahead, std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) / 2)))
            : glm::vec4(0, 0, 1, -2);
    }
    if (sun) {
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
        light.ambientSky = amb * 1.2f;
        light.ambientGround = amb * 0.7f;
    }
    if (rs.fog) {
        light.fogMode = rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
        light.fogColor = glm::vec3(rs.fogColor);
        light.fogParams = glm::vec3(std::max(0.0f, rs.fogDensity), rs.fogStartDistance, rs.fogEndDistance);
    }
}

// The sun's view of the box ahead of the camera that casts and takes shadows.
glm::mat4 SceneRenderer::Impl::ShadowViewProj(const Camera& cam, int size, float distance) const {
    const Transform& ct = cam.transform();
    float radius = distance * 0.6f;
    glm::vec3 center = ct.position() + ct.forward() * (distance * 0.4f);
    glm::vec3 up = std::abs(light.sunDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(center + light.sunDir * radius * 2.0f, center, up);
    // Move the box by whole texels so shadow edges do not crawl as the camera moves.
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    float texel = 2 * radius / static_cast<float>(size);
    glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1), glm::vec3(snapped - glm::vec2(origin), 0)) * view;
    glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4);
    return proj * view;
}

// Clearing the whole map costs a read and a write of every texel each frame, work that more
// rasteriser threads hardly shorten (memory bound), while last frame's casters cover a small part
// of it. Drawn again where they were, at the far plane, with the same culling, they cover every
// texel they wrote (their clipping and coverage are the same; texels covered beyond those leave
// the far depth a clear leaves), and the map is clear again.
void SceneRenderer::Impl::WipeShadowMap(const ShadowContent& held, RenderStats& stats) {
    if (!held.valid) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (held.casters.empty()) return;  // clear already
    wipes.clear();
    std::size_t hint = 0;
    for (const ShadowCaster& c : held.casters) {
        const GpuMesh* found = nullptr;
        // This frame's draws come mostly in last frame's order: search on from the last found.
        for (std::size_t k = 0; k < draws.size() && !found; ++k) {
            const Draw& d = draws[(hint + k) % draws.size()];
            if (d.gpu->upload == c.upload) {
                found = d.gpu;
                hint = (hint + k) % draws.size();
            }
        }
        if (!found) {
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        }
        wipes.push_back(found);
    }
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthRange(1, 1);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    depth.Use();
    depth.Set("uLightViewProj", held.lightViewProj);
    for (std::size_t i = 0; i < held.casters.size();) {
        const ShadowCaster& c = held.casters[i];
        std::uint32_t count = c.indexCount;
        std::size_t next = i + 1;
        for (; next < held.casters.size(); ++next) {
            const ShadowCaster& e = held.casters[next];
            if (e.upload != c.upload || e.model != c.model || e.twoSided != c.twoSided || e.mirrored != c.mirrored ||
                e.firstIndex != c.firstIndex + count)
                break;
            count += e.indexCount;
        }
        if (c.twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glFrontFace(c.mirrored ? GL_CCW : GL_CW);
        depth.Set("uModel", c.model);
        glBindVertexArray(wipes[i]->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
        ++stats.shadowWipes;
        i = next;
    }
    glDepthRange(0, 1);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
}

void SceneRenderer::Impl::ShadowPass(const Camera& cam, const std::vector<Camera*>& cameras, int w, int h, int size,
                                     float distance, bool reuse, RenderStats& stats) {
    if (!light.shadows) return;
    EnsureShadowMap(size);
    light.lightViewProj = ShadowViewProj(cam, size, distance);

    // Casters in the light's box whose shadow can fall where a camera looks: the shadow runs
    // from the caster away from the sun, at most through the whole depth of the box.
    auto planes = FrustumPlanes(light.lightViewProj);
    cameraPlanes.clear();
    for (const Camera* c : cameras) cameraPlanes.push_back(FrustumPlanes(ViewProjOf(*c, w, h)));
    glm::vec3 shadowRun = -light.sunDir * (distance * 0.6f * 4);
    casters.clear();
    for (const Draw& d : draws) {
        if (!d.castShadows || !SphereVisible(planes, d.center, d.radius)) continue;
        for (const auto& v : cameraPlanes)
            if (SweptSphereVisible(v, d.center, shadowRun, d.radius)) {
                casters.push_back(&d);
                break;
            }
    }
    bool anyCaster = !casters.empty();
    stats.shadows = true;
    shadowWanted.valid = true;
    // With no caster the light's box does not matter: the map is clear wherever it lies.
    shadowWanted.lightViewProj = anyCaster ? light.lightViewProj : glm::mat4(0);
    shadowWanted.casters.clear();
    for (const Draw* d : casters)
        shadowWanted.casters.push_back(ShadowCaster{d->gpu->upload, d->sub.firstIndex, d->sub.indexCount, d->model,
                                                    d->look.twoSided, d->mirrored});
    if (reuse && shadowDrawn.valid && shadowWanted.lightViewProj == shadowDrawn.lightViewProj &&
        shadowWanted.casters == shadowDrawn.casters)
        return;
    std::swap(shadowDrawn, shadowWanted);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    WipeShadowMap(shadowWanted, stats);
    if (!anyCaster) return;
    // The faces turned away from the sun cast: a closed shape throws the same outline from
    // them, the lit faces cannot shadow themselves, and a ground plane (open, facing up) fills
    // no texels, as it can shadow nothing under it. Two-sided surfaces cast from both sides.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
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
            if (e.owner != d.owner || e.gpu != d.gpu || e.look.twoSided != d.look.twoSided ||
                e.sub.firstIndex != d.sub.firstIndex + count)
                break;
            count += e.sub.indexCount;
        }
        if (d.look.twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
        depth.Set("uModel", d.model);
        glBindVertexArray(d.gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.sub.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += count / 3;
        i = next;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
}

}  // namespace vorn
