#pragma once
// Used by the road builders: frames along a spline and strips of quads laid across them.
#include <cstddef>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/geometry/spline.h"

namespace redline {

// Enough for 2000 km of road in 2 m strips; absurd lengths are capped here rather than exhausting memory.
constexpr std::size_t kMaxRibbonStations = std::size_t{1} << 20;

// The road's axes at one arc length: forward along the spline, right kept level so the road is
// never banked, and up perpendicular to both (leaning back on a climb).
struct RibbonFrame {
    Vec3 centre;
    Vec3 forward;
    Vec3 right;
    Vec3 up;
};

// A place across the road: metres right of the centre line and metres above its surface.
struct Offset {
    float across = 0;
    float above = 0;
};

// Arc lengths of `strips` equal steps of `length` from `from`, and the far end too unless the
// strip closes the loop.
std::vector<float> evenArcLengths(float from, float length, std::size_t strips, bool includeEnd);

// Frames at the given arc lengths; where the spline runs straight up, right is kept from the frame
// before.
std::vector<RibbonFrame> framesAt(const ClosedSpline& spline, const std::vector<float>& arcLengths);

inline Vec3 place(const RibbonFrame& frame, Offset offset) {
    return frame.centre + frame.right * offset.across + frame.up * offset.above;
}

// Quads from `left` to `right` (left.across < right.across) through frames[first] up to
// frames[first + count], indices wrapping around the loop. A strip over every frame closes on
// itself: its last quad reuses the first column's vertices, so the loop has no seam.
void appendStrip(Mesh& mesh, const std::vector<RibbonFrame>& frames, std::size_t first, std::size_t count,
                 Offset left, Offset right, Color color);

}  // namespace redline
