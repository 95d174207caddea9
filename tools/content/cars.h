#pragma once
// The car line-up: one row per car, from which the car templates are written.
#include <array>
#include <string>
#include <vector>

namespace redline::content {

// A range a measured figure must fall in, both ends included.
struct Band {
    float low, high;
    bool holds(float value) const { return value >= low && value <= high; }
};

// What a car of its class does as the player drives it on a flat pad, with automatic gears.
struct ClassPace {
    Band zeroTo100;  // s at full throttle from standstill
    Band topSpeed;   // km/h at full throttle, reached near the rev limit of the top gear
};

// What every car does, whatever its class.
constexpr Band kStoppingDistance{35, 45};  // m from 100 km/h at full brake
// Degrees of body slip at the peak of a 1 s hand-brake pull in an 80 km/h bend, steering held into it.
constexpr Band kHandBrakeSlip{15, 45};
constexpr float kSlideOverSlip = 5;        // degrees: the slide is over once the body slip stays below this
constexpr float kSlideOverWithin = 3;      // s after the hand brake is let go, without countersteer
// Top speed comes from the engine running out of breath at the rev limit, not from the wheels' damping
// while the engine sits on the limiter: at top speed the top gear turns the engine within
// kTopSpeedBelowLimit of maxRPM; once the limiter has acted in top gear the car gains at most
// kTopSpeedGainOnLimiter more; and the limiter acts in at most kLimiterShareOfRun of the run to top speed.
constexpr float kTopSpeedBelowLimit = 300;   // rpm
constexpr float kTopSpeedGainOnLimiter = 5;  // km/h
constexpr float kLimiterShareOfRun = 0.2f;

// The shape of a tyre's friction curve over one direction's slip. The player's car gets its grip
// levels from the traction step every frame; the opponents keep these curves' own levels.
struct TyreShape {
    float extremumSlip, asymptoteSlip;  // slip ratio forward, slip angle in rad sideways
    float stiffness;                    // scales the whole curve, and so the grip
};

struct CarSpec {
    std::string file;       // templates/cars/<file>.json
    std::string carName;
    std::string drive;      // frontWheelDrive, rearWheelDrive, allWheelDrive
    int price;              // in-game money
    float mass;             // kg
    float maxRPM, minRPM;   // rpm
    std::vector<float> gears;
    float peakPower;        // the power curve's value at peakRPM, about its highest
    float peakRPM;          // rpm where it peaks
    float idlePower;        // the power curve's value at idle, over peakPower
    // km/h where the power curve falls to what just holds the car against its wheels' damping: the top
    // speed, which the top gear must reach a little below maxRPM.
    float topSpeed;
    std::array<float, 3> paint;                  // body colour
    float length, width, height;                 // m of the body box
    std::string upgrades;   // the upgrade types the shop offers: letters of "ehnwsc" (engine, handling, nitro, wheels, spoiler, colour)
    TyreShape forwardTyre, sidewaysTyre;
    float wheelDamping;     // N·m·s, the wheels' rolling resistance, against which the engine runs out of breath
    float handBrakeFrictionMultiplier;  // how fast the speed grip grows, and the rear's grip in a hand-brake slide
    std::array<float, 2> centreOfMass;  // m above the ground and ahead of the body's middle
    ClassPace pace;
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

// The power curve as (rpm, value) points. It falls from its peak to what just holds the car at its
// top speed against the wheels' damping, at the rev limit: there the engine runs out of breath in top
// gear, while every lower gear, slower and so less held back, still pulls through the limit and shifts up.
std::vector<std::pair<float, float>> powerCurve(const CarSpec& car);

// Rolling resistance of the wheels of the vehicles outside the line-up (the level-mode car, the rigs).
constexpr float kWheelDamping = 1.5f;  // N·m·s

// The constant throttle at which a car settles at `speed` (m/s) on a straight.
float throttleFor(const CarSpec& car, float speed);

const std::vector<CarSpec>& carLineUp();

}  // namespace redline::content
