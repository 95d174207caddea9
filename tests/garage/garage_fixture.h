#pragma once
// A garage in code: the scene is named as the garage is, the store lives in memory, and car
// templates carry a drive model that names and prices them and a modifier with two spoilers and
// two paints.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "garage/car_modifier.h"
#include "garage/register.h"
#include "platform/render/render_components.h"
#include "platform/scene/template.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/widgets.h"
#include "race/controller.h"
#include "race/register.h"
#include "tests/support/kill_points.h"
#include "tests/support/test_world.h"

namespace redline::testing {

inline const Color kPaintRed{0.9f, 0.1f, 0.1f, 1};
inline const Color kPaintBlue{0.1f, 0.2f, 0.9f, 1};
inline const Color kBodyGrey{0.5f, 0.5f, 0.5f, 1};

class GarageFixture {
public:
    explicit GarageFixture(const std::string& sceneName = "awakeScene") {
        registerRaceComponents(world.components());
        registerUiComponents(world.components());
        registerRenderComponents(world.components());
        registerGarageComponents(world.components());
        world.engine().setStore(KeyValueStore::inMemory());
        world.engine().scenes().openEmptyScene(sceneName);
    }

    Scene& scene() { return world.scene(); }
    KeyValueStore& store() { return world.engine().store(); }

    // Children "body" (grey), "spoilers/0", "spoilers/1", "paints/0" (red), "paints/1" (blue). The
    // modifier offers nothing until `setUp` says so.
    std::shared_ptr<const Template> car(const std::string& name, std::int32_t price = 0,
                                        const std::function<void(carModifier&)>& setUp = {}) {
        SceneObject& root = scene().createObject(name);
        root.setActive(false);  // built in the scene only to be copied out of it
        root.setTag("Player");
        auto& drive = root.addComponent<controller>();
        drive.carName = name;
        drive.carPrice = price;
        auto& modifier = root.addComponent<carModifier>();
        modifier.controllerRef = &drive;
        SceneObject& body = scene().createObject("body", &root);
        body.addComponent<Material>().color = kBodyGrey;
        modifier.car = &body;
        SceneObject& spoilers = scene().createObject("spoilers", &root);
        SceneObject& paints = scene().createObject("paints", &root);
        for (const Color paint : {kPaintRed, kPaintBlue}) {
            const std::string level = std::to_string(modifier.L_spoilerUpgrade.size());
            modifier.L_spoilerUpgrade.emplace_back(&scene().createObject(level, &spoilers));
            SceneObject& swatch = scene().createObject(level, &paints);
            Material& material = swatch.addComponent<Material>();
            material.color = paint;
            modifier.L_colorUpgrade.emplace_back(&material);
        }
        if (setUp) setUp(modifier);
        auto tree = cloneTree(root, world.components());
        tree->setActive(true);
        scene().destroy(root);
        return std::make_shared<const Template>(name, std::move(tree));
    }

    static carModifier& modifierOf(const Template& car) { return *car.root().getComponent<carModifier>(); }

    TestWorld world;
};

// The object's only spoiler shown, or -1 when none or several are.
inline int shownSpoiler(const SceneObject& car) {
    const SceneObject& spoilers = *car.findChild("spoilers");
    int shown = -1;
    for (std::size_t i = 0; i < spoilers.childCount(); ++i) {
        if (!spoilers.child(i)->activeSelf()) continue;
        if (shown != -1) return -1;
        shown = static_cast<int>(i);
    }
    return shown;
}

// An empty folder for one test's store file.
inline std::filesystem::path scratchStore() {
    const auto dir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-garage-store" /
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    return dir;
}

inline Color bodyColor(const SceneObject& car) { return car.findChild("body")->getComponent<Material>()->color; }

}  // namespace redline::testing
