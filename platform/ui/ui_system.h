#pragma once
// The interface's part of the frame: clicks named by path (scripted timelines) and pointer presses
// (mouse, touch) are delivered in frameStart, after input and before physics, so the operations
// they run see the whole frame.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/vec.h"

namespace redline {

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Clicks the button at each path in Input::clicksThisFrame(), then the button under each
    // pointer press queued since the last frame, oldest first. A path that names no button, or a
    // button that refuses the click, is one warning naming the path; a press on nothing is silent.
    void frameStart(Scene& scene) override;

    // Queues a mouse or touch press at `screenPixels` (origin bottom-left, as in layout.h) on a
    // screen of `screenSize` pixels, for the next frameStart. Only the topmost widget under the
    // press decides, so a press never reaches a canvas drawn below another one.
    void pointerPressed(Vec2 screenPixels, Vec2 screenSize);

    // Clicks the button under `screenPixels` on a screen of `screenSize` pixels at once. Returns
    // whether a button ran its onClick.
    bool clickAt(Vec2 screenPixels, Vec2 screenSize);

private:
    struct Press {
        Vec2 screenPixels;
        Vec2 screenSize;
    };

    Engine& engine_;
    std::vector<Press> presses_;
};

}  // namespace redline
