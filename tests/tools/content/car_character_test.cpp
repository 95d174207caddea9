// Each car of the line-up, driven as the player's car on a flat pad from its generated template: its
// class's pace and top speed, the stop from 100 km/h, and a hand-brake slide that ends by itself.
// Then the Hatchback on the maps' grass: its top speed and grip there, and back from it onto a road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/scene.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/vehicle_list.h"
#include "tests/platform/input/fake_device.h"
#include "tests/support/test_world.h"
#include "tools/content/cars.h"
#include "tools/content/surfaces.h"

namespace redline::testing {
namespace {

using content::CarSpec;

constexpr float kFrame = 1.0f / 60;  // s, the headless game's frame
constexpr float kRadToDeg = 57.29578f;

// m: a road of the road's surface along +z whose left edge is x = 0, just above the field.
constexpr float kRoadWidth = 40;
constexpr float kFieldBelowRoad = 0.02f;

// One car of the line-up alone on an endless flat plane of `field`, driven by a scripted player;
// with `road`, a road beside which the plane is the verge, and the car starts `startX` m across it.
class Pad {
public:
    explicit Pad(const CarSpec& car, const Surface& field = {}, bool road = false, float startX = 0) : world_(REDLINE_CONTENT_DIR) {
        setUpGame(world_.engine(), {.drawn = false});
        driver_ = &addFakeDevice(world_.engine().input());
        Scene& scene = world_.scene();
        SceneObject& ground = scene.createObject("Ground");
        static_cast<Surface&>(ground.addComponent<PlaneCollider>()) = field;
        if (road) {
            ground.transform().setPosition({0, -kFieldBelowRoad, 0});
            auto strip = std::make_shared<TriangleMesh>();
            strip->positions = {{0, 0, -100}, {kRoadWidth, 0, -100}, {kRoadWidth, 0, 5000}, {0, 0, 5000}};
            strip->indices = {0, 2, 1, 0, 3, 2};
            scene.createObject("Road").addComponent<MeshCollider>().setMesh(strip);
        }
        SceneObject& start = scene.createObject("Start");
        start.transform().setPosition({startX, 0.1f, 0});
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
    float yawRateDeg() const { return car_->carBody->angularVelocity().y * kRadToDeg; }
    // Degrees the car points to the right of +z.
    float headingDeg() const {
        const Vec3 f = car_->transform().forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
    // How many wheels stand on the named surface.
    int wheelsOn(const std::string& surface) const {
        int count = 0;
        for (const auto& wheel : car_->wheels)
            if (const auto hit = wheel ? wheel->groundHit() : std::nullopt) count += hit->surface.surface == surface ? 1 : 0;
        return count;
    }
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

const CarSpec& hatchback() {
    const auto& cars = content::carLineUp();
    return *std::find_if(cars.begin(), cars.end(), [](const CarSpec& car) { return car.carName == "Hatchback"; });
}

// Full throttle for up to `seconds`: the best speed, once it stops gaining.
float topSpeed(Pad& pad, float seconds) {
    pad.hold(1);
    float best = 0, bestAt = 0;
    for (float time = 0; time < seconds && time - bestAt < 3; time += kFrame) {
        pad.frame();
        if (pad.kph() > best + 0.1f) best = pad.kph(), bestAt = time;
    }
    return best;
}

// Full lock at a held 40 km/h: the greatest sideways acceleration, averaged over half seconds, in m/s².
float greatestCornering(Pad& pad) {
    constexpr float kKph = 40, kWindow = 0.5f;
    pad.hold(1);
    EXPECT_TRUE(pad.reach(kKph, 20));
    float best = 0, turned = 0, windowTime = 0;
    Vec3 before = pad.car().carBody->velocity();
    for (float time = 0; time < 4; time += kFrame) {
        pad.hold(std::clamp((kKph - pad.kph()) * 0.5f, 0.0f, 1.0f), 1);
        pad.frame();
        const Vec3 now = pad.car().carBody->velocity();
        turned += std::atan2(cross(before, now).y, dot(before, now));  // rad the path turned this frame
        before = now;
        windowTime += kFrame;
        if (windowTime >= kWindow) {
            if (time > 1) best = std::max(best, std::fabs(turned) / windowTime * now.length());  // a = ω·v
            turned = windowTime = 0;
        }
    }
    return best;
}

TEST(Grass, HoldsTheHatchbackWellUnderItsRoadSpeedWithAboutThreeFifthsOfItsGrip) {
    const Surface& grass = content::surfaceNamed("grass");
    Pad field(hatchback(), grass);
    const float top = topSpeed(field, 60);
    Pad onGrass(hatchback(), grass);
    Pad onRoad(hatchback());
    const float grassGrip = greatestCornering(onGrass), roadGrip = greatestCornering(onRoad);
    std::cout << std::fixed << std::setprecision(2) << "Hatchback on grass: top speed " << top << " km/h; cornering "
              << grassGrip << " m/s² against " << roadGrip << " on the road\n";
    EXPECT_TRUE(content::kGrassTopSpeed.holds(top)) << top << " km/h";
    EXPECT_TRUE(content::kGrassGripShare.holds(grassGrip / roadGrip)) << grassGrip / roadGrip;
}

// At 100 km/h the left wheels are put beside the road for four seconds, the car steered as a player
// holds a line, then back onto the road: on grass, which drags at one side only, the way back must be
// no wilder than the same lines driven where the ground beside the road is road too.
struct BackOnTheRoad {
    float halfOffFor = 0;       // s with two wheels on the grass
    float backAfter = -1;       // s from the turn back until all four wheels are on the road
    float worstYawRate = 0;     // deg/s on the way back
    float worstSlip = 0;        // deg on the way back
    float headingAfter = 0;     // deg off the road's direction at the end
    float kphAfter = 0;
};

BackOnTheRoad twoWheelsOffAndBack(const Surface& beside) {
    constexpr float kKph = 100, kOnRoadX = 5, kHalfOffX = 0;
    Pad pad(hatchback(), beside, true, kOnRoadX);
    float targetX = kOnRoadX;
    const auto drive = [&] {
        const float across = targetX - pad.position().x, drift = pad.car().carBody->velocity().x;
        pad.hold(std::clamp((kKph - pad.kph()) * 0.5f, 0.0f, 1.0f), std::clamp(0.06f * across - 0.1f * drift, -0.3f, 0.3f));
        pad.frame();
    };
    BackOnTheRoad result;
    pad.hold(1);
    if (!pad.reach(kKph, 30)) return result;
    targetX = kHalfOffX;
    for (float time = 0; time < 7; time += kFrame) {
        drive();
        result.halfOffFor += pad.wheelsOn(beside.surface) == 2 && pad.wheelsOn("road") == 2 ? kFrame : 0;
    }
    targetX = kOnRoadX;
    for (float time = 0; time < 5; time += kFrame) {
        drive();
        result.worstYawRate = std::max(result.worstYawRate, std::fabs(pad.yawRateDeg()));
        result.worstSlip = std::max(result.worstSlip, std::fabs(pad.bodySlip()));
        if (result.backAfter < 0 && pad.wheelsOn("road") == 4) result.backAfter = time;
    }
    result.headingAfter = pad.headingDeg();
    result.kphAfter = pad.kph();
    return result;
}

TEST(Grass, ACarWithTwoWheelsOnItComesBackOntoTheRoadWithoutSpinning) {
    Surface roadBeside;
    roadBeside.surface = "roadside";  // drives as the road, told apart from it only by name
    const BackOnTheRoad grass = twoWheelsOffAndBack(content::surfaceNamed("grass")), road = twoWheelsOffAndBack(roadBeside);
    for (const auto& [name, run] : {std::pair{"grass", grass}, std::pair{"road", road}})
        std::cout << std::fixed << std::setprecision(2) << "Hatchback with two wheels on " << name << " for " << run.halfOffFor
                  << " s, back on the road after " << run.backAfter << " s; yaw rate up to " << run.worstYawRate << " deg/s, body slip "
                  << run.worstSlip << " deg; " << run.headingAfter << " deg off the road at " << run.kphAfter << " km/h\n";
    EXPECT_GE(grass.halfOffFor, 2) << "the car never ran with two wheels on the grass";
    EXPECT_GE(grass.backAfter, 0) << "never back on the road";
    EXPECT_LE(grass.worstYawRate, road.worstYawRate * 1.5f + 3) << "yanked round";
    EXPECT_LE(grass.worstSlip, road.worstSlip + 2);
    EXPECT_LT(std::fabs(grass.headingAfter), 3);
    EXPECT_GT(grass.kphAfter, 80);
}

INSTANTIATE_TEST_SUITE_P(LineUp, CarCharacter, ::testing::Range<std::size_t>(0, content::carLineUp().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) { return content::carLineUp().at(row.param).carName; });

}  // namespace
}  // namespace redline::testing
