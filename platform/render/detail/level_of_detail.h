#pragma once
// How finely a round primitive (cylinder, sphere) is drawn: a solid that covers few pixels is drawn
// from a coarser mesh, chosen so that its outline strays from the full mesh's by under half a pixel.
// Pure maths: no graphics context. Included by this folder's .cpp files only.
#include <array>
#include <cstddef>

#include "platform/geometry/mesh.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/primitives.h"

namespace redline::detail {

// Segments around a round primitive at each level, the full mesh first.
// Fewer than 12 would turn the smooth normals too far from the faces they shade.
inline constexpr std::array kRoundSegments{kFullRoundSegments, 16, 12};

// Boxes and planes look the same from any distance and have the one level.
inline bool hasLevels(PrimitiveShape shape) { return shape == PrimitiveShape::Cylinder || shape == PrimitiveShape::Sphere; }

class LevelOfDetail {
public:
    // For a camera at `eye` with a vertical field of view in degrees, drawn `viewportHeight` pixels high.
    LevelOfDetail(Vec3 eye, float fieldOfView, float viewportHeight);

    // Index into kRoundSegments for a solid within the world box `bounds`.
    std::size_t levelFor(const Bounds& bounds) const;

private:
    Vec3 eye_;
    float pixelsPerSlope_;  // pixels on screen per unit of size over distance
};

}  // namespace redline::detail
