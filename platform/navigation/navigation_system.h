#pragma once
// Navigation for the running scene: at the start of the scene's first frame it builds the mesh of
// the first navigation mesh component from the static scenery (spline roads have made their meshes
// by then, when they entered the scene); every frame start it steps the agents by the frame's time
// and places their objects, so onFrame sees where they are. Everything built belongs to the scene of
// the mesh component: when that component leaves (a scene switch), the mesh, the agents' paths and
// their places on it go with it, and the next scene builds its own.
#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace redline {

class NavAgent;
class NavigationMesh;

class NavigationSystem : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The system of the engine running this component's scene, if it has one.
    static NavigationSystem* of(const Component& component);

    void frameStart(Scene& scene) override;
    // A mesh is built and agents can join it.
    bool hasMesh() const;

    // Component bookkeeping (NavigationMesh and NavAgent call these when they enter and leave a scene).
    void add(NavigationMesh& mesh);
    void remove(NavigationMesh& mesh);
    void add(NavAgent& agent);
    void remove(NavAgent& agent);

    struct Native;

private:
    friend class NavAgent;
    void requestMove(NavAgent& agent);
    bool pathPending(const NavAgent& agent) const;
    float remainingDistance(const NavAgent& agent) const;

    void build(Scene& scene, NavigationMesh& settings);
    void drop();
    void join(NavAgent& agent);
    void leave(NavAgent& agent);
    void place(NavAgent& agent, float seconds);

    std::unique_ptr<Native> native_;
    std::vector<NavigationMesh*> meshes_;  // in the order they entered; the first is built
    std::vector<NavAgent*> agents_;
    NavigationMesh* attempted_ = nullptr;  // the component last built from, successfully or not
};

}  // namespace redline
