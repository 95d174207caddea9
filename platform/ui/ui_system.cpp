#include "platform/ui/ui_system.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/widgets.h"

namespace redline {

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
}

bool UiSystem::clickAt(Vec2 screenPixels, Vec2 screenSize) {
    const Scene* scene = engine_.scene();
    if (!scene) return false;
    Button* button = buttonAt(*scene, screenPixels, screenSize);
    return button && button->click();
}

}  // namespace redline
