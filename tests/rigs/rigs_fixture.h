#pragma once
// A headless engine with the rig and physics types registered, no physics world (so wheels hang at
// full extension under their mounts) and a keyboard the test presses by hand.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/physics/register.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "rigs/register.h"
#include "tests/platform/input/fake_device.h"
#include "tests/support/test_world.h"

namespace redline::testing {

class RigsFixture : public ::testing::Test {
protected:
    RigsFixture() {
        registerPhysicsComponents(world.components());
        registerRigComponents(world.components());
        keyboard = &addFakeDevice(world.engine().input());
    }

    Scene& scene() { return world.scene(); }
    // A rig component made as a file would make it, by its registered name.
    template <typename T>
    T& add(SceneObject& object, const char* name) {
        const ComponentType* type = world.components().find(name);
        EXPECT_NE(type, nullptr) << name;
        return static_cast<T&>(object.addComponent(type->create()));
    }
    SceneObject& placed(const char* name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& object = scene().createObject(name, parent);
        object.transform().setPosition(position);
        return object;
    }

    TestWorld world;
    FakeDevice* keyboard = nullptr;
};

inline void expectNear(Vec3 actual, Vec3 expected, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace redline::testing
