#pragma once
// A solid built from a primitive, drawn with the Material on its object (plain white without one).
// Cars, lamps, spoilers and scenery are made of these; roads draw their own mesh.
#include "platform/math/vec.h"
#include "platform/scene/describe.h"

namespace redline {

enum class PrimitiveShape {
    Box,       // size: the edges along x, y and z
    Cylinder,  // a wheel: the axle runs along x; size.x is its width, size.y its diameter
    Sphere,    // size: the diameters along x, y and z
    Plane,     // a floor facing up: size.x by size.z
};

class MeshShape : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size{1, 1, 1};  // m, in the object's frame (the object's scale applies on top)
    Vec3 center{};       // m: where the primitive's middle sits in the object's frame

    static void describe(Describe<MeshShape>& d);
};

}  // namespace redline
