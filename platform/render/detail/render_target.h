#pragma once
// Where a frame is drawn before it reaches the window: a colour texture and a depth buffer of the
// window's size, drawn into the window at the end of the frame by a pass that copies it as it is or
// smooths its edges, as the quality level asks. The window itself needs no depth buffer. Included by this
// folder's .cpp files only.
#include <string>

#include "platform/render/detail/gl_objects.h"

namespace redline::detail {

class RenderTarget {
public:
    // Builds the programs that finish the frame; false, with `problem` saying why, when one does not build.
    bool prepare(std::string& problem);
    // Binds the framebuffer to draw this frame into, rebuilding it first when the size differs
    // from the last frame's.
    void begin(int width, int height);
    // Copies the frame into the window's framebuffer, left bound, smoothing its edges on the way
    // when asked.
    void presentToWindow(bool smoothEdges);

private:
    void rebuild();

    GlObject copyProgram_;
    GlObject edgeProgram_;
    GlObject emptyVertexArray_ = makeVertexArray();  // the pass's triangle needs no vertices
    GlObject framebuffer_;  // none when it could not be made: the frame is drawn into the window
    GlObject color_;
    GlObject depth_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace redline::detail
