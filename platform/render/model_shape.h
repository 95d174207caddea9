#pragma once
// A solid drawn from a mesh of its own (a car body, its glass, a wheel rim), with the Material on its
// object like a MeshShape. The mesh is a shared asset read once from content/meshes/NAME.json (see
// mesh_file.h), so every car cloned from one template draws the same uploaded triangles.
#include "platform/geometry/mesh.h"
#include "platform/scene/asset.h"
#include "platform/scene/describe.h"

template <>
struct redline::AssetKind<redline::Mesh> {
    static constexpr std::string_view name = "mesh";
};

namespace redline {

class ModelShape : public Component {
public:
    Asset<Mesh> mesh;  // in the object's frame, m; white (the Material colours it); zero normals shade it flat

    static void describe(Describe<ModelShape>& d);
};

}  // namespace redline
