/*
 * Drives four wheel colliders from the input axes in each physics step, or brakes them when nobody
 * is in the seat. onStart looks up wheels and meshes once by name; each step then sets torques and
 * steering and finally poses the meshes. drive and park both write motor and brake torque, so
 * neither leaves the other's values behind.
 */
#include "levels/vehicle_seat.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace redline {
namespace {

constexpr std::size_t kFirstRearWheel = 2;  // 0 and 1 steer, 2 and 3 drive

}  // namespace

void vehicleSeat::describe(Describe<vehicleSeat>& d) {
    d.field("seat", &vehicleSeat::seat)
        .field("motorTorque", &vehicleSeat::motorTorque)
        .field("maxSteerAngle", &vehicleSeat::maxSteerAngle)
        .field("brakeTorque", &vehicleSeat::brakeTorque);
}

void vehicleSeat::onStart() {
    const SceneObject* colliders = object().findChild("wheelColliders");
    const SceneObject* meshes = object().findChild("wheelMeshes");
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const std::string name = std::to_string(i);
        // A wheel that is not found leaves its slot empty, and later loops skip it.
        if (const SceneObject* wheel = colliders ? colliders->findChild(name) : nullptr) wheels_[i] = wheel->getComponent<WheelCollider>();
        if (meshes) wheelMeshes_[i] = meshes->findChild(name);
    }
}

bool vehicleSeat::occupied() const {
    const SceneObject* taken = seat.get();
    // An unset seat counts as empty, and so does one whose parent is switched off.
    return taken && taken->activeInHierarchy();
}

void vehicleSeat::onPhysicsStep() {
    if (occupied()) {
        const Input& input = engine()->input();
        // The hand brake ("Jump") holds the car as an empty seat does, with the wheels still steered.
        if (input.axis("Jump") != 0) park();
        else drive(input.axis("Vertical"));
        steer(input.axis("Horizontal"));
    } else {
        park();
        // Straightens the front wheels, which would otherwise keep their last angle.
        steer(0);
    }
    // Runs in both cases, so the visible wheels also follow a parked car.
    poseWheels();
}

void vehicleSeat::drive(float throttle) {
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* wheel = wheels_[i].get();
        if (!wheel) continue;
        wheel->brakeTorque = 0;
        // At 900 and half throttle, wheels 2 and 3 get 450 each; at throttle -1 they get -900.
        wheel->motorTorque = i >= kFirstRearWheel ? motorTorque * throttle : 0;
    }
}

void vehicleSeat::park() {
    for (const auto& held : wheels_) {
        WheelCollider* wheel = held.get();
        if (!wheel) continue;
        wheel->motorTorque = 0;
        wheel->brakeTorque = brakeTorque;
    }
}

void vehicleSeat::steer(float amount) {
    // Stops before the rear wheels; with 28 degrees, an amount of -0.5 sets -14.
    for (std::size_t i = 0; i < kFirstRearWheel; ++i)
        if (WheelCollider* wheel = wheels_[i].get()) wheel->steerAngle = maxSteerAngle * amount;
}

void vehicleSeat::poseWheels() {
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const WheelCollider* wheel = wheels_[i].get();
        SceneObject* mesh = wheelMeshes_[i].get();
        if (!wheel || !mesh) continue;
        Vec3 position;
        Quat rotation;
        wheel->worldPose(position, rotation);
        mesh->transform().setPositionAndRotation(position, rotation);
    }
}

}  // namespace redline
