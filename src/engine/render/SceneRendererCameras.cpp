// The renderer's camera pass: the draws gathered, each camera's opaque meshes near to far, the sky, the see-through meshes.
#include "engine/render/SceneRendererImpl.h"

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace vorn {

using namespace render_detail;

void SceneRenderer::Impl::GatherDrawnPoses() {
    drawn.clear();
    if (PhysicsWorld* physics = engine.physicsIfMade())
        physics->DrawnOffsets(static_cast<float>(engine.time.StepFraction()), drawn);
}

void SceneRenderer::Impl::CollectDraws() {
    draws.clear();
    for (Renderer* r : engine.world.FindObjectsOfType<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const GpuMesh* gpu = meshes.Get(filter->sharedMesh);
        if (!gpu) continue;
        glm::mat4 model = PhysicsWorld::DrawnMatrix(r->transform(), drawn);
        if (shownPose && *shownPose && !(*shownPose)(*r, model)) continue;
        glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                        glm::length(glm::vec3(model[2])));
        glm::vec3 center = glm::vec3(model * glm::vec4(gpu->bounds.center(), 1));
        float radius = glm::length(gpu->bounds.size() * 0.5f) * std::max({scale.x, scale.y, scale.z});
        bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        for (std::size_t i = 0; i < gpu->subMeshes.size(); ++i) {
            const Material* m = nullptr;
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
            d.castShadows = r->castShadows && !d.look.blend && !d.look.unlit;
            if (d.sub.indexCount > 0) draws.push_back(d);
        }
    }
}

void SceneRenderer::Impl::UseMeshProgram(const glm::mat4& viewProj, const glm::vec3& cameraPos,
                                         const glm::vec3& cameraForward) {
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
    mesh.Set("uShadowTexel", shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
    mesh.Set("uMainTex", 0);
    mesh.Set("uShadowMap", 1);
    mesh.Set("uLightCount", light.lightCount);
    if (light.lightCount > 0) {
        glUniform4fv(mesh.Location("uLightPos"), light.lightCount, &light.lightPos[0][0]);
        glUniform4fv(mesh.Location("uLightColor"), light.lightCount, &light.lightColor[0][0]);
        glUniform4fv(mesh.Location("uLightSpot"), light.lightCount, &light.lightSpot[0][0]);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::Impl::DrawOne(const Draw& d, RenderStats& stats) {
    const Look& k = d.look;
    mesh.Set("uModel", d.model);
    mesh.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
    mesh.Set("uColor", k.color);
    mesh.Set("uEmission", k.emission);
    mesh.Set("uGloss", k.gloss);
    mesh.Set("uUnlit", k.unlit ? 1 : 0);
    mesh.Set("uUvTransform", k.uvTransform);
    glBindTexture(GL_TEXTURE_2D, k.texture->id);
    if (k.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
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
void SceneRenderer::Impl::DrawSky(const glm::mat4& viewProj) {
    // The screen triangle winds the other way from meshes: whatever culling the passes
    // before left on would drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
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
    sky.Set("uSunColor", glm::min(light.sunColor, glm::vec3(2)));
    sky.Set("uSunSize", light.sky.sunSize);
    sky.Set("uExposure", e);
    sky.Set("uFog", light.fogMode != 0 ? 1 : 0);
    sky.Set("uFogColor", light.fogColor);
    glBindVertexArray(screenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    DrawBuffers(true);
    glEnable(GL_CULL_FACE);
}

// skyRepaints: the sky will be drawn over every pixel the opaque meshes leave, so the colour
// needs no clear of its own.
void SceneRenderer::Impl::Clear(const Camera& cam, bool skyRepaints) {
    DrawBuffers(true);
    const glm::vec4 bg = cam.backgroundColor;
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            if (!(skyRepaints && cam.clearFlags == CameraClearFlags::Skybox)) glClearBufferfv(GL_COLOR, 0, &bg[0]);
            const float none[4] = {0, 0, 0, 0};
            glClearBufferfv(GL_COLOR, 1, none);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: {
            // The view depth kept with the normals goes with the depth buffer.
            const float far[4] = {0, 0, 0, 0};
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            glClearBufferfv(GL_COLOR, 1, far);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Nothing: break;
    }
}

glm::mat4 SceneRenderer::Impl::ViewProjOf(const Camera& cam, int w, int h) {
    float aspect = static_cast<float>(w) / static_cast<float>(std::max(1, h));
    return cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
}

// The draws the camera sees, by their bounding spheres (in `seen`, until the next call).
const std::vector<render_detail::Draw*>& SceneRenderer::Impl::Visible(const glm::mat4& viewProj) {
    auto planes = FrustumPlanes(viewProj);
    seen.clear();
    for (Draw& d : draws)
        if (SphereVisible(planes, d.center, d.radius)) seen.push_back(&d);
    return seen;
}

void SceneRenderer::Impl::DrawCamera(const Camera& cam, int w, int h, RenderStats& stats) {
    glm::mat4 viewProj = ViewProjOf(cam, w, h);
    glm::vec3 eye = cam.transform().position();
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
    clock.Lap(&RenderPassTimes::meshes);
    if (drawsSky) {
        DrawSky(viewProj);
        mesh.Use();
        clock.Lap(&RenderPassTimes::sky);
    }

    // See-through surfaces, far to near, without writing depth or normals.
    std::sort(blended.begin(), blended.end(), [](const Draw* a, const Draw* b) { return a->distance > b->distance; });
    if (!blended.empty()) {
        DrawBuffers(false);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const Draw* d : blended) {
            glBlendFunc(GL_SRC_ALPHA, d->look.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            DrawOne(*d, stats);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(cam, viewProj, eye, stats);
    clock.Lap(&RenderPassTimes::seeThrough);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

}  // namespace vorn
