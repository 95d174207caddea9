#pragma once
// The garage scene: shows one car of the car list on a turning turntable, pages through the list
// without wrapping, shows whether the shown car is owned or what it costs, buys it, switches between
// the four canvases, glides the camera between two marks and loads a race map. The selected car is
// the stored "pointer", the money "currency", ownership the key named after the car.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"
#include "race/vehicle_list.h"

namespace redline {

class Template;

class awakeManager : public Behaviour {
public:
    float lerpTime = 0;  // 1/s: fraction of the remaining glide covered per second
    Ref<SceneObject> CameraObject;
    Ref<SceneObject> finalCameraPosition;  // glide target while the car selection canvas is shown
    Ref<SceneObject> startCameraPosition;  // glide target back on the main canvas
    Ref<SceneObject> DeafaultCanvas;
    Ref<TextLabel> DeafaultCanvasCurrency;
    Ref<SceneObject> mapSelectorCanvas;
    Ref<TextLabel> upgradesCurrency;
    Ref<SceneObject> upgradesCanvas;
    Ref<SceneObject> vehicleSelectCanvas;
    Ref<SceneObject> buyButton;
    Ref<SceneObject> startButton;
    Ref<vehicleList> listOfVehicles;
    Ref<TextLabel> currency;  // money on the car selection canvas
    Ref<TextLabel> carInfo;
    Ref<SceneObject> toRotate;  // the turntable; the shown car is its child
    float rotateSpeed = 10;     // degrees per second
    Ref<TextLabel> storeNotice;  // tells the player, once, that progress is not being saved

    std::int32_t vehiclePointer = 0;  // the shown car's index; the stored "pointer" once started
    bool startToFinal = false;
    bool finalToStart = false;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    void rightButton();
    void leftButton();
    void BuyButton();
    void getCarInfo();
    void DeafaultCanvasStartButton();
    void vehicleSelectCanvasStartButton();
    void upgradesCanvasButton();
    void startGameButton();
    void loadMarioMap();
    void loadComunityMap();
    void cameraTranzition();

    static void describe(Describe<awakeManager>& d);

private:
    const Template* shownTemplate() const;
    void showCar();
    void page(std::int32_t step);
};

}  // namespace redline
