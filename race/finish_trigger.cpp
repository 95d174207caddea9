/*
 * Turns contact with a tagged volume into a lasting flag on the linked drive model.
 */
#include "race/finish_trigger.h"

#include "platform/physics/collider.h"

namespace redline {

void finishTrigger::describe(Describe<finishTrigger>& d) { d.field("Controller", &finishTrigger::Controller); }

void finishTrigger::onTriggerEnter(Collider& other) {
    // An unset Controller skips the contact; later entries just set true again.
    if (Controller && other.object().compareTag("Finish")) Controller->hasFinished = true;
}

}  // namespace redline
