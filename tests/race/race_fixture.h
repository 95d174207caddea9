#pragma once
// A race on the physics test car: the race, effect and widget types registered, a scripted driver,
// and a race manager that places the player's car as a race scene does.
#include <memory>
#include <string>
#include <utility>

#include "feedback/car_effects.h"
#include "feedback/register.h"
#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/template.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "race/register.h"
#include "tests/platform/input/fake_device.h"
#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {

class RaceFixture : public PhysicsFixture {
public:
    RaceFixture() : PhysicsFixture(REDLINE_CONTENT_DIR) {
        registerRaceComponents(world.components());
        registerFeedbackComponents(world.components());
        registerUiComponents(world.components());
        driver = &addFakeDevice(world.engine().input());
    }

    // The physics test car with a drive model, a driver and effects: a 6000 rpm limit, down-shifts
    // below 2500 rpm, five gears that may shift up at any speed.
    std::shared_ptr<const Template> carTemplate(const std::string& name = "Hatch", const std::string& tag = "Player") {
        const auto& base = world.engine().content().loadTemplate("templates/cars/test_car.json")->root();
        auto root = cloneTree(base, world.components());
        root->setTag(tag);
        root->addComponent<inputManager>();
        root->addComponent<carEffects>();
        auto& drive = root->addComponent<controller>();
        drive.carName = name;
        drive.maxRPM = 6000;
        drive.minRPM = 2500;
        drive.gears = {3.2f, 2.1f, 1.5f, 1.1f, 0.9f};
        drive.gearChangeSpeed = {0, 0, 0, 0};
        drive.enginePower = Curve::smooth({{1000, 150}, {4000, 300}, {7000, 250}});
        return std::make_shared<const Template>("test race car", std::move(root));
    }

    // A race whose player drives `car` from `start`; the countdown is over unless one is asked for.
    GameManager& race(std::shared_ptr<const Template> car, Vec3 start = {0, 0.05f, 0}, float countdown = -6) {
        SceneObject& startAt = scene().createObject("Start");
        startAt.transform().setPosition(start);
        SceneObject& hud = scene().createObject("Manager");
        hud.setTag("gameManager");
        gearLabel = &scene().createObject("Gear", &hud).addComponent<TextLabel>();
        hud.setActive(false);  // fields first: the manager sets the race up when it is created
        auto& cars = hud.addComponent<vehicleList>();
        cars.vehicles = {std::move(car)};
        auto& manager = hud.addComponent<GameManager>();
        manager.list = &cars;
        manager.startPosition = &startAt;
        manager.gearNum = gearLabel;
        manager.timeLeft = countdown;
        hud.setActive(true);
        player = manager.RR.get();
        return manager;
    }

    WheelCollider& wheel(std::size_t i) const { return *player->wheels[i]; }
    inputManager& input() const { return *player->IM; }
    RigidBody& body() const { return *player->carBody; }
    void hold(const char* axis, float value) { driver->directAxes = {{axis, value}}; }

    FakeDevice* driver = nullptr;
    controller* player = nullptr;
    TextLabel* gearLabel = nullptr;
};

}  // namespace redline::testing
