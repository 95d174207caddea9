#pragma once
// A headless engine whose build list holds ten empty scenes, so a test can stand in the scene of
// any build index the level mode uses; with physics, the interface, rendering's components and
// graphics quality, the level types registered and a keyboard the test presses by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "levels/register.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/render_components.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/widgets.h"
#include "tests/platform/input/fake_device.h"
#include "tests/support/test_world.h"

namespace redline::testing {

inline constexpr int kBuildListSize = 10;

// The content folder, named after the running test so tests running side by side never share one.
class LevelContent {
public:
    LevelContent() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("redline_levels_") + test->test_suite_name() + "_" + test->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "scenes");
        std::string list;
        for (int i = 0; i < kBuildListSize; ++i) {
            const std::string name = "scene" + std::to_string(i);
            list += (i ? ", \"" : "\"") + name + "\"";
            std::ofstream(path_ / "scenes" / (name + ".json")) << R"({ "objects": [] })";
        }
        std::ofstream(path_ / "build.json") << "{ \"scenes\": [" << list << "] }";
    }
    ~LevelContent() { std::filesystem::remove_all(path_); }
    LevelContent(const LevelContent&) = delete;
    LevelContent& operator=(const LevelContent&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class LevelsFixture : public ::testing::Test {
protected:
    LevelsFixture() : world(content.path()) {
        registerPhysicsComponents(world.components());
        registerUiComponents(world.components());
        registerRenderComponents(world.components());
        registerLevelComponents(world.components());
        physics = static_cast<PhysicsWorld*>(&world.engine().addSystem(std::make_unique<PhysicsWorld>()));
        physics->setGravity({});
        quality = static_cast<GraphicsQuality*>(&world.engine().addSystem(std::make_unique<GraphicsQuality>()));
        keyboard = &addFakeDevice(world.engine().input());
    }

    // Switches to the scene at this build index; the frame that does it runs nothing of the test's.
    Scene& standIn(int buildIndex) {
        EXPECT_TRUE(world.engine().scenes().load(buildIndex));
        world.frame();
        return scene();
    }
    Scene& scene() { return world.scene(); }
    int sceneIndex() { return world.engine().scenes().activeSceneIndex(); }

    // A level component made as a file would make it, by its registered name.
    template <typename T>
    T& add(SceneObject& object, const char* name) {
        return static_cast<T&>(object.addComponent(world.components().find(name)->create()));
    }
    // Calls the operation a button of a file would call.
    void click(Component& component, const char* type, const char* operation, std::int32_t argument = 0) {
        const OperationDescriptor* bound = world.components().find(type)->operation(operation);
        ASSERT_NE(bound, nullptr) << type << "." << operation;
        bound->invoke(component, argument);
    }

    // Holds `key` for one frame of `deltaTime`, then lets it go.
    void press(Key key, float deltaTime = 0.02f) {
        keyboard->keys = {key};
        world.frame(deltaTime);
        keyboard->keys.clear();
    }

    // A body that triggers hear: a kinematic 1 m box.
    SceneObject& walker(const char* tag, Vec3 position, const char* name = "Walker") {
        SceneObject& object = scene().createObject(name);
        object.setTag(tag);
        object.transform().setPosition(position);
        object.addComponent<BoxCollider>();
        object.addComponent<RigidBody>().setKinematic(true);
        return object;
    }
    // A trigger volume of this size around the object's origin.
    SceneObject& volume(const char* name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& object = scene().createObject(name, parent);
        object.transform().setPosition(position);
        auto& box = object.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return object;
    }

    LevelContent content;
    TestWorld world;
    PhysicsWorld* physics = nullptr;
    GraphicsQuality* quality = nullptr;
    FakeDevice* keyboard = nullptr;
};

}  // namespace redline::testing
