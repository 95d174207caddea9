// Each car of the line-up, driven as the player's car on a flat pad from its generated template: its
// class's pace and top speed, the stop from 100 km/h, and a hand-brake slide that ends by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/vehicle_list.h"
#include "tests/platform/input/fake_device.h"
#include "tests/support/test_world.h"
#include "tools/content/cars.h"

namespace redline::testing {
namespace {

using content::CarSpec;

constexpr float kFrame = 1.0f / 60;  // s, the headless game's frame
constexpr float kRadToDeg = 57.29578f;

// One car of the line-up alone on an endless flat plane, driven by a scripted player.
class Pad {
public:
    explicit Pad(const CarSpec& car) : world_(REDLINE_CONTENT_DIR) {
        setUpGame(world_.engine(), {.drawn = false});
        driver_ = &addFakeDevice(world_.engine().input());
        Scene& scene = world_.scene();
        scene.createObject("Ground").addComponent<PlaneCollider>();
        SceneObject& start = scene.createObject("Start");
        start.transform().setPosition({0, 0.1f, 0});
        SceneObject& manager = scene.createObject("Game manager");
        manager.setTag("gameManager");
        manager.setActive(false);  // fields first: the race manager places the player's car when it is created
        auto& cars = manager.addComponent<vehicleList>();
        cars.vehicles = {world_.engine().content().loadTemplate("templates/cars/" + car.file + ".json")};
        auto& race = manager.addComponent<GameManager>();
        race.list = &cars;
        race.startPosition = &start;
        race.timeLeft = -6;  // no countdown
        manager.setActive(true);
        car_ = race.RR.get();
        hold(0);
        run(1);  // settle on the springs
    }

    void hold(float throttle, float steering = 0, bool handBrake = false) {
        driver_->directAxes = {{"Vertical", throttle}, {"Horizontal", steering}, {"Jump", handBrake ? 1.0f : 0.0f}};
    }
    void frame() { world_.frame(kFrame); }
    void run(float seconds) { world_.run(seconds, kFrame); }
    // Frames until the car is at `kph`, for at most `seconds`; whether it got there.
    bool reach(float kph, float seconds) {
        for (float time = 0; time < seconds && car_->KPH < kph; time += kFrame) frame();
        return car_->KPH >= kph;
    }

    bool drives() const { return car_ != nullptr; }  // the template gave the race manager a player's car
    const controller& car() const { return *car_; }
    float kph() const { return car_->KPH; }
    bool inTopGear() const { return car_->gearNum + 1 == static_cast<std::int32_t>(car_->gears.size()); }
    Vec3 position() const { return car_->transform().position(); }
    float forwardSpeed() const { return dot(car_->carBody->velocity(), car_->transform().forward()); }
    // Degrees between where the car points and where it goes, positive when it goes to its right.
    float bodySlip() const {
        const Vec3 v = car_->carBody->velocity();
        return std::atan2(dot(v, car_->transform().right()), dot(v, car_->transform().forward())) * kRadToDeg;
    }

private:
    TestWorld world_;
    FakeDevice* driver_ = nullptr;
    controller* car_ = nullptr;
};

class CarCharacter : public ::testing::TestWithParam<std::size_t> {
protected:
    const CarSpec& car() const { return content::carLineUp().at(GetParam()); }
};

TEST_P(CarCharacter, FullThrottleGivesTheClassPaceAndTopsOutAtTheRevLimit) {
    Pad pad(car());
    ASSERT_TRUE(pad.drives());
    pad.hold(1);
    constexpr float kLongestRun = 120;     // s
    constexpr float kSettledAfter = 4;      // s without a gain of kGain: the top speed is reached
    constexpr float kGain = 0.1f;           // km/h
    float time = 0, zeroTo100 = -1, best = 0, bestAt = 0, firstLimiterInTopGear = -1;
    bool followedInTopGear = false;
    int frames = 0, limiterFrames = 0, framesToTop = 0, limiterFramesToTop = 0;
    while (time < kLongestRun && time - bestAt < kSettledAfter) {
        pad.frame();
        time += kFrame;
        frames += 1;
        limiterFrames += pad.car().flag ? 1 : 0;
        if (zeroTo100 < 0 && pad.kph() >= 100) zeroTo100 = time;
        // The shift into top gear leaves the rpm above the limit for a few updates; what counts is
        // the limiter acting once the rpm has followed the wheels in top gear.
        followedInTopGear = followedInTopGear || (pad.inTopGear() && !pad.car().flag && pad.car().engineRPM < pad.car().maxRPM);
        if (followedInTopGear && pad.car().flag && firstLimiterInTopGear < 0) firstLimiterInTopGear = pad.kph();
        if (pad.kph() > best + kGain) {
            best = pad.kph();
            bestAt = time;
            framesToTop = frames;
            limiterFramesToTop = limiterFrames;
        }
    }
    std::cout << std::fixed << std::setprecision(1) << car().carName << ": 0-100 km/h " << zeroTo100 << " s, top speed "
              << best << " km/h after " << bestAt << " s at " << pad.car().engineRPM << " of " << pad.car().maxRPM
              << " rpm; limiter first acts in top gear at " << firstLimiterInTopGear << " km/h, acts in "
              << 100.0f * static_cast<float>(limiterFramesToTop) / static_cast<float>(std::max(framesToTop, 1))
              << " % of the run\n";
    EXPECT_TRUE(car().pace.zeroTo100.holds(zeroTo100)) << zeroTo100 << " s";
    EXPECT_TRUE(car().pace.topSpeed.holds(best)) << best << " km/h";
    EXPECT_TRUE(pad.inTopGear());
    EXPECT_GE(pad.car().engineRPM, pad.car().maxRPM - content::kTopSpeedBelowLimit);
    const float gainOnLimiter = firstLimiterInTopGear < 0 ? 0 : best - firstLimiterInTopGear;  // never on it: none
    EXPECT_LE(gainOnLimiter, content::kTopSpeedGainOnLimiter);
    EXPECT_LE(static_cast<float>(limiterFramesToTop), content::kLimiterShareOfRun * static_cast<float>(framesToTop));
}

TEST_P(CarCharacter, FullBrakeStopsFrom100WithinTheCommonDistance) {
    Pad pad(car());
    ASSERT_TRUE(pad.drives());
    pad.hold(1);
    ASSERT_TRUE(pad.reach(100, 30));
    pad.hold(-1);
    const Vec3 from = pad.position();
    // Below 10 km/h the brake lets go and the motor drives backwards: the stop is where it turns back.
    for (float time = 0; time < 15 && pad.forwardSpeed() > 0; time += kFrame) pad.frame();
    const Vec3 travelled = pad.position() - from;
    const float distance = std::hypot(travelled.x, travelled.z);
    std::cout << std::fixed << std::setprecision(1) << car().carName << ": 100-0 km/h in " << distance << " m\n";
    EXPECT_LT(pad.forwardSpeed(), 0.5f);
    EXPECT_TRUE(content::kStoppingDistance.holds(distance)) << distance << " m";
}

// Into a steady right-hand bend at 80 km/h, the hand brake pulled for a second while the steering and
// the throttle stay as they were: the player lets the car come out of the slide without countersteer.
TEST_P(CarCharacter, AHandBrakePullInABendSlidesAndTheCarComesOutOfItByItself) {
    constexpr float kBendKph = 80;
    constexpr float kSteering = 0.2f;   // of full lock, a bend the car holds at 80 km/h
    constexpr float kCruiseGain = 0.5f;  // throttle per km/h below the bend speed
    Pad pad(car());
    ASSERT_TRUE(pad.drives());
    pad.hold(1);
    ASSERT_TRUE(pad.reach(kBendKph, 30));
    float throttle = 0;
    for (float time = 0; time < 4; time += kFrame) {
        throttle = std::clamp((kBendKph - pad.kph()) * kCruiseGain, 0.0f, 1.0f);
        pad.hold(throttle, kSteering);
        pad.frame();
    }
    const float kphBefore = pad.kph(), slipBefore = pad.bodySlip();
    float peak = 0;
    pad.hold(throttle, kSteering, true);
    for (float time = 0; time < 1; time += kFrame) {
        pad.frame();
        peak = std::max(peak, std::fabs(pad.bodySlip()));
    }
    pad.hold(throttle, kSteering);
    float overAt = -1;  // s after the release from which the slip stays small
    for (float time = 0; time < content::kSlideOverWithin + 2; time += kFrame) {
        pad.frame();
        const float slip = std::fabs(pad.bodySlip());
        peak = std::max(peak, slip);
        if (slip >= content::kSlideOverSlip) {
            overAt = -1;
        } else if (overAt < 0) {
            overAt = time;
        }
    }
    std::cout << std::fixed << std::setprecision(1) << car().carName << ": hand brake in a bend at " << kphBefore
              << " km/h, body slip " << slipBefore << " deg before, peak " << peak << " deg, under "
              << content::kSlideOverSlip << " deg from " << overAt << " s after the release, " << pad.kph() << " km/h then\n";
    EXPECT_TRUE(content::kHandBrakeSlip.holds(peak)) << peak << " degrees";
    EXPECT_GE(overAt, 0) << "still sliding";
    EXPECT_LE(overAt, content::kSlideOverWithin);
    EXPECT_GT(pad.forwardSpeed(), 10) << "the car keeps going the way it went";
}

INSTANTIATE_TEST_SUITE_P(LineUp, CarCharacter, ::testing::Range<std::size_t>(0, content::carLineUp().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) { return content::carLineUp().at(row.param).carName; });

}  // namespace
}  // namespace redline::testing
