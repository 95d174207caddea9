#pragma once
// The unit solids a MeshShape is drawn from, centred on the origin and white, following the mesh
// winding rule with normals pointing out. The renderer scales them by the shape's size.
#include "platform/geometry/mesh.h"
#include "platform/render/mesh_shape.h"

namespace redline {

// Box: a cube of edge 1. Cylinder: width 1 along its axle (x), diameter 1. Sphere: diameter 1.
// Plane: a 1 × 1 square in y = 0 facing up. Cylinders and spheres are `roundSegments` around (even,
// 4 or more); a sphere has half as many rings from pole to pole.
inline constexpr int kFullRoundSegments = 32;
Mesh buildUnitPrimitive(PrimitiveShape shape, int roundSegments = kFullRoundSegments);

}  // namespace redline
