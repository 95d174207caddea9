#pragma once
// A drivable road from a closed centre line: builds the road mesh (asphalt, kerbs, verges) when it
// enters a running scene and gives it to the triangle-mesh collider on its object, adding one if
// there is none. The renderer draws the same mesh.
#include <memory>
#include <vector>

#include "platform/geometry/road.h"
#include "platform/scene/describe.h"

namespace redline {

class SplineRoad : public Component {
public:
    std::vector<Vec3> controlPoints;  // m, in the object's frame, in driving order
    float width = 14;                 // m of asphalt
    float kerbWidth = 1.2f;           // m
    float kerbHeight = 0.08f;         // m
    float shoulderWidth = 3;          // m of verge beyond each kerb

    static void describe(Describe<SplineRoad>& d);

    const ClosedSpline& spline() const { return spline_; }
    // Null until the road has been built.
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // Builds (again) from the fields; done by itself when the road enters a running scene.
    void build();

protected:
    void onAttach() override { build(); }

private:
    ClosedSpline spline_;
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace redline
