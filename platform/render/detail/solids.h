#pragma once
// MeshShape solids placed in the world: the unit primitive's model matrix and the box around it that
// the renderer culls by. Included by this folder's .cpp files only.
#include <array>
#include <cstddef>
#include <optional>

#include <glm/mat4x4.hpp>

#include "platform/geometry/mesh.h"
#include "platform/render/mesh_shape.h"

namespace redline {
class Transform;
}

namespace redline::detail {

// The primitives in the order of the renderer's meshes of them.
inline constexpr std::array kShapes{PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                             PrimitiveShape::Plane};

// What a MeshShape asks for, apart from its object.
struct SolidShape {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size{1, 1, 1};  // m
    Vec3 center{};       // m, in the object's frame
    friend bool operator==(const SolidShape&, const SolidShape&) = default;
};
inline SolidShape solidShape(const MeshShape& shape) { return {shape.shape, shape.size, shape.center}; }

struct PlacedSolid {
    std::size_t mesh = 0;  // index into kShapes
    glm::mat4 model{1};    // from the unit primitive to the world
    Bounds bounds;         // world, around the whole solid
};

// The object's placement in the world: position, rotation and lossy scale.
glm::mat4 placement(const Transform& transform);

// Empty for a shape the renderer has no mesh of.
std::optional<PlacedSolid> placeSolid(const SolidShape& shape, const glm::mat4& objectPlacement);

// The world box around `local` carried by `model`.
Bounds transformBounds(const Bounds& local, const glm::mat4& model);

}  // namespace redline::detail
