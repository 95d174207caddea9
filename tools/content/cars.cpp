#include "tools/content/cars.h"

#include <algorithm>
#include <cmath>

namespace redline::content {

namespace {
constexpr float kRpmPerGearAndMetrePerSecond = 101.1f;  // 3.6 × 60 / (2π · 0.34)
constexpr float kIdleRpm = 1000;
constexpr float kWheelRadius = 0.34f;       // m
constexpr float kOperatingShare = 0.85f;    // the power curve's value near the rev limit, over its peak
constexpr float kShiftMargin = 0.9f;
constexpr float kThrottleDrag = 0.005f;     // 1/s, the body's linear drag while the throttle is pressed
constexpr float kMotorTorquePerPower = 3.6f;  // N·m of motor torque per unit of the power curve
// Past the limit the curve keeps falling, so the limiter's overshoot pulls even less.
constexpr float kOverLimitShare = 0.5f;

// N that hold a car back at `speed` m/s on the throttle: its wheels' damping and its body's drag.
float resistance(const CarSpec& car, float speed) {
    return (4 * car.wheelDamping / (kWheelRadius * kWheelRadius) + car.mass * kThrottleDrag) * speed;
}

float speedAt(float rpm, float gear) { return (rpm - kIdleRpm) / (kRpmPerGearAndMetrePerSecond * gear); }
}  // namespace

std::vector<float> gearChangeSpeeds(const CarSpec& car) {
    std::vector<float> speeds;
    for (std::size_t i = 0; i + 1 < car.gears.size(); ++i)
        speeds.push_back(std::round(speedAt(car.maxRPM, car.gears[i]) * 3.6f * kShiftMargin));
    return speeds;
}

std::vector<std::pair<float, float>> powerCurve(const CarSpec& car) {
    const float atLimit = resistance(car, car.topSpeed / 3.6f) * kWheelRadius / kMotorTorquePerPower;
    return {{kIdleRpm, car.idlePower * car.peakPower},
            {car.peakRPM, car.peakPower},
            {car.maxRPM, atLimit},
            {car.maxRPM + 1000, kOverLimitShare * atLimit}};
}

float throttleFor(const CarSpec& car, float speed) {
    // The wheels' damping c·ω balances the motor at 4·c·v/r = curve × 3.6 × throttle.
    const float torque = 4 * car.wheelDamping * speed / kWheelRadius;
    return std::min(1.0f, torque / (3.6f * kOperatingShare * car.peakPower));
}

// Every car: a forward tyre at full grip by 12 % slip, so a driven wheel pulls without spinning the
// engine into the breathless top of its curve; a hand-brake multiplier of 3, whose drift grip grows
// with the rear's slip fast enough to catch a 30° slide by itself (and whose speed grip is 1 + KPH/100);
// a top gear that reaches topSpeed about 150 rpm below maxRPM (rpm ≈ 101·gear·v + 1000). A full brake
// is the fixed 500 N·m a wheel plus the motor's torque backwards, so a strong engine also brakes hard.
const std::vector<CarSpec>& carLineUp() {
    static const std::vector<CarSpec> cars = {
        // The free car: light, so its small engine with the brakes still stops it from 100 in 41 m.
        {.file = "hatchback", .carName = "Hatchback", .drive = "frontWheelDrive", .price = 0, .mass = 1000,
         .maxRPM = 7000, .minRPM = 3000, .gears = {3.5f, 2.3f, 1.7f, 1.4f, 1.16f}, .peakPower = 380, .peakRPM = 6500,
         .idlePower = 0.7f, .topSpeed = 180, .paint = {0.1f, 0.55f, 0.5f}, .length = 3.9f, .width = 1.7f, .height = 0.7f, .upgrades = "esc",
         .forwardTyre = {0.12f, 0.5f, 1}, .sidewaysTyre = {0.2f, 0.5f, 1}, .wheelDamping = 1.5f, .handBrakeFrictionMultiplier = 3,
         .centreOfMass = {0.35f, 0.1f}, .pace = {{10, 12}, {175, 190}}},
        // Rear-driven and light: stiffer tyres give the unloaded rear the grip to launch and to brake
        // (its front wheels brake with 500 N·m alone).
        {.file = "roadster", .carName = "Roadster", .drive = "rearWheelDrive", .price = 150000, .mass = 1050,
         .maxRPM = 7500, .minRPM = 3200, .gears = {3.3f, 2.2f, 1.6f, 1.25f, 1.03f}, .peakPower = 510, .peakRPM = 7000,
         .idlePower = 0.7f, .topSpeed = 220, .paint = {0.95f, 0.75f, 0.1f}, .length = 4.0f, .width = 1.75f, .height = 0.6f, .upgrades = "ensc",
         .forwardTyre = {0.12f, 0.5f, 1.3f}, .sidewaysTyre = {0.2f, 0.5f, 1}, .wheelDamping = 1.5f, .handBrakeFrictionMultiplier = 3,
         .centreOfMass = {0.35f, 0.1f}, .pace = {{7, 8.5f}, {210, 230}}},
        // Four-wheel drive puts a big engine down from standstill; short gearing keeps it in its peak;
        // a little less forward grip, as on loose ground, lengthens the stop to 38 m.
        {.file = "rally", .carName = "Rally", .drive = "allWheelDrive", .price = 300000, .mass = 1250,
         .maxRPM = 7200, .minRPM = 3000, .gears = {3.6f, 2.5f, 1.8f, 1.35f, 1.03f}, .peakPower = 850, .peakRPM = 6700,
         .idlePower = 0.7f, .topSpeed = 209, .paint = {0.1f, 0.35f, 0.85f}, .length = 4.1f, .width = 1.8f, .height = 0.75f, .upgrades = "ehwsc",
         .forwardTyre = {0.12f, 0.5f, 0.9f}, .sidewaysTyre = {0.2f, 0.5f, 1}, .wheelDamping = 2, .handBrakeFrictionMultiplier = 3,
         .centreOfMass = {0.35f, 0.1f}, .pace = {{5, 6.5f}, {200, 220}}},
        // Heavy, rear-driven, long-legged: stiff tyres for the launch, a tall top gear for 260 km/h.
        {.file = "muscle", .carName = "Muscle", .drive = "rearWheelDrive", .price = 450000, .mass = 1350,
         .maxRPM = 6500, .minRPM = 2600, .gears = {2.8f, 1.85f, 1.3f, 0.96f, 0.75f}, .peakPower = 1050, .peakRPM = 6000,
         .idlePower = 0.7f, .topSpeed = 255, .paint = {0.12f, 0.12f, 0.14f}, .length = 4.6f, .width = 1.9f, .height = 0.75f, .upgrades = "enwc",
         .forwardTyre = {0.12f, 0.5f, 1.3f}, .sidewaysTyre = {0.2f, 0.5f, 1}, .wheelDamping = 2, .handBrakeFrictionMultiplier = 3,
         .centreOfMass = {0.35f, 0.1f}, .pace = {{4.5f, 5.5f}, {250, 270}}},
        // So much engine that launch and stop are both the tyres' limit: softer forward grip keeps the
        // stop at 37 m; little pull low down, where the stop's last metres are braked by the motor, and
        // a strong peak, into which the spinning wheels rev the engine at the launch; stiffer damping
        // keeps the breathless top of the curve strong enough to pull through every gear; the mass a
        // little forward shares the launch between the axles.
        {.file = "hyper", .carName = "Hyper", .drive = "allWheelDrive", .price = 900000, .mass = 1300,
         .maxRPM = 8000, .minRPM = 3500, .gears = {4.0f, 2.7f, 1.9f, 1.4f, 1.0f, 0.73f}, .peakPower = 1800, .peakRPM = 7500,
         .idlePower = 0.45f, .topSpeed = 334, .paint = {0.95f, 0.95f, 0.95f}, .length = 4.4f, .width = 1.95f, .height = 0.55f, .upgrades = "ehnwsc",
         .forwardTyre = {0.12f, 0.5f, 0.7f}, .sidewaysTyre = {0.2f, 0.5f, 1}, .wheelDamping = 4, .handBrakeFrictionMultiplier = 3,
         .centreOfMass = {0.35f, 0.15f}, .pace = {{2.7f, 3.5f}, {320, 350}}},
    };
    return cars;
}

UpgradePrices upgradePrices(const CarSpec& car) {
    // Dearer cars, dearer parts: a tenth of the car's price (at least 50 000) sets the scale.
    const int base = std::max(50000, car.price / 10);
    const auto levels = [base](std::initializer_list<float> steps) {
        std::vector<int> prices{0};
        for (float step : steps) prices.push_back(static_cast<int>(std::round(static_cast<float>(base) * step / 1000)) * 1000);
        return prices;
    };
    return {levels({1, 2.4f, 4.5f}), levels({0.8f, 1.6f}), levels({1.2f, 2.6f}),
            levels({0.4f, 0.6f, 0.9f}), levels({0.7f, 1.5f}), levels({1.1f, 2.2f, 3.5f})};
}

std::vector<std::array<float, 3>> paints(const CarSpec& car) {
    return {car.paint, {0.05f, 0.05f, 0.06f}, {0.1f, 0.7f, 0.25f}, {0.9f, 0.45f, 0.05f}};
}

}  // namespace redline::content
