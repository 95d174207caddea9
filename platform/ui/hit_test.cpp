#include "platform/ui/hit_test.h"

#include "platform/scene/scene.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace redline {
namespace {

// The button the widget belongs to: on its own object or on one above it inside its canvas.
Button* owningButton(const UiElement& widget, const Canvas& canvas) {
    for (const SceneObject* node = &widget.object(); node; node = node->parent()) {
        if (auto* button = node->getComponent<Button>()) return button;
        if (node == &canvas.object()) break;
    }
    return nullptr;
}

}  // namespace

Button* buttonAt(const Scene& scene, Vec2 screenPixels, Vec2 screenSize) {
    const std::vector<const Canvas*> canvases = canvasesInDrawOrder(scene);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<const UiElement*> widgets = widgetsInDrawOrder(**canvas);
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget)
            if (layoutRect(**widget, screenSize).contains(screenPixels)) return owningButton(**widget, **canvas);
    }
    return nullptr;
}

}  // namespace redline
