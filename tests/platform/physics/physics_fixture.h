#pragma once
// A headless engine with a physics world, and helpers to put bodies and colliders in it.
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {

class PhysicsFixture {
public:
    explicit PhysicsFixture(std::filesystem::path content = REDLINE_TEST_DATA_DIR "/content") : world(std::move(content)) {
        registerPhysicsComponents(world.components());
        physics = static_cast<PhysicsWorld*>(&world.engine().addSystem(std::make_unique<PhysicsWorld>()));
    }

    // A static box whose top face is at y = 0.
    SceneObject& ground(float halfSize = 50) {
        SceneObject& object = scene().createObject("Ground");
        object.setTag("Ground");
        object.transform().setPosition({0, -0.5f, 0});
        object.addComponent<BoxCollider>().size = {2 * halfSize, 1, 2 * halfSize};
        return object;
    }

    // A 1 m dynamic cube.
    RigidBody& box(Vec3 position, float mass = 10, const char* name = "Box") {
        SceneObject& object = scene().createObject(name);
        object.transform().setPosition(position);
        object.addComponent<BoxCollider>();
        auto& body = object.addComponent<RigidBody>();
        body.mass = mass;
        return body;
    }

    Scene& scene() { return world.scene(); }
    void steps(int count) { world.frames(count, 0.02f); }  // one physics step per frame

    TestWorld world;
    PhysicsWorld* physics = nullptr;
};

}  // namespace redline::testing
