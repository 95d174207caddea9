#include "race/rev_counter_red_zone.h"

#include "platform/scene/scene.h"

namespace redline {

void revCounterRedZone::describe(Describe<revCounterRedZone>& d) { d.field("dial", &revCounterRedZone::dial); }

// Looked up again whenever the car is gone, so a car placed late or replaced is still read.
void revCounterRedZone::onPhysicsStep() {
    if (!dial) return;
    if (!player_)
        if (const SceneObject* car = scene()->findWithTag("Player")) player_ = car->getComponent<controller>();
    if (player_) dial->redFrom = player_->maxRPM;
}

}  // namespace redline
