#include "platform/ui/ui_system.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/widgets.h"

namespace redline {
namespace {

bool clickUnder(const Scene& scene, Vec2 screenPixels, Vec2 screenSize) {
    Button* button = buttonAt(scene, screenPixels, screenSize);
    return button && button->click();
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
    for (const Press& press : std::exchange(presses_, {})) clickUnder(scene, press.screenPixels, press.screenSize);
}

void UiSystem::pointerPressed(Vec2 screenPixels, Vec2 screenSize) { presses_.push_back({screenPixels, screenSize}); }

bool UiSystem::clickAt(Vec2 screenPixels, Vec2 screenSize) {
    const Scene* scene = engine_.scene();
    return scene && clickUnder(*scene, screenPixels, screenSize);
}

}  // namespace redline
