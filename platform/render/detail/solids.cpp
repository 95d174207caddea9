/*
 * Turns an object's transform and a shape's size and centre into a model matrix for a unit
 * primitive, then carries the unit cube through that matrix to get the world box for culling.
 */
#include "platform/render/detail/solids.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/transform.h"

namespace redline::detail {
namespace {

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

// Every unit primitive lies within the cube of edge 1 about the origin (primitives.h).
constexpr Bounds kUnitPrimitive{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

}  // namespace

// Applied right to left: scale, then rotation, then translation. glm's quaternion constructor
// takes w first.
glm::mat4 placement(const Transform& transform) {
    const Quat q = transform.rotation();
    const glm::mat4 moved = glm::translate(glm::mat4(1), toGlm(transform.position()));
    return glm::scale(moved * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)), toGlm(transform.lossyScale()));
}

std::optional<PlacedSolid> placeSolid(const SolidShape& shape, const glm::mat4& objectPlacement) {
    const auto found = std::find(kShapes.begin(), kShapes.end(), shape.shape);
    if (found == kShapes.end()) return std::nullopt;
    PlacedSolid solid;
    solid.mesh = static_cast<std::size_t>(found - kShapes.begin());
    // The centre is moved before the size is applied, so only the object's scale affects it: at
    // object scale 2, a centre 1 m up and a height of 3 m give 2 m and 6 m.
    solid.model = glm::scale(glm::translate(objectPlacement, toGlm(shape.center)), toGlm(shape.size));
    solid.bounds = transformBounds(kUnitPrimitive, solid.model);
    return solid;
}

Bounds transformBounds(const Bounds& local, const glm::mat4& model) {
    const glm::vec3 centre = toGlm((local.min + local.max) * 0.5f);
    const glm::vec3 half = toGlm((local.max - local.min) * 0.5f);
    const glm::vec3 middle = glm::vec3(model * glm::vec4(centre, 1));
    // Each world half-extent gathers the local ones through the absolute values of the rotation-scale.
    glm::vec3 reach(0);
    // Without the absolute values, opposite signs would cancel. A unit box turned 45 degrees about
    // y reaches 0.354 + 0.354 ≈ 0.707 along x.
    for (int column = 0; column < 3; ++column) reach += glm::abs(glm::vec3(model[column])) * half[column];
    return {{middle.x - reach.x, middle.y - reach.y, middle.z - reach.z},
            {middle.x + reach.x, middle.y + reach.y, middle.z + reach.z}};
}

}  // namespace redline::detail
