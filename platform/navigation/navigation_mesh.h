#pragma once
// The walkable surface of a scene, built once when the scene's first frame starts from its static
// scenery: colliders without a rigid body, not triggers, active, on a layer in `layerMask`. Boxes,
// spheres and capsules count as solid boxes, triangle meshes (roads among them) as surfaces, and
// plane colliders as a `size` rectangle under this object. Later changes to the scenery are not
// seen; moving parts such as door leaves belong on a layer outside the mask.
#include <cstdint>

#include "platform/math/vec.h"
#include "platform/scene/describe.h"

namespace redline {

class NavigationMesh : public Component {
public:
    float agentRadius = 0.4f;    // m, 0 or more: walkers keep this far from walls and edges
    float agentHeight = 1.8f;    // m, above 0: the headroom a walkable place needs
    float maxClimb = 0.4f;       // m, 0 or more: the step up that still joins two surfaces
    float maxSlope = 45;         // degrees, 0 up to (not including) 90: steeper ground is not walkable
    float cellSize = 0.2f;       // m, above 0: horizontal resolution; the build grows with 1/cellSize²
    float cellHeight = 0.1f;     // m, above 0: vertical resolution
    Vec2 size{100, 100};         // m, both above 0: the part of plane colliders taken (x by z), centred under this object
    std::int32_t layerMask = -1; // one bit per collider layer (bit 31 is the sign bit); -1 takes every layer
    float minRegionArea = 2;     // m², 0 or more: walkable islands smaller than this are dropped

    bool includesLayer(std::int32_t layer) const;

    static void describe(Describe<NavigationMesh>& d);

protected:
    void onAttach() override;
    void onDetach() override;
};

}  // namespace redline
