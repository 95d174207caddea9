#pragma once
// A camera: where the renderer looks from, along the object's forward, with a vertical field of
// view. The scene's main camera is the first active camera marked main (else the first active one).
#include "platform/scene/describe.h"

namespace redline {

class Scene;

class Camera : public Component {
public:
    float fieldOfView = 60;  // degrees, vertical
    float nearClip = 0.3f;   // m
    float farClip = 3000;    // m
    bool isMain = true;

    static void describe(Describe<Camera>& d);
};

Camera* mainCamera(const Scene& scene);

}  // namespace redline
