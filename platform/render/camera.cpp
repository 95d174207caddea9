/*
 * Lists the camera's fields for the describe mechanism and picks the scene's camera in one pass
 * over its components, returning null when none is live and active.
 */
#include "platform/render/camera.h"

#include "platform/scene/scene.h"

namespace redline {

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("isMain", &Camera::isMain);
}

Camera* mainCamera(const Scene& scene) {
    // Fallback only: a later active camera marked main still wins.
    Camera* first = nullptr;
    for (Camera* camera : scene.componentsOfType<Camera>()) {
        const SceneObject& object = camera->object();
        if (object.isDestroyed() || !object.activeInHierarchy()) continue;
        if (camera->isMain) return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace redline
