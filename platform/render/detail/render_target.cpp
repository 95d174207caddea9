/*
 * Keeps an off-screen framebuffer of the window's size and draws its colour texture into the
 * window through one of two programs. prepare has to succeed before presentToWindow can draw;
 * after that a frame runs begin, the scene's own drawing, then presentToWindow. When the
 * framebuffer cannot be made, an empty framebuffer_ marks that the frame goes straight into the
 * window.
 */
#include "platform/render/detail/render_target.h"

#include "platform/core/log.h"
#include "platform/render/detail/shaders.h"
#include "platform/render/gl_dialect.h"

namespace redline::detail {

bool RenderTarget::prepare(std::string& problem) {
    const auto build = [&problem](const char* fragment) {
        return buildProgram({glslPrelude(), kScreenCorner, kScreenVertex}, {glslPrelude(), fragment}, problem);
    };
    copyProgram_ = build(kCopyFragment);
    // Skipped when the copy program failed, so `problem` keeps the message of that first failure.
    if (copyProgram_) edgeProgram_ = build(kEdgeFragment);
    return copyProgram_ && edgeProgram_;
}

void RenderTarget::rebuild() {
    framebuffer_ = makeFramebuffer();
    color_ = makeTexture();
    depth_ = makeRenderbuffer();
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The edge pass reads between pixels; no mipmaps, so the texture is complete at level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Edge taps near the border land outside the picture; clamping gives them the border pixel,
    // where repeating would bring in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return;
    // Dropping all three makes framebuffer_ test empty in presentToWindow. The size stays
    // recorded, so begin neither retries nor logs again until it changes.
    framebuffer_ = {};
    color_ = {};
    depth_ = {};
    Log::error("renderer: no framebuffer of " + std::to_string(width_) + " × " + std::to_string(height_) +
               " pixels could be made; drawing into the window without depth or edge smoothing");
}

void RenderTarget::begin(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        rebuild();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
}

void RenderTarget::presentToWindow(bool smoothEdges) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Without a framebuffer of its own the frame went straight into the window.
    if (!framebuffer_) return;
    // Drawn, not blitted, even without smoothing: a software renderer's blit keeps megabytes of its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(smoothEdges ? edgeProgram_.id() : copyProgram_.id());
    // The sampler is not set here, and a sampler uniform starts at 0, so the picture goes to unit
    // 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glBindVertexArray(emptyVertexArray_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace redline::detail
