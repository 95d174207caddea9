#include <algorithm>
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/math/quat.h"

namespace redline {
namespace {

glm::quat toGlm(Quat q) { return {q.w, q.x, q.y, q.z}; }
Quat fromGlm(glm::quat q) { return {q.w, q.x, q.y, q.z}; }
glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod of a value just below 0 can round up to 360 itself; -0 reads as 0.
    return wrapped >= 360.0f || wrapped == 0.0f ? 0.0f : wrapped;
}

}  // namespace

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Quat Quat::euler(Vec3 degrees) {
    // z first, then x, then y: q = qy · qx · qz.
    const glm::mat4 m = glm::eulerAngleYXZ(degrees.y * kDegToRad, degrees.x * kDegToRad, degrees.z * kDegToRad);
    return fromGlm(glm::quat_cast(m)).normalized();
}

Vec3 Quat::eulerAngles() const {
    float yaw = 0, pitch = 0, roll = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(toGlm(*this)), yaw, pitch, roll);
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg), wrapDegrees(roll * kRadToDeg)};
}

Quat Quat::normalized() const {
    const float len = std::sqrt(w * w + x * x + y * y + z * z);
    if (len < 1e-12f) return identity();
    return {w / len, x / len, y / len, z / len};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = cross(up, f).normalized();
    if (r == Vec3::zero()) {
        // Forward along up: any right-hand side perpendicular to forward will do.
        r = cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f).normalized();
        r = cross(f, r).normalized();
    }
    const Vec3 u = cross(f, r);
    // Columns are the rotated x (right), y (up) and z (forward) axes.
    glm::mat3 basis(toGlm(r), toGlm(u), toGlm(f));
    return fromGlm(glm::quat_cast(basis)).normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    return fromGlm(glm::slerp(toGlm(a), toGlm(b), std::clamp(t, 0.0f, 1.0f))).normalized();
}

float Quat::angle(Quat a, Quat b) {
    const float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace redline
