#include "feedback/register.h"

#include "feedback/camera_controller.h"
#include "feedback/car_effects.h"
#include "feedback/engine_audio.h"
#include "platform/scene/component_registry.h"

namespace redline {

void registerFeedbackComponents(ComponentRegistry& registry) {
    registry.add<carEffects>("carEffects");
    registry.add<cameraController>("cameraController");
    registry.add<audio>("audio");
}

}  // namespace redline
