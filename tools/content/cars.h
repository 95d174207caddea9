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
    std::vector<std::pair<float, float>> power;  // (rpm, curve value) points of the engine power curve
    std::array<float, 3> paint;                  // body colour
    float length, width, height;                 // m of the body box
};

// Speeds at which each gear may shift up: a little below the speed where that gear meets maxRPM,
// so a shift never skips a gear (rpm ≈ 101·g·v + 1000 for 0.34 m wheels).
std::vector<float> gearChangeSpeeds(const CarSpec& car);

const std::vector<CarSpec>& carLineUp();

// The opponents' gearing: their constant half throttle runs them to the limiter of their top gear,
// so these ratios set how fast they take the bends.
const std::vector<float>& opponentGears();

}  // namespace redline::content
