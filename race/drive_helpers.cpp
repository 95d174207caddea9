#include "race/drive_helpers.h"

#include <algorithm>
#include <cmath>

#include "race/smoothing.h"

namespace redline {
namespace {

constexpr float kWheelbase = 2.55f;  // m, for the steering geometry
constexpr float kHalfTrack = 0.75f;  // m
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTorquePerPower = 3.6f;     // N·m of motor torque per unit of the power curve
constexpr float kEngineRPMPerWheelRPM = 3.6f;  // before the gear ratio
constexpr float kIdleRPM = 1000;
constexpr float kLimiterPullDown = 500;      // rpm below maxRPM the limiter aims at
constexpr float kLimiterRelease = 450;       // rpm below maxRPM where it lets go
constexpr float kLimiterSmoothTime = 0.05f;  // s
constexpr float kOverRevCap = 1000;          // rpm above maxRPM the engine can never pass
constexpr float kHardBrakeTorque = 500;      // N·m, reverse input at speed
constexpr float kHardBrakeFromKph = 10;      // below this, reverse input backs the car away
constexpr float kCoastBrakeTorque = 10;      // N·m with no input
constexpr float kDriveDrag = 0.005f;
constexpr float kCoastDrag = 0.1f;

}  // namespace

bool allPresent(const WheelSet& wheels, const WheelMeshSet& meshes) {
    const auto present = [](const auto& part) { return bool(part); };
    return std::all_of(wheels.begin(), wheels.end(), present) && std::all_of(meshes.begin(), meshes.end(), present);
}

bool gearTablesFit(const std::vector<float>& gears, const std::vector<float>& gearChangeSpeed, std::int32_t gearNum) {
    return !gears.empty() && gearChangeSpeed.size() + 1 >= gears.size() && gearNum >= 0
           && static_cast<std::size_t>(gearNum) < gears.size();
}

float steeringRadius(float kph) { return kph / 20 + 6; }

void addDownForce(RigidBody& body, Vec3 up, float coefficient) {
    body.addForce(-up * (coefficient * body.velocity().length()));
}

void placeWheelMeshes(const WheelSet& wheels, const WheelMeshSet& meshes) {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Vec3 position;
        Quat rotation;
        wheels[i]->worldPose(position, rotation);
        meshes[i]->transform().setPositionAndRotation(position, rotation);
    }
}

// The wheel on the inside of the turn follows the tighter circle.
void steerFrontWheels(const WheelSet& wheels, float radius, float horizontal) {
    const float wide = std::atan(kWheelbase / (radius + kHalfTrack)) * kDegreesPerRadian * horizontal;
    const float tight = std::atan(kWheelbase / (radius - kHalfTrack)) * kDegreesPerRadian * horizontal;
    if (horizontal > 0) {
        wheels[0]->steerAngle = wide;
        wheels[1]->steerAngle = tight;
    } else if (horizontal < 0) {
        wheels[0]->steerAngle = tight;
        wheels[1]->steerAngle = wide;
    } else {
        wheels[0]->steerAngle = 0;
        wheels[1]->steerAngle = 0;
    }
}

// Reverse input brakes hard only above walking pace; below it, it lets the car back away.
float brakeTorqueFor(float vertical, float kph) {
    if (vertical < 0) return kph >= kHardBrakeFromKph ? kHardBrakeTorque : 0.0f;
    if (vertical == 0) return kCoastBrakeTorque;
    return 0;
}

// The undriven wheels' motor torque is never written.
void driveWheels(const WheelSet& wheels, DriveWheels drive, float totalPower, float brakPower) {
    switch (drive) {
        case DriveWheels::allWheelDrive:
            for (const auto& wheel : wheels) wheel->motorTorque = totalPower * 0.25f;
            break;
        case DriveWheels::rearWheelDrive:
            wheels[2]->motorTorque = wheels[3]->motorTorque = totalPower * 0.5f;
            break;
        case DriveWheels::frontWheelDrive:
            wheels[0]->motorTorque = wheels[1]->motorTorque = totalPower * 0.5f;
            break;
    }
    for (const auto& wheel : wheels) wheel->brakeTorque = brakPower;
}

float meanWheelRPM(const WheelSet& wheels) {
    float sum = 0;
    for (const auto& wheel : wheels) sum += wheel->rpm();
    return sum / 4;
}

// A mean of exactly 0 changes nothing.
bool followWheelDirection(float wheelsRPM, bool& reverse) {
    if (wheelsRPM < 0 && !reverse)
        reverse = true;
    else if (wheelsRPM > 0 && reverse)
        reverse = false;
    else
        return false;
    return true;
}

// Under throttle or brake the air barely holds the car back.
float dragFor(float vertical) { return vertical != 0 ? kDriveDrag : kCoastDrag; }

float engineTorque(const Curve& enginePower, float engineRPM, float vertical) {
    return enginePower.evaluate(engineRPM) * kTorquePerPower * vertical;
}

EngineRevs stepEngineRevs(EngineRevs revs, const EngineStep& step) {
    if (revs.rpm >= step.maxRPM || revs.limiting) {
        revs.rpm = smoothFromRest(revs.rpm, step.maxRPM - kLimiterPullDown, kLimiterSmoothTime, step.deltaTime);
        revs.limiting = revs.rpm >= step.maxRPM - kLimiterRelease;
        revs.falling = revs.rpm < step.lastValue;
    } else {
        const float wheelDriven = std::fabs(step.wheelsRPM) * kEngineRPMPerWheelRPM * step.gearRatio + kIdleRPM;
        revs.rpm = smoothFromRest(revs.rpm, wheelDriven, step.smoothTime, step.deltaTime);
        revs.falling = false;
    }
    revs.rpm = std::min(revs.rpm, step.maxRPM + kOverRevCap);
    return revs;
}

std::int32_t nextGear(const GearBox& box, std::int32_t gearNum, float engineRPM, float kph, bool reverse,
                      const WheelSet& wheels) {
    const bool grounded =
        std::all_of(wheels.begin(), wheels.end(), [](const auto& wheel) { return wheel->isGrounded(); });
    if (!grounded) return gearNum;
    const auto topGear = static_cast<std::int32_t>(box.gears.size()) - 1;
    // The shift speed is read last: the top gear has none.
    if (engineRPM > box.maxRPM && gearNum < topGear && !reverse
        && kph >= box.gearChangeSpeed[static_cast<std::size_t>(gearNum)])
        return gearNum + 1;
    if (engineRPM < box.minRPM && gearNum > 0) return gearNum - 1;
    return gearNum;
}

}  // namespace redline
