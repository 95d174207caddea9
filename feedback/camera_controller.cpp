#include "feedback/camera_controller.h"

#include <algorithm>

#include "platform/math/vec.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "race/controller.h"

namespace redline {
namespace {

constexpr float kNitroWidening = 15;  // degrees added to the view under nitro
constexpr float kFovRate = 5;         // 1/s: the share of the way to the target view covered per second

}  // namespace

void cameraController::describe(Describe<cameraController>& d) { d.field("smothTime", &cameraController::smothTime); }

void cameraController::onStart() {
    Player = scene()->findWithTag("Player");
    if (Player) {
        RR = Player->getComponent<controller>();
        cameralookAt = Player->findChild("camera lookAt");
        cameraPos = Player->findChild("camera constraint");
    }
    if (const Camera* camera = mainCameraOfScene()) defaltFOV = camera->fieldOfView;
    desiredFOV = defaltFOV + kNitroWidening;
}

void cameraController::onPhysicsStep() {
    // Without the player car and its two points there is nothing to chase.
    if (!RR || !cameralookAt || !cameraPos) return;
    follow();
    boostFOV();
}

void cameraController::follow() {
    speed = RR->KPH / smothTime;
    Transform& self = transform();
    self.setPosition(lerp(self.position(), cameraPos->transform().position(), time().deltaTime() * speed));
    self.lookAt(cameralookAt->transform().position());
}

void cameraController::boostFOV() {
    Camera* camera = mainCameraOfScene();
    if (!camera) return;
    const float target = RR->nitrusFlag ? desiredFOV : defaltFOV;
    camera->fieldOfView = lerp(camera->fieldOfView, target, time().deltaTime() * kFovRate);
}

Camera* cameraController::mainCameraOfScene() {
    if (!camera_) camera_.reset(mainCamera(*scene()));
    return camera_.get();
}

}  // namespace redline
