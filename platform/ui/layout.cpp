/*
 * Works out screen rectangles by recursion: layoutRect asks for the rectangle of the nearest
 * widget above, and so on up to a canvas or the screen. Nothing is cached, so each call walks the
 * tree again and reflects the current fields.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace redline {
namespace {

// The widget whose rectangle `element` is laid out in; null when that is the screen.
const UiElement* layoutParent(const UiElement& element) {
    // Starts above the element's own object, so widgets sharing an object never contain one
    // another.
    for (const SceneObject* node = element.object().parent(); node; node = node->parent())
        if (const auto* parent = node->getComponent<UiElement>()) return parent;
    return nullptr;
}

}  // namespace

Canvas* canvasOf(const UiElement& element) {
    for (const SceneObject* node = &element.object(); node; node = node->parent())
        if (auto* canvas = node->getComponent<Canvas>()) return canvas;
    return nullptr;
}

float canvasScale(const Canvas& canvas, Vec2 screenSize) {
    const Vec2 reference = canvas.referenceResolution;
    // Written as negated comparisons so that NaN also falls back to 1.
    if (!(reference.x > 0) || !(reference.y > 0)) return 1;
    // A 1920x1080 reference on a 1280x1024 screen gives min(0.667, 0.948) = 0.667.
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

Vec2 pivotPoint(const UiElement& element, Vec2 screenSize) {
    const Rect rect = layoutRect(element, screenSize);
    const UiElement* parent = layoutParent(element);
    // Must mirror exactly as layoutRect does, or the point would differ from the one the rectangle
    // was placed by.
    const float pivotY = parent && parent->childrenTopDown ? 1 - element.pivot.y : element.pivot.y;
    return {rect.x + element.pivot.x * rect.width, rect.y + pivotY * rect.height};
}

Rect layoutRect(const UiElement& element, Vec2 screenSize) {
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    // Ends the recursion; a canvas's own anchor, size and pivot are ignored.
    if (dynamic_cast<const Canvas*>(&element)) return screen;
    const Canvas* canvas = canvasOf(element);
    const float scale = canvas ? canvasScale(*canvas, screenSize) : 1;
    const UiElement* parent = layoutParent(element);
    const Rect within = parent ? layoutRect(*parent, screenSize) : screen;

    // In a top-down parent the child's vertical layout is mirrored: measured from the top, downwards.
    const bool topDown = parent && parent->childrenTopDown;
    // In a top-down parent at y 0 and 100 high, a child 20 high with anchor 0, pivot 0 and offset
    // 10 at scale 1 gets its pivot at 100 - 10 = 90 and spans 70 to 90.
    const float anchorY = topDown ? 1 - element.anchor.y : element.anchor.y;
    const float offsetY = topDown ? -element.anchoredPosition.y : element.anchoredPosition.y;
    const float pivotY = topDown ? 1 - element.pivot.y : element.pivot.y;

    const Vec2 size = element.size * scale;
    // The parent's rectangle is already in screen pixels, so only the offset and size are scaled.
    const Vec2 pivot{within.x + element.anchor.x * within.width + element.anchoredPosition.x * scale,
                     within.y + anchorY * within.height + offsetY * scale};
    return {pivot.x - element.pivot.x * size.x, pivot.y - pivotY * size.y, size.x, size.y};
}

}  // namespace redline
