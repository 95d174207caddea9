#pragma once
// The part of the world a camera can see, as six planes taken from its view-projection matrix, and
// the test that lets the renderer skip whatever lies wholly outside. Pure maths: no graphics context.
#include <array>

#include "platform/geometry/mesh.h"

namespace redline::detail {

class Frustum {
public:
    // From a column-major view-projection matrix with clip depth −w..w (FrameBlock::viewProjection).
    explicit Frustum(const float (&viewProjection)[16]);

    // False only when the box lies wholly outside one of the planes; a box that straddles a corner
    // outside the frustum may still pass, which costs a draw but never a missing object.
    bool mayShow(const Bounds& box) const;

private:
    struct Plane {
        Vec3 normal;     // points into the frustum
        float distance;  // dot(normal, p) + distance ≥ 0 inside
    };
    std::array<Plane, 6> planes_;
};

}  // namespace redline::detail
