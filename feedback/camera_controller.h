#pragma once
// The race camera: chases the player car's "camera constraint" point with a lag that shrinks as the
// car gets faster, keeps its "camera lookAt" point in the middle of the view, and widens the view
// while nitro burns. Where those two points sit on the car decides the whole shape of the chase.
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/render/camera.h"

namespace redline {

class controller;

class cameraController : public Behaviour {
public:
    float smothTime = 8.0f;  // divides the speed in the follow rate; larger is a lazier camera, above 0

    void onStart() override;
    void onPhysicsStep() override;

    static void describe(Describe<cameraController>& d);

private:
    // The scene's main camera, looked up once and again only when it has gone.
    Camera* mainCameraOfScene();
    Ref<Camera> camera_;

    void follow();
    void boostFOV();

    Ref<SceneObject> Player;
    Ref<controller> RR;
    Ref<SceneObject> cameralookAt;
    Ref<SceneObject> cameraPos;
    float speed = 0;       // 1/s, this step's follow rate
    float defaltFOV = 0;   // degrees, the main camera's view at start-up
    float desiredFOV = 0;  // degrees, the view under nitro
};

}  // namespace redline
