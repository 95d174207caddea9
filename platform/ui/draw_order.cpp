/*
 * Flattens the scene tree into back-to-front lists: a sort orders the canvases, a depth-first walk
 * gathers one canvas's widgets. Both pass objects through the same visibility check. The lists
 * hold plain pointers into the scene and own nothing, so use them only while those components
 * live.
 */
#include "platform/ui/draw_order.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace redline {
namespace {

bool shown(const SceneObject& object) { return !object.isDestroyed() && object.activeInHierarchy(); }

void collectWidgets(const SceneObject& object, const Canvas& canvas, std::vector<const UiElement*>& out) {
    if (!shown(object)) return;
    const Canvas* own = object.getComponent<Canvas>();
    // The walk starts on the canvas's own object, so the pointer comparison is needed or it would
    // stop at once.
    if (own && own != &canvas) return;
    for (const UiElement* widget : object.getComponents<UiElement>())
        if (widget != &canvas) out.push_back(widget);
    // Recursing after this object's own widgets are pushed is what puts parents before children.
    for (std::size_t i = 0; i < object.childCount(); ++i) collectWidgets(*object.child(i), canvas, out);
}

}  // namespace

std::vector<const Canvas*> canvasesInDrawOrder(const Scene& scene) {
    std::vector<const Canvas*> canvases;
    for (const Canvas* canvas : scene.componentsOfType<Canvas>())
        if (shown(canvas->object())) canvases.push_back(canvas);
    // Objects come in creation order, so a stable sort keeps the earlier of equal canvases first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<const UiElement*> widgetsInDrawOrder(const Canvas& canvas) {
    std::vector<const UiElement*> widgets;
    collectWidgets(canvas.object(), canvas, widgets);
    return widgets;
}

}  // namespace redline
