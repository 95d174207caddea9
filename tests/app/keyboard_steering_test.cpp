// Keyboard steering at speed: a short tap of a steering key turns a fast car a little and spins
// none, while a held key still reaches full lock quickly when the car is slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/input/axis_binding.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/vehicle_list.h"
#include "tests/platform/input/fake_device.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

constexpr float kFrame = 1.0f / 60;  // s
constexpr float kDegrees = 57.29578f;

float headingOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * kDegrees; }

// One car of the content alone on an endless flat floor, with the game's key bindings, driven by
// a hand that holds keys and a cruise control that holds the speed it was set going at.
class FlatFloor {
public:
    explicit FlatFloor(const std::string& carFile) {
        setUpGame(world.engine(), {.drawn = false});
        world.engine().input().setBindings(loadInputBindings(std::filesystem::path(REDLINE_CONTENT_DIR) / "input.json"));
        hand = &addFakeDevice(world.engine().input());
        Scene& scene = world.scene();
        // Tiles, since the physics keeps contacts steady only on boxes of moderate size.
        for (int tile = 0; tile < 6; ++tile) {
            SceneObject& floor = scene.createObject("Floor");
            floor.transform().setPosition({0, -10, 600.0f * static_cast<float>(tile)});
            floor.addComponent<BoxCollider>().size = {600, 20, 600};
        }
        SceneObject& start = scene.createObject("Start");
        start.transform().setPosition({0, 0.5f, -250});
        SceneObject& hud = scene.createObject("Manager");
        hud.setTag("gameManager");
        auto& gear = scene.createObject("Gear", &hud).addComponent<TextLabel>();
        hud.setActive(false);
        auto& cars = hud.addComponent<vehicleList>();
        cars.vehicles = {world.engine().content().loadTemplate("templates/cars/" + carFile)};
        auto& manager = hud.addComponent<GameManager>();
        manager.list = &cars;
        manager.startPosition = &start;
        manager.gearNum = &gear;
        manager.timeLeft = -6;
        hud.setActive(true);
        car = manager.RR.get();
    }

    // Up to speed and settled: the steering radius, which follows the speed every 0.7 s, has caught up.
    void cruiseAt(float kph) {
        cruise = kph;
        for (float t = 0; car->KPH < kph && t < 40; t += kFrame) run(kFrame);
        run(1.6f);
    }

    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            hand->directAxes = {{"Vertical", std::clamp((cruise - car->KPH) * 0.2f, 0.0f, 1.0f)}};
            world.frame(kFrame);
            const Vec3 v = car->carBody->velocity();
            const Vec3 forward = car->transform().forward();
            if (std::hypot(v.x, v.z) > 1) {
                float slip = std::abs(headingOf(v) - headingOf(forward));
                slip = std::min(slip, 360 - slip);
                peakSlip = std::max(peakSlip, slip);
            }
        }
    }

    float heading() const { return headingOf(car->transform().forward()); }

    TestWorld world{REDLINE_CONTENT_DIR};
    FakeDevice* hand = nullptr;
    controller* car = nullptr;
    float cruise = 0;     // km/h
    float peakSlip = 0;   // degrees between the body's heading and its course
};

struct Tap {
    float headingChange = 0;  // degrees
    float peakSlip = 0;       // degrees
};

Tap tapAt(const std::string& carFile, float kph, float tapSeconds) {
    FlatFloor floor(carFile);
    floor.cruiseAt(kph);
    floor.peakSlip = 0;
    const float before = floor.heading();
    floor.hand->keys = {Key::D};
    floor.run(tapSeconds);
    floor.hand->keys = {};
    floor.run(2.5f);
    float change = floor.heading() - before;
    if (change > 180) change -= 360;
    if (change < -180) change += 360;
    return {change, floor.peakSlip};
}

float secondsToFullLock(const std::string& carFile, float kph) {
    FlatFloor floor(carFile);
    floor.cruiseAt(kph);
    floor.hand->keys = {Key::D};
    float held = 0;
    while (floor.car->horizontal < 0.999f && held < 5) {
        floor.run(kFrame);
        held += kFrame;
    }
    return held;
}

const char* const kCars[] = {"hatchback.json", "roadster.json", "rally.json", "muscle.json", "hyper.json"};

// A jab at the key at speed must not throw the car into a slide, yet a slow car still answers a held
// key with full lock soon enough to turn out of a parking place.
TEST(KeyboardSteering, AShortTapAtSpeedTurnsEveryCarALittleAndAHeldKeyReachesFullLockWhenSlow) {
    for (const char* car : kCars) {
        SCOPED_TRACE(car);
        const Tap tap = tapAt(car, 120, 0.3f);
        EXPECT_LT(std::abs(tap.headingChange), 12.0f);
        EXPECT_LT(tap.peakSlip, 8.0f);
        EXPECT_LT(secondsToFullLock(car, 10), 0.5f);
    }
}

}  // namespace
}  // namespace redline::testing
