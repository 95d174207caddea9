#pragma once
// A visual rig for an open-wheel car whose suspension parts are modelled apart from the wheels:
// after all frame updates the four suspension parts move onto the wheels, and the two front
// steering parts turn smoothly about the vertical to follow the steered front wheels.
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class SuspensionWheelBolide : public Behaviour {
public:
    Ref<SceneObject> wheelFL, wheelFR, wheelBL, wheelBR;
    Ref<SceneObject> wheelLook_FL, wheelLook_FR;  // points that move with each front wheel
    Ref<SceneObject> susLook_FL, susLook_FR;      // the steering parts that are turned
    Ref<SceneObject> suspensionFL, suspensionFR, suspensionBL, suspensionBR;  // moved onto the wheels

    static void describe(Describe<SuspensionWheelBolide>& d);

    void onLateFrame() override;

private:
    void steer(const Ref<SceneObject>& lookPoint, const Ref<SceneObject>& part, float deltaTime);

    Vec3 wheelTran{};                // the last horizontal offset from a steering part to its look point
    Quat lastPos = Quat::identity();  // the last target rotation of a steering part
    float trunSpeed = 20;             // fraction of the remaining turn closed per second
};

}  // namespace redline
