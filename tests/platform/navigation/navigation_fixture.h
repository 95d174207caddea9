#pragma once
// A headless engine with navigation, on a flat 20 × 20 m plane with a coarse mesh so builds are quick.
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_mesh.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/register.h"
#include "platform/physics/collider.h"
#include "platform/physics/register.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {

class NavigationFixture {
public:
    NavigationFixture() {
        registerPhysicsComponents(world.components());
        registerNavigationComponents(world.components());
        navigation = static_cast<NavigationSystem*>(&world.engine().addSystem(std::make_unique<NavigationSystem>()));
    }

    Scene& scene() { return world.scene(); }

    // The plane y = 0 and a mesh taking `side` × `side` m of it.
    NavigationMesh& flatGround(float side = 20) {
        scene().createObject("Ground").addComponent<PlaneCollider>();
        auto& mesh = scene().createObject("Navigation").addComponent<NavigationMesh>();
        mesh.cellSize = 0.25f;
        mesh.size = {side, side};
        return mesh;
    }

    // A static box standing on the ground.
    BoxCollider& block(Vec3 centre, Vec3 size, const char* name = "Block") {
        SceneObject& object = scene().createObject(name);
        object.transform().setPosition(centre);
        auto& box = object.addComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    NavAgent& agent(Vec3 position, const char* name = "Walker") {
        SceneObject& object = scene().createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<NavAgent>();
    }

    // Runs frames until the agent has a path, at most `frames` of them.
    void untilPathKnown(const NavAgent& walker, int frames = 30) {
        for (int i = 0; i < frames && walker.pathPending(); ++i) world.frame();
    }

    // Runs frames until the agent is within 0.5 m of its path's end, at most `seconds` long.
    void untilArrived(const NavAgent& walker, double seconds = 15) {
        const double end = world.engine().time().frameTime() + seconds;
        while (world.engine().time().frameTime() < end && (walker.pathPending() || walker.remainingDistance() >= 0.5f)) world.frame();
    }

    TestWorld world;
    NavigationSystem* navigation = nullptr;
};

}  // namespace redline::testing
