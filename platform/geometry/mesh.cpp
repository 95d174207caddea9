/*
 * Grows and measures indexed meshes. Positions, normals and colours are parallel arrays that must
 * grow together, since one index addresses all three.
 */
#include "platform/geometry/mesh.h"

#include <algorithm>

namespace redline {

std::uint32_t Mesh::addVertex(Vec3 position, Vec3 normal, Color color) {
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void append(Mesh& into, const Mesh& from) {
    // Taken before the inserts below change the size: with 4 vertices already in place, index 2 of
    // the added mesh becomes 6.
    const auto offset = static_cast<std::uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), from.positions.begin(), from.positions.end());
    into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
    into.colors.insert(into.colors.end(), from.colors.begin(), from.colors.end());
    into.indices.reserve(into.indices.size() + from.indices.size());
    for (const std::uint32_t index : from.indices) into.indices.push_back(index + offset);
}

std::optional<Bounds> bounds(const Mesh& mesh) {
    if (mesh.positions.empty()) return std::nullopt;
    // Starts from a real vertex, as a box starting at zero would wrongly stretch to include the
    // origin.
    Bounds box{mesh.positions.front(), mesh.positions.front()};
    for (const Vec3& p : mesh.positions) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

}  // namespace redline
