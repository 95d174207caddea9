#pragma once
// Turns gathered scenery into a Detour navigation mesh with Recast: one tile over the whole scene.
// Only navigation .cpp files include this; it names the Detour type but not its header.
#include <memory>
#include <string>

class dtNavMesh;

namespace redline {

class NavigationMesh;
struct NavGeometry;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPointer = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshBuild {
    NavMeshPointer mesh;  // null when the build failed
    std::string problem;  // why, when it failed
};

NavMeshBuild buildNavMesh(const NavGeometry& geometry, const NavigationMesh& settings);

}  // namespace redline
