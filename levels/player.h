#pragma once
// The walking character's hands: pressing E toggles the door the camera looks at, if it is within
// reach and nothing stands in front of it.
#include "platform/render/camera.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Player : public Behaviour {
public:
    float interactDistance = 0;  // m: reach of the aim; 0 reaches nothing
    Ref<Camera> gameCamera;      // the aim runs from its position along its forward

    void onFrame() override;

    static void describe(Describe<Player>& d);
};

}  // namespace redline
