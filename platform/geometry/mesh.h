#pragma once
// An indexed triangle mesh shared by the renderer and the physics world's static colliders.
// Winding: a triangle's corners run counter-clockwise seen from its front, the side its normals
// point to, in the game's frame (x right, y up, z forward); a road seen from above is
// counter-clockwise. That frame is left-handed, so the plain cross(b − a, c − a) of the corners
// points *behind* the face; faceNormal() below gives the front.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/vec.h"

namespace redline {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // unit, one per position; zero in a model the renderer lights flat (mesh_file.h)
    std::vector<Color> colors;  // one per position
    std::vector<std::uint32_t> indices;  // three per triangle

    std::uint32_t addVertex(Vec3 position, Vec3 normal, Color color);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

// The unit normal of the front of triangle (a, b, c) under the winding above.
inline Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) { return cross(c - a, b - a).normalized(); }

struct Bounds {
    Vec3 min;
    Vec3 max;
};

// Adds `from`'s vertices and triangles to `into`, its indices moved past `into`'s vertices.
void append(Mesh& into, const Mesh& from);
// The axis-aligned box around every vertex; none for a mesh without vertices.
std::optional<Bounds> bounds(const Mesh& mesh);

}  // namespace redline
