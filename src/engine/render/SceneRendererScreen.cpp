// The renderer's full-screen pass (outlines, speed blur, vignette) and the state each frame starts from.
#include "engine/render/SceneRendererImpl.h"

#include "engine/render/Camera.h"

namespace vorn {

using namespace render_detail;

// Draws one triangle over the given framebuffer, reading the colour and normal textures of the
// finished scene, so the scene must be drawn first.
void SceneRenderer::Impl::Post(GLint out, int w, int h, const Camera* last, float blur, float edge, bool vignette) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(out));
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    blur = std::clamp(blur, 0.0f, 2.0f);
    // Zero blur, or a negative one clamped to zero, takes the program without blur.
    GlProgram& p = blur > 0 ? postBlur : post;
    p.Use();
    p.Set("uColor", 0);
    p.Set("uSurface", 1);
    // Far is kept at least 1 beyond near: near 0.3 with far 0.1 gives 1.3. With no camera it is
    // 1000.
    p.Set("uFar", last ? std::max(last->nearClipPlane + 1, last->farClipPlane) : 1000.0f);
    p.Set("uBlur", blur);
    p.Set("uEdge", std::clamp(edge, 0.0f, 1.0f));
    p.Set("uVignette", vignette ? 1.0f : 0.0f);
    p.Set("uFogMode", light.fogMode);
    p.Set("uFogParams", light.fogParams);
    // Unit 1 is bound first so that unit 0 is left active, as ResetState leaves it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.normal);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glBindVertexArray(screenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Copies colour only. Equal sizes copy texel for texel; others are scaled with linear filtering.
// The destination stays bound for drawing.
void SceneRenderer::Impl::Blit(GLuint from, int fw, int fh, GLint to, int tw, int th) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(to));
    glBlitFramebuffer(0, 0, fw, fh, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, fw == tw && fh == th ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(to));
}

// Scissor and write masks also limit glClear, so a leftover setting would leave part of a frame
// uncleared.
void SceneRenderer::Impl::ResetState() {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles face front here, the opposite of OpenGL's default.
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace vorn
