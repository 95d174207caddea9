#pragma once
// The interface's part of the frame: clicks named by path (scripted timelines) and pointer presses
// (mouse, touch) are delivered in frameStart, after input and before physics, so the operations
// they run see the whole frame. Keyboard and pad players move a focus between buttons and press
// the focused one (see frameStart).
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/vec.h"
#include "platform/ui/layout.h"
#include "platform/scene/ref.h"

namespace redline {

class Button;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Clicks the button at each path in Input::clicksThisFrame(), then the button under each
    // pointer press queued since the last frame, oldest first. A path that names no button, or a
    // button that refuses the click, is one warning naming the path; a press on nothing is silent.
    // Then the focus: Tab (Shift+Tab back) steps through the interactable buttons in reading order,
    // the arrow keys move to the nearest one that way on canvases that allow it, and Return presses
    // the focused button. The first such key only shows the focus; a pointer press hides it.
    void frameStart(Scene& scene) override;

    // Queues a mouse or touch press at `screenPixels` (origin bottom-left, as in layout.h) on a
    // screen of `screenSize` pixels, for the next frameStart. Only the topmost widget under the
    // press decides, so a press never reaches a canvas drawn below another one.
    void pointerPressed(Vec2 screenPixels, Vec2 screenSize);

    // Clicks the button under `screenPixels` on a screen of `screenSize` pixels at once. Returns
    // whether a button ran its onClick.
    bool clickAt(Vec2 screenPixels, Vec2 screenSize);

    // The screen the focus moves are measured on (the window's drawable size); 1920×1080 until set.
    void setScreenSize(Vec2 screenSize) { screenSize_ = screenSize; }
    // The button to highlight, or null while no focus is shown.
    const Button* focusedButton() const;

private:
    struct Press {
        Vec2 screenPixels;
        Vec2 screenSize;
    };

    void moveFocus(const Scene& scene);

    Engine& engine_;
    std::vector<Press> presses_;
    Vec2 screenSize_{1920, 1080};
    Ref<Button> focused_;
    Rect focusedRect_;  // where the focused button was last seen
    bool showFocus_ = false;
};

}  // namespace redline
