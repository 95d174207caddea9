#pragma once
// Which button a point on the screen would click. Canvases are searched from the one drawn on top
// (highest sortOrder; among equals, the one created last); inside a canvas, widgets draw in tree
// order, parents before children, so the last one drawn under the point is the one hit. Any widget
// catches the point, not only buttons: a label on a button clicks the button, a panel over a
// button shields it.
#include "platform/math/vec.h"

namespace redline {

class Button;
class Scene;

// The button under `screenPixels` (origin bottom-left) on a screen of `screenSize` pixels; null
// when the widget hit belongs to no button, or nothing is hit. The button may still refuse the
// click (not interactable).
Button* buttonAt(const Scene& scene, Vec2 screenPixels, Vec2 screenSize);

}  // namespace redline
