#pragma once
// Starts the rev counter's red zone at the player car's rev limit. The head-up display is laid out
// before the car is placed, and each car has its own limit, so it is read from the player's
// `controller` (the object tagged "Player") while the race runs.
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"
#include "race/controller.h"

namespace redline {

class revCounterRedZone : public Behaviour {
public:
    Ref<Dial> dial;  // the rev counter's face

    void onPhysicsStep() override;

    static void describe(Describe<revCounterRedZone>& d);

private:
    Ref<controller> player_;
};

}  // namespace redline
