#pragma once
// A walker that finds its way over the scene's navigation mesh. The navigation system moves and
// turns its object each frame, before onFrame; the agent's object is placed `baseOffset` above the
// mesh. An agent whose object is not on the mesh when it joins (or that is inactive, or in a scene
// without a mesh) stays inert: it keeps a destination it is given but never moves.
#include "platform/math/vec.h"
#include "platform/scene/describe.h"

namespace redline {

class NavigationSystem;

class NavAgent : public Component {
public:
    float speed = 3.5f;        // m/s, 0 or more: top walking speed
    float angularSpeed = 120;  // degrees/s, 0 or more: how fast it turns to face where it walks
    float acceleration = 8;    // m/s², 0 or more
    float radius = 0.5f;       // m, above 0: other agents keep this far away
    float height = 2;          // m, above 0
    float baseOffset = 0;      // m: height of the object's origin above the mesh

    // Starts a path to the walkable point nearest `worldPoint`; the path is ready within a few frames.
    void setDestination(Vec3 worldPoint);
    // The point last given to setDestination, as given (the origin before any).
    Vec3 destination() const { return destination_; }
    // A path is being searched for.
    bool pathPending() const;
    // m along the path to its end: 0 before any destination and once no path can be found; for a
    // point out of reach the path ends at the nearest reachable place, so this still falls to 0.
    // While the path is pending, the straight line to the destination.
    float remainingDistance() const;
    bool onMesh() const { return slot_ >= 0; }

    static void describe(Describe<NavAgent>& d);

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;  // set while attached to a scene of an engine with navigation
    int slot_ = -1;                       // the system's index for this agent while it is on the mesh
    Vec3 destination_{};
    bool hasDestination_ = false;
    float yaw_ = 0;                       // degrees, the heading the system last gave the object
};

}  // namespace redline
