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

    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    friend constexpr bool operator==(Quat, Quat) = default;
};

}  // namespace redline
