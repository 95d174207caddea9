#include "platform/ui/ui_system.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/focus.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace redline {
namespace {

bool clickUnder(const Scene& scene, Vec2 screenPixels, Vec2 screenSize) {
    Button* button = buttonAt(scene, screenPixels, screenSize);
    return button && button->click();
}

bool focusable(const Button& button) {
    return button.interactable && !button.object().isDestroyed() && button.object().activeInHierarchy();
}

// The key pressed this frame that moves the focus, if any; Tab is always one, the arrows only where
// `arrows` says they are not busy steering.
std::optional<FocusMove> focusMoveOf(const Input& input, bool arrows) {
    if (input.keyPressed(Key::Tab))
        return input.keyHeld(Key::LeftShift) || input.keyHeld(Key::RightShift) ? FocusMove::Previous : FocusMove::Next;
    if (!arrows) return std::nullopt;
    if (input.keyPressed(Key::Left)) return FocusMove::Left;
    if (input.keyPressed(Key::Right)) return FocusMove::Right;
    if (input.keyPressed(Key::Up)) return FocusMove::Up;
    if (input.keyPressed(Key::Down)) return FocusMove::Down;
    return std::nullopt;
}

}  // namespace

void UiSystem::frameStart(Scene& scene) {
    for (const std::string& path : engine_.input().clicksThisFrame()) {
        const SceneObject* object = scene.findByPath(path);
        Button* button = object ? object->getComponent<Button>() : nullptr;
        if (!button) {
            Log::warning("click: no button at '" + path + "'");
        } else if (!button->interactable) {
            Log::warning("click: the button at '" + path + "' is not interactable");
        } else if (!button->click()) {
            Log::warning("click: the button at '" + path + "' is inactive");
        }
    }
    // Taken first: an onClick may queue a press of its own, which belongs to the next frame.
    for (const Press& press : std::exchange(presses_, {})) {
        showFocus_ = false;
        clickUnder(scene, press.screenPixels, press.screenSize);
    }
    moveFocus(scene);
}

void UiSystem::moveFocus(const Scene& scene) {
    const Input& input = engine_.input();
    // While no focus is shown only a key that shows it matters, so most frames skip the walk below.
    if (!showFocus_ && !focusMoveOf(input, true)) return;
    struct Candidate {
        Button* button;
        bool arrows;  // on a canvas whose arrow keys move the focus
    };
    std::vector<Candidate> candidates;
    bool focusedIsThere = false;
    for (const Canvas* canvas : canvasesInDrawOrder(scene)) {
        for (const UiElement* widget : widgetsInDrawOrder(*canvas)) {
            auto* button = dynamic_cast<Button*>(const_cast<UiElement*>(widget));
            if (!button || !focusable(*button)) continue;
            focusedIsThere = focusedIsThere || button == focused_.get();
            candidates.push_back({button, canvas->arrowNavigation});
        }
    }
    if (!focusedIsThere) {
        focused_ = {};
        // The shown focus stays where it was when its button goes (a bought car's Buy turning into
        // Race, a menu giving way to the next): on the button nearest that place.
        if (showFocus_) {
            std::vector<Rect> rects;
            for (const Candidate& c : candidates) rects.push_back(layoutRect(*c.button, screenSize_));
            if (const auto nearest = nearestTo(rects, focusedRect_)) focused_ = candidates[*nearest].button;
            else showFocus_ = false;
        }
    }
    if (focused_) focusedRect_ = layoutRect(*focused_, screenSize_);

    if (showFocus_ && focused_ && input.keyPressed(Key::Return)) {
        focused_->click();
        return;
    }
    const bool anyArrows = std::any_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.arrows; });
    const auto move = focusMoveOf(input, anyArrows);
    if (!move) return;
    const bool byArrow = *move != FocusMove::Next && *move != FocusMove::Previous;
    std::vector<Button*> buttons;
    std::vector<Rect> rects;
    std::optional<std::size_t> current;
    for (const Candidate& c : candidates) {
        if (byArrow && !c.arrows) continue;
        if (c.button == focused_.get()) current = buttons.size();
        buttons.push_back(c.button);
        rects.push_back(layoutRect(*c.button, screenSize_));
    }
    // The first key shows where the focus is (or lands it) rather than moving it.
    const auto next = showFocus_ || !current ? redline::moveFocus(rects, current, *move) : current;
    if (!next) return;
    focused_ = buttons[*next];
    focusedRect_ = rects[*next];
    showFocus_ = true;
}

const Button* UiSystem::focusedButton() const { return showFocus_ ? focused_.get() : nullptr; }

void UiSystem::pointerPressed(Vec2 screenPixels, Vec2 screenSize) { presses_.push_back({screenPixels, screenSize}); }

bool UiSystem::clickAt(Vec2 screenPixels, Vec2 screenSize) {
    const Scene* scene = engine_.scene();
    return scene && clickUnder(*scene, screenPixels, screenSize);
}

}  // namespace redline
