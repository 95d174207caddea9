#pragma once
// A swinging door leaf: Interact toggles it between closed (local yaw 0) and open (a quarter turn,
// one way or the other), and every frame the leaf eases towards that, about its own local origin.
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Door1 : public Behaviour {
public:
    bool openInwards = false;  // opens to +90 degrees of local yaw when set, else to -90
    float openSpeed = 0;       // 1/s: fraction of the remaining swing covered per second; 0 stands still
    bool isOpen = false;       // open or opening
    float targetAngle = 0;     // degrees of local yaw the leaf swings towards

    void Interact();
    void onFrame() override;

    static void describe(Describe<Door1>& d);
};

}  // namespace redline
