#pragma once
// A minimal keyboard-driven vehicle: it finds the active wheel colliders on its object and below
// it, steers the front ones, drives the front, the rear or all of them with one torque, brakes the
// rear ones while X is held, and places a copy of a wheel model on every wheel each frame.
// A wheel counts as front when its position in its parent's frame has z ≥ 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Template;
class WheelCollider;

class WheelDrive : public Behaviour {
public:
    enum class DriveType : std::int32_t { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

    float maxAngle = 30;                        // degrees of steer at full "Horizontal"
    float maxTorque = 300;                      // N·m at full "Vertical"; negative throttle reverses
    float brakeTorque = 30000;                  // N·m on the rear wheels while X is held, ≥ 0
    std::shared_ptr<const Template> wheelShape;  // visual wheel model; may be empty
    float criticalSpeed = 5;                    // m/s, where the wheels' sub-stepping switches
    std::int32_t stepsBelow = 5;                // wheel sub-steps below criticalSpeed, ≥ 1
    std::int32_t stepsAbove = 1;                // wheel sub-steps above criticalSpeed, ≥ 1
    DriveType driveType = DriveType::RearWheelDrive;

    static void describe(Describe<WheelDrive>& d);

    void onStart() override;
    void onFrame() override;

private:
    void drive(WheelCollider& wheel, float steer, float brake, float motor) const;
    static void pose(const WheelCollider& wheel);

    std::vector<Ref<WheelCollider>> m_Wheels;  // fixed before the first frame; later wheels are not driven
};

}  // namespace redline
