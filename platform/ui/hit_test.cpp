#include "platform/ui/hit_test.h"

#include <algorithm>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace redline {
namespace {

bool shown(const SceneObject& object) { return !object.isDestroyed() && object.activeInHierarchy(); }

// The widgets of one canvas in drawing order; a canvas further down starts a layout of its own.
void collectWidgets(const SceneObject& object, const Canvas& canvas, std::vector<const UiElement*>& out) {
    if (!shown(object)) return;
    const Canvas* own = object.getComponent<Canvas>();
    if (own && own != &canvas) return;
    for (const UiElement* widget : object.getComponents<UiElement>())
        if (widget != &canvas) out.push_back(widget);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectWidgets(*object.child(i), canvas, out);
}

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
    std::vector<const Canvas*> canvases;
    for (const SceneObject* object : scene.objects())
        if (shown(*object))
            if (const auto* canvas = object->getComponent<Canvas>()) canvases.push_back(canvas);
    // Objects come in creation order, so a stable sort keeps the later of equal canvases last.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::vector<const UiElement*> widgets;
        collectWidgets((*canvas)->object(), **canvas, widgets);
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget)
            if (layoutRect(**widget, screenSize).contains(screenPixels)) return owningButton(**widget, **canvas);
    }
    return nullptr;
}

}  // namespace redline
