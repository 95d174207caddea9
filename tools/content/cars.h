#pragma once
// The car line-up: one row per car, from which the car templates are written.
#include <array>
#include <string>
#include <vector>

namespace redline::content {

struct CarSpec {
    std::string file;       // templates/cars/<file>.json
    std::string carName;
    std::string drive;      // frontWheelDrive, rearWheelDrive, allWheelDrive
    int price;              // in-game money
    float mass;             // kg
    float maxRPM, minRPM;   // rpm
    std::vector<float> gears;
    float peakPower;        // the power curve's highest value
    float peakRPM;          // rpm where it peaks
    std::array<float, 3> paint;                  // body colour
    float length, width, height;                 // m of the body box
    std::string upgrades;   // the upgrade types the shop offers: letters of "ehnwsc" (engine, handling, nitro, wheels, spoiler, colour)
};

// Prices of each upgrade level, level 0 first (free: what the car comes with).
struct UpgradePrices {
    std::vector<int> engine, spoiler, nitro, colour, wheel, handling;
};
UpgradePrices upgradePrices(const CarSpec& car);

// The paints of the colour levels, level 0 the car's own.
std::vector<std::array<float, 3>> paints(const CarSpec& car);

// Speeds at which each gear may shift up: a little below the speed where that gear meets maxRPM,
// so a shift never skips a gear (rpm ≈ 101·g·v + 1000 for 0.34 m wheels).
std::vector<float> gearChangeSpeeds(const CarSpec& car);

// The power curve as (rpm, value) points, still pulling at the rev limit so every gear shifts up.
std::vector<std::pair<float, float>> powerCurve(const CarSpec& car);

// Rolling resistance of every race car's wheels. The motor torque does not fall with road speed
// (the rev limiter only holds the engine's rpm), so this, not the gearing, gives a car its top
// speed: about r·T / (4·c) for a motor torque T.
constexpr float kWheelDamping = 1.5f;  // N·m·s

// The constant throttle at which an opponent in this car settles near the speed the tracks' bends allow.
// The constant throttle at which a car settles at `speed` (m/s) on a straight.
float throttleFor(const CarSpec& car, float speed);
float opponentThrottle(const CarSpec& car);

const std::vector<CarSpec>& carLineUp();

// The opponents' gearing: their constant half throttle runs them to the limiter of their top gear,
// so these ratios set how fast they take the bends.
const std::vector<float>& opponentGears();

}  // namespace redline::content
