/*
 * Binds four feedback component types to the names given here and adds a rule that a follow
 * camera's lag is at least 0, as its catch-up expects.
 */
#include "feedback/register.h"

#include "feedback/camera_controller.h"
#include "feedback/car_effects.h"
#include "feedback/engine_audio.h"
#include "feedback/follow_camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"

namespace redline {

void registerFeedbackComponents(ComponentRegistry& registry) {
    registry.add<carEffects>("carEffects");
    registry.add<cameraController>("cameraController");
    registry.add<audio>("audio");
    registry.add<followCamera>("followCamera").check("lag", atLeast(0));
}

}  // namespace redline
