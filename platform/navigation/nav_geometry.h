#pragma once
// The static scenery a navigation mesh is built from, gathered from a scene's colliders in world
// coordinates.
#include <vector>

#include "platform/math/quat.h"

namespace redline {

class NavigationMesh;
class Scene;

// A solid block: the space inside it is not walkable, only its top.
struct SolidBox {
    Vec3 center;       // m, world
    Quat rotation;
    Vec3 halfExtents;  // m, along the box's own axes
};

struct NavGeometry {
    std::vector<Vec3> vertices;  // m, world
    // Three vertex indices per triangle, wound so that cross(b − a, c − a) points out of the
    // surface. The platform's own meshes wind the other way round.
    std::vector<int> triangles;
    std::vector<SolidBox> solids;

    bool empty() const { return triangles.empty(); }
};

// Static (no rigid body), solid (not trigger), active colliders on the mesh's layers: boxes, and
// spheres and capsules as their boxes, add their faces and a solid; triangle meshes their
// triangles; planes a rectangle of `size` about the point of the plane nearest the mesh's object.
NavGeometry collectNavGeometry(const Scene& scene, const NavigationMesh& settings);

}  // namespace redline
