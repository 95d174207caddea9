/*
 * Turns the input axes and the X key into steering, braking and motor torque for a set of wheel
 * colliders, and keeps their visual models in place. The start pass gathers the wheels and hangs a
 * model copy under each; every frame then reads the input once and applies the same three values
 * to each wheel according to its place on the car.
 */
#include "rigs/wheel_drive.h"

#include <array>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace redline {
namespace {

// The left-side wheels; one wheel model serves both sides, turned about on the left.
constexpr std::array<std::string_view, 3> kLeftWheels{"a0l", "a1l", "a2l"};

bool isLeftWheel(std::string_view name) {
    for (std::string_view left : kLeftWheels)
        if (name == left) return true;
    return false;
}

}  // namespace

void WheelDrive::describe(Describe<WheelDrive>& d) {
    d.field("maxAngle", &WheelDrive::maxAngle)
        .field("maxTorque", &WheelDrive::maxTorque)
        .field("brakeTorque", &WheelDrive::brakeTorque)
        .field("wheelShape", &WheelDrive::wheelShape)
        .field("criticalSpeed", &WheelDrive::criticalSpeed)
        .field("stepsBelow", &WheelDrive::stepsBelow)
        .field("stepsAbove", &WheelDrive::stepsAbove)
        .field("driveType", &WheelDrive::driveType,
               {{"RearWheelDrive", DriveType::RearWheelDrive},
                {"FrontWheelDrive", DriveType::FrontWheelDrive},
                {"AllWheelDrive", DriveType::AllWheelDrive}});
}

// The copy is not remembered: pose() takes child 0 of the wheel as its model, so a child placed
// ahead of the copy would be moved instead.
void WheelDrive::onStart() {
    for (WheelCollider* wheel : object().getComponentsInChildren<WheelCollider>()) {
        m_Wheels.emplace_back(wheel);
        if (!wheelShape) continue;
        const Transform& model = wheelShape->root().transform();
        SceneObject& copy = scene()->instantiate(*wheelShape, model.position(), model.rotation());
        copy.setParent(&wheel->object(), true);
    }
}

void WheelDrive::onFrame() {
    if (m_Wheels.empty()) return;
    if (WheelCollider* first = m_Wheels.front().get()) first->configureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);

    const Input& input = engine()->input();
    const float steer = maxAngle * input.axis("Horizontal");
    const float motor = maxTorque * input.axis("Vertical");
    // Zero is written while X is up, which releases the brake again.
    const float brake = input.keyHeld(Key::X) ? brakeTorque : 0;
    for (const Ref<WheelCollider>& wheel : m_Wheels) {
        if (!wheel) continue;
        drive(*wheel, steer, brake, motor);
        if (wheelShape) pose(*wheel);
    }
}

// The sign of z selects the wheel's tasks. At exactly 0 it is neither steered nor braked, but it
// counts as front for the motor. Values not assigned here keep what they had.
void WheelDrive::drive(WheelCollider& wheel, float steer, float brake, float motor) const {
    const float z = wheel.object().transform().localPosition().z;
    if (z > 0) wheel.steerAngle = steer;
    if (z < 0) wheel.brakeTorque = brake;
    const bool front = z >= 0;
    const bool driven = driveType == DriveType::AllWheelDrive || (front && driveType == DriveType::FrontWheelDrive)
                        || (!front && driveType == DriveType::RearWheelDrive);
    if (driven) wheel.motorTorque = motor;
}

void WheelDrive::pose(const WheelCollider& wheel) {
    SceneObject* model = wheel.object().child(0);
    if (!model) return;
    Vec3 position;
    Quat rotation;
    wheel.worldPose(position, rotation);
    // Multiplying on the right makes the half turn about the wheel's own vertical axis, whatever
    // its steer or roll.
    if (isLeftWheel(wheel.object().name())) rotation = rotation * Quat::euler(0, 180, 0);
    model->transform().setPositionAndRotation(position, rotation);
}

}  // namespace redline
