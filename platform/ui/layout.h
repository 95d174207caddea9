#pragma once
// Where widgets land on the screen, from the layout fields in widgets.h. The renderer draws from
// these rectangles and the hit test clicks through them.
//
// A canvas always covers the whole screen. Reference pixels inside it are scaled by the smaller of
// screen width / reference width and screen height / reference height, so a layout made for 16:9
// keeps its shape on any window and anchored widgets stay at their edges. A widget's parent
// rectangle is that of the nearest widget above it (objects without one are skipped), up to its
// canvas. A parent with childrenTopDown mirrors its children's vertical layout (anchor, pivot and
// offset measured from its top edge, downwards). Transform scale and rotation play no part in the layout.
#include "platform/math/vec.h"

namespace redline {

class Canvas;
class UiElement;

// Screen pixels, origin at the bottom-left, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    // Left and bottom edges inside, right and top edges outside, so touching rectangles share no point.
    bool contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The canvas at or above the widget's object, or null when it has none.
Canvas* canvasOf(const UiElement& element);
// Screen pixels per reference pixel; 1 for a canvas whose reference resolution is not positive.
float canvasScale(const Canvas& canvas, Vec2 screenSize);
// The widget's rectangle on a screen of `screenSize` pixels. A widget with no canvas above it is
// laid out against the whole screen at scale 1.
Rect layoutRect(const UiElement& element, Vec2 screenSize);
// The screen point the widget is placed by and turned about: its pivot inside its rectangle (mirrored
// vertically in a top-down parent, as the rest of its vertical layout is).
Vec2 pivotPoint(const UiElement& element, Vec2 screenSize);

}  // namespace redline
