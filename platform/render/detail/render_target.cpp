#include "platform/render/detail/render_target.h"

#include <algorithm>

#include "platform/core/log.h"

namespace redline::detail {

RenderTarget::Buffers RenderTarget::build(int width, int height, int samples, bool withDepth) {
    Buffers buffers{makeFramebuffer(), makeRenderbuffer(), {}};
    glBindRenderbuffer(GL_RENDERBUFFER, buffers.color.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers.color.id());
    if (withDepth) {
        buffers.depth = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.depth.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers.depth.id());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return {};
    return buffers;
}

void RenderTarget::begin(int width, int height, int samples) {
    if (width != width_ || height != height_ || samples != requestedSamples_) {
        width_ = width;
        height_ = height;
        requestedSamples_ = samples;
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = std::clamp(samples, 0, static_cast<int>(most));
        multisampled_ = {};
        resolved_ = {};
        // Only colour is resolved, so the plain framebuffer needs a depth buffer only to be drawn in.
        resolved_ = build(width, height, 0, samples_ == 0);
        if (!resolved_.framebuffer) {
            Log::error("renderer: no framebuffer of " + std::to_string(width) + " × " + std::to_string(height) +
                       " pixels could be made; drawing into the window without multisampling");
            samples_ = 0;
        } else if (samples_ > 0) {
            multisampled_ = build(width, height, samples_, true);
            if (!multisampled_.framebuffer) {
                Log::warning("renderer: " + std::to_string(samples_) +
                             "× multisampling is not available; drawing without");
                samples_ = 0;
                resolved_ = build(width, height, 0, true);
            }
        }
    }
    const Buffers& target = samples_ > 0 ? multisampled_ : resolved_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
}

void RenderTarget::presentToWindow() {
    // Without a framebuffer of its own the frame went straight into the window.
    if (!resolved_.framebuffer) return;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer.id());
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace redline::detail
