#include "tools/content/cars.h"

#include <cmath>

namespace redline::content {

namespace {
constexpr float kRpmPerGearAndMetrePerSecond = 101.1f;  // 3.6 × 60 / (2π · 0.34)
constexpr float kIdleRpm = 1000;
constexpr float kShiftMargin = 0.95f;
}  // namespace

std::vector<float> gearChangeSpeeds(const CarSpec& car) {
    std::vector<float> speeds;
    for (std::size_t i = 0; i + 1 < car.gears.size(); ++i) {
        const float limit = (car.maxRPM - kIdleRpm) / (kRpmPerGearAndMetrePerSecond * car.gears[i]) * 3.6f;
        speeds.push_back(std::round(limit * kShiftMargin));
    }
    return speeds;
}

const std::vector<CarSpec>& carLineUp() {
    static const std::vector<CarSpec> cars = {
        {"hatchback", "Hatchback", "frontWheelDrive", 0, 1100, 7000, 3000, {3.5f, 2.3f, 1.7f, 1.35f, 1.1f},
         {{1000, 220}, {3500, 360}, {5500, 380}, {7000, 320}, {8000, 250}}, {0.85f, 0.12f, 0.1f}, 3.9f, 1.7f, 0.7f},
        {"roadster", "Roadster", "rearWheelDrive", 150000, 1050, 7500, 3200, {3.3f, 2.2f, 1.6f, 1.25f, 1.0f},
         {{1000, 240}, {4000, 400}, {6000, 430}, {7500, 360}, {8500, 280}}, {0.95f, 0.75f, 0.1f}, 4.0f, 1.75f, 0.6f},
        {"rally", "Rally", "allWheelDrive", 300000, 1250, 7200, 3000, {3.6f, 2.5f, 1.8f, 1.4f, 1.1f},
         {{1000, 280}, {3000, 440}, {5000, 470}, {7200, 390}, {8200, 300}}, {0.1f, 0.35f, 0.85f}, 4.1f, 1.8f, 0.75f},
        {"muscle", "Muscle", "rearWheelDrive", 450000, 1500, 6500, 2600, {3.0f, 2.0f, 1.45f, 1.1f, 0.9f},
         {{1000, 420}, {3000, 600}, {4500, 620}, {6500, 520}, {7500, 400}}, {0.12f, 0.12f, 0.14f}, 4.6f, 1.9f, 0.75f},
        {"hyper", "Hyper", "allWheelDrive", 900000, 1300, 8000, 3500, {3.2f, 2.2f, 1.6f, 1.25f, 1.0f, 0.85f},
         {{1000, 300}, {4000, 620}, {6500, 700}, {8000, 640}, {9000, 500}}, {0.95f, 0.95f, 0.95f}, 4.4f, 1.95f, 0.55f},
    };
    return cars;
}

const std::vector<float>& opponentGears() {
    static const std::vector<float> gears = {3.6f, 2.8f, 2.3f};
    return gears;
}

}  // namespace redline::content
