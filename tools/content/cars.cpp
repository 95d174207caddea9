#include "tools/content/cars.h"

#include <algorithm>
#include <cmath>

namespace redline::content {

namespace {
constexpr float kRpmPerGearAndMetrePerSecond = 101.1f;  // 3.6 × 60 / (2π · 0.34)
constexpr float kIdleRpm = 1000;
constexpr float kWheelRadius = 0.34f;       // m
constexpr float kOpponentSpeed = 27;        // m/s (97 km/h) the opponents settle at on a straight
constexpr float kOperatingShare = 0.85f;    // the power curve's value near the rev limit, over its peak
constexpr float kShiftMargin = 0.9f;
}  // namespace

std::vector<float> gearChangeSpeeds(const CarSpec& car) {
    std::vector<float> speeds;
    for (std::size_t i = 0; i + 1 < car.gears.size(); ++i) {
        const float limit = (car.maxRPM - kIdleRpm) / (kRpmPerGearAndMetrePerSecond * car.gears[i]) * 3.6f;
        speeds.push_back(std::round(limit * kShiftMargin));
    }
    return speeds;
}

std::vector<std::pair<float, float>> powerCurve(const CarSpec& car) {
    return {{kIdleRpm, 0.55f * car.peakPower},
            {car.peakRPM, car.peakPower},
            {car.maxRPM, 0.75f * car.peakPower},
            {car.maxRPM + 1000, 0.5f * car.peakPower}};
}

float throttleFor(const CarSpec& car, float speed) {
    // The wheels' damping c·ω balances the motor at 4·c·v/r = curve × 3.6 × throttle.
    const float torque = 4 * kWheelDamping * speed / kWheelRadius;
    return std::min(1.0f, torque / (3.6f * kOperatingShare * car.peakPower));
}

float opponentThrottle(const CarSpec& car) { return throttleFor(car, kOpponentSpeed); }

const std::vector<CarSpec>& carLineUp() {
    static const std::vector<CarSpec> cars = {
        {"hatchback", "Hatchback", "frontWheelDrive", 0, 1100, 7000, 3000, {3.5f, 2.3f, 1.7f, 1.35f, 1.1f}, 380, 5000,
         {0.1f, 0.55f, 0.5f}, 3.9f, 1.7f, 0.7f, "esc"},
        {"roadster", "Roadster", "rearWheelDrive", 150000, 1050, 7500, 3200, {3.3f, 2.2f, 1.6f, 1.25f, 1.0f}, 430, 5500,
         {0.95f, 0.75f, 0.1f}, 4.0f, 1.75f, 0.6f, "ensc"},
        {"rally", "Rally", "allWheelDrive", 300000, 1250, 7200, 3000, {3.6f, 2.5f, 1.8f, 1.4f, 1.1f}, 470, 4800,
         {0.1f, 0.35f, 0.85f}, 4.1f, 1.8f, 0.75f, "ehwsc"},
        {"muscle", "Muscle", "rearWheelDrive", 450000, 1500, 6500, 2600, {3.0f, 2.0f, 1.45f, 1.1f, 0.9f}, 620, 4200,
         {0.12f, 0.12f, 0.14f}, 4.6f, 1.9f, 0.75f, "enwc"},
        {"hyper", "Hyper", "allWheelDrive", 900000, 1300, 8000, 3500, {3.2f, 2.2f, 1.6f, 1.25f, 1.0f, 0.85f}, 700, 6000,
         {0.95f, 0.95f, 0.95f}, 4.4f, 1.95f, 0.55f, "ehnwsc"},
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

const std::vector<float>& opponentGears() {
    static const std::vector<float> gears = {3.6f, 2.8f, 2.3f};
    return gears;
}

}  // namespace redline::content
