#pragma once
// The order the interface is drawn in, shared by the renderer and the hit test so a click lands on
// what the player sees on top. Canvases go from the bottom up (lowest sortOrder first; among
// equals, the one created first); inside a canvas, widgets go in tree order, parents before
// children. Only widgets whose objects are active in the hierarchy and not destroyed take part.
#include <vector>

namespace redline {

class Canvas;
class Scene;
class UiElement;

std::vector<const Canvas*> canvasesInDrawOrder(const Scene& scene);
// The canvas's widgets, without the canvas itself; a canvas further down starts a layout of its own
// and is left out with everything below it.
std::vector<const UiElement*> widgetsInDrawOrder(const Canvas& canvas);

}  // namespace redline
