#pragma once
// On a trigger volume round a car: the player standing in it gets in with E, riding as a child of
// the scene's object named "car" while `car` is switched on, and gets out anywhere with Q.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class RidesCar : public Behaviour {
public:
    Ref<SceneObject> player;  // the character on foot
    Ref<SceneObject> car;     // on while the player rides, off while on foot
    bool inCarl = false;      // the player rides

    void onPhysicsStep() override;
    // The step on which the player walks in counts like the steps that follow.
    void onTriggerEnter(Collider& other) override { getIn(other); }
    void onTriggerStay(Collider& other) override { getIn(other); }
    void onFrame() override;

    static void describe(Describe<RidesCar>& d);

private:
    void getIn(Collider& other);

    // E counts in physics steps, and not every frame runs one: a press in a frame without a step
    // is kept for the next step.
    bool pressKept_ = false;
    bool pressInStep_ = false;
    std::uint64_t lastFrameWithStep_ = 0;
};

}  // namespace redline
