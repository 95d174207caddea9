#pragma once
// Where a frame is drawn before it reaches the window: a colour and depth framebuffer with the
// quality level's multisampling, resolved into a plain one and copied to the window. Going through
// the plain one lets the window's framebuffer have any format, which a multisampled resolve alone
// would not allow. Included by this folder's .cpp files only.
#include "platform/render/detail/gl_objects.h"

namespace redline::detail {

class RenderTarget {
public:
    // Binds the framebuffer to draw this frame into, rebuilding it first when the size or the
    // samples asked for differ from the last frame's. Samples beyond what the driver offers are
    // reduced to its most.
    void begin(int width, int height, int samples);
    // Resolves the multisampled frame and copies it into the window's framebuffer, left bound.
    void presentToWindow();
    // Samples per pixel in use (0: none).
    int samples() const { return samples_; }

private:
    struct Buffers {
        GlObject framebuffer;
        GlObject color;
        GlObject depth;  // none on a framebuffer that is only resolved into
    };
    static Buffers build(int width, int height, int samples, bool withDepth);

    Buffers multisampled_;  // empty without multisampling
    Buffers resolved_;
    int width_ = 0;
    int height_ = 0;
    int requestedSamples_ = -1;
    int samples_ = 0;
};

}  // namespace redline::detail
