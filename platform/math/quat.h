#pragma once
// Rotations. Positive rotation about +y turns +z towards +x (a right turn). Euler angles are in
// degrees and apply z first, then x, then y.
#include "platform/math/vec.h"

namespace redline {

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static constexpr Quat identity() { return {1, 0, 0, 0}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // The rotation whose forward is `forward` and whose up is as close to `up` as possible;
    // identity when forward is zero, and a turn about any perpendicular when forward is along up.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quat slerp(Quat a, Quat b, float t);
    // The angle in degrees between two rotations.
    static float angle(Quat a, Quat b);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quat inverse() const { return {w, -x, -y, -z}; }
    Quat normalized() const;

    // The products and angleAxis are inline because the wheels run them in every substep; each does
    // GLM's float operations in GLM's order, so results are the same to the bit as GLM's.
    friend constexpr Quat operator*(Quat p, Quat q) {
        return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x};
    }
    // v + 2·(w·(u × v) + u × (u × v)) with u the vector part.
    friend constexpr Vec3 operator*(Quat q, Vec3 v) {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 uv = cross(u, v);
        const Vec3 uuv = cross(u, uv);
        return v + (uv * q.w + uuv) * 2.0f;
    }
    friend constexpr bool operator==(Quat, Quat) = default;
};

inline Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = axis.normalized();
    if (unit == Vec3::zero()) return identity();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {std::cos(half), unit.x * s, unit.y * s, unit.z * s};
}

}  // namespace redline
