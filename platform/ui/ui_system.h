#pragma once
// The interface's part of the frame: clicks named by path (scripted timelines) are delivered in
// frameStart, after input and before physics, so the operations they run see the whole frame.
#include "platform/engine/engine.h"
#include "platform/math/vec.h"

namespace redline {

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Clicks the button at each path in Input::clicksThisFrame(). A path that names no button, or a
    // button that refuses the click, is one warning naming the path.
    void frameStart(Scene& scene) override;

    // The mouse and touch entry point: clicks the button under `screenPixels` (origin bottom-left,
    // as in layout.h) on a screen of `screenSize` pixels. Returns whether a button ran its onClick.
    bool clickAt(Vec2 screenPixels, Vec2 screenSize);

private:
    Engine& engine_;
};

}  // namespace redline
