#pragma once
// Draws a scene into the window from its main camera: a sky that fades to a hazy horizon, one warm
// sun with light from the sky and the ground, distance fog into the horizon, the MeshShape and
// ModelShape solids in their materials' colours (emission glows, smoothness gives a highlight), the
// roads with their kerbs and centre line, then the contact shadows, skid-mark trails and particles
// blended over them. Objects inactive in the hierarchy are not drawn. Needs an OpenGL 3.3 context:
// the Window's.
#include <memory>

#include "platform/math/vec.h"

namespace redline {

class Scene;
struct QualityLevel;

// What the last frame asked of the graphics driver.
struct RenderStats {
    int drawCalls = 0;     // the scene's: sky, solids, roads and their markings, particles, trails
    int solidsDrawn = 0;   // MeshShape and ModelShape solids in view
    int solidsCulled = 0;  // those left out wholly outside the view
    bool sceneryPlaced = false;  // the solids that stay put were placed afresh (the scene changed)
};

class SceneRenderer {
public:
    // With the window's context current; the renderer must also be destroyed while it still is.
    // Null, with one log line saying why, when the renderer's shaders cannot be built.
    static std::unique_ptr<SceneRenderer> create();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of `drawableSize` pixels (Window::drawableSize) into the window's
    // framebuffer, which it leaves bound for whatever is drawn on top. The quality level is read
    // afresh each frame, so a change of edge smoothing takes effect on the next draw. Without a
    // camera only the sky is drawn.
    void draw(const Scene& scene, Vec2 drawableSize, const QualityLevel& quality);
    const RenderStats& lastFrameStats() const;

private:
    struct State;
    explicit SceneRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace redline
