#pragma once
// The level cars' drive: a plain wheel drive that listens to the axes only while its seat object
// (the one RidesCar switches on when the player gets in) is active. The walker reads the same axes,
// so while the seat is empty the car stands with its motors off and its brakes on.
//
// It sits on the car root, beside the rigid body; the wheels are the WheelColliders of the child
// "wheelColliders" ("0", "1" front, "2", "3" rear, as the race cars), and the visible wheels, when
// there is a child "wheelMeshes" with the same names, follow their poses.
#include <array>

#include "platform/physics/wheel_collider.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class vehicleSeat : public Behaviour {
public:
    Ref<SceneObject> seat;      // driving while this is active in the scene
    float motorTorque = 900;    // N·m on each rear wheel at full "Vertical"; negative axis reverses
    float maxSteerAngle = 28;   // degrees of the front wheels at full "Horizontal"
    float brakeTorque = 3000;   // N·m on every wheel while the seat is empty or the hand brake ("Jump") is held

    void onStart() override;
    void onPhysicsStep() override;

    bool occupied() const;

    static void describe(Describe<vehicleSeat>& d);

private:
    void drive(float throttle);
    void park();
    void steer(float amount);
    void poseWheels();

    std::array<Ref<WheelCollider>, 4> wheels_;
    std::array<Ref<SceneObject>, 4> wheelMeshes_;
};

}  // namespace redline
