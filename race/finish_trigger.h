#pragma once
// Sits on a car and marks it finished when it meets the finish line's volume (tagged "Finish").
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "race/controller.h"

namespace redline {

class finishTrigger : public Behaviour {
public:
    Ref<controller> Controller;  // the drive model of the car this sits on

    // Meeting the line is what counts; staying inside it adds nothing, so only entries are heard.
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<finishTrigger>& d);
};

}  // namespace redline
