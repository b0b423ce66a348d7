// The renderer's particles: billboards, the covering ones back to front, then the glowing ones.
#include "engine/render/SceneRendererImpl.h"

#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"

namespace vorn {

using namespace render_detail;

// Draws camera-facing quads in up to two passes, built from the camera's right and up axes. An
// empty group is skipped, so it costs no draw call.
void SceneRenderer::Impl::DrawParticles(const Camera& cam, const glm::mat4& viewProj, const glm::vec3& eye,
                                        RenderStats& stats) {
    const auto& all = particles.particles();
    if (all.empty()) return;
    glm::vec3 right = cam.transform().right(), up = cam.transform().up();
    std::vector<const BillboardParticle*> covering, glowing;
    for (auto& p : all) (p.additive ? glowing : covering).push_back(&p);
    // Ordinary alpha blending depends on order, so the farthest must be drawn first. Added light
    // sums the same in any order, so the glowing list stays unsorted. Squared distances sort the
    // same as real ones.
    std::sort(covering.begin(), covering.end(), [&](auto* a, auto* b) {
        return glm::dot(a->position - eye, a->position - eye) > glm::dot(b->position - eye, b->position - eye);
    });
    DrawBuffers(false);
    glEnable(GL_BLEND);
    // With depth writes on, a quad's transparent corners would hide the particles drawn after it.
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
        static const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const BillboardParticle* p : list)
            for (const glm::vec2& c : corners) {
                // Corners run from -1 to 1, hence the half: size 2 at corner (1, 1) moves by one
                // right and one up, giving a quad 2 wide.
                glm::vec3 pos = p->position + (right * c.x + up * c.y) * (p->size * 0.5f);
                particleData.insert(particleData.end(),
                                    {pos.x, pos.y, pos.z, c.x, c.y, p->color.r, p->color.g, p->color.b, p->color.a});
            }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                     GL_STREAM_DRAW);
        // Both passes scale by source alpha; only the first also dims what lies behind.
        glBlendFunc(GL_SRC_ALPHA, pass == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        particle.Set("uAdditive", pass);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.size() * 6));
        ++stats.drawCalls;
        stats.triangles += list.size() * 2;
    }
    stats.particles += all.size();
    // A later depth clear obeys this mask, so it must be on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace vorn
