#include "platform/render/detail/frustum.h"

namespace redline::detail {

Frustum::Frustum(const float (&m)[16]) {
    // Row r of the column-major matrix; a clip-space point is inside when −w ≤ x, y, z ≤ w, so each
    // plane is the last row plus or minus one of the first three (Gribb and Hartmann).
    const auto row = [&m](std::size_t r) { return std::array{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    const auto w = row(3);
    std::size_t next = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const auto a = row(axis);
        for (const float sign : {1.0f, -1.0f}) {
            const Vec3 normal{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            const float length = normal.length();
            const float scale = length > 0 ? 1 / length : 0;
            planes_[next++] = {normal * scale, (w[3] + sign * a[3]) * scale};
        }
    }
}

bool Frustum::mayShow(const Bounds& box) const {
    for (const Plane& plane : planes_) {
        // The corner of the box furthest along the plane's normal.
        const Vec3 farthest{plane.normal.x >= 0 ? box.max.x : box.min.x, plane.normal.y >= 0 ? box.max.y : box.min.y,
                            plane.normal.z >= 0 ? box.max.z : box.min.z};
        if (dot(plane.normal, farthest) + plane.distance < 0) return false;
    }
    return true;
}

}  // namespace redline::detail
