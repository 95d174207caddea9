#pragma once
// Runs one race: places the car picked in the garage, registers every car, drives the head-up display
// (speed, rev needle, gear, nitro, countdown, race clock, place), holds the cars still through the countdown,
// ranks them every 0.7 s by track progress and shows the finishing list once the player's car is
// through the finish, with each finished car's time; from then on the cars that finished keep their
// finishing places. The player's time is offered to the store as the best on this map in this car. Its object
// carries the tag "gameManager", by which the cars find it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"
#include "race/controller.h"
#include "race/vehicle.h"
#include "race/vehicle_list.h"

namespace redline {

class GameManager : public Behaviour {
public:
    Ref<vehicleList> list;
    Ref<controller> RR;  // the player car's drive model, found at scene start
    Ref<SceneObject> neeedle;
    Ref<SceneObject> startPosition;
    Ref<TextLabel> kph;
    Ref<TextLabel> currentPosition;
    Ref<TextLabel> gearNum;
    Ref<Slider> nitrusSlider;
    float timeLeft = 4;  // s of countdown
    Ref<TextLabel> timeLeftText;
    Ref<TextLabel> raceClock;  // from the green light; stops at the player's finish
    Ref<SceneObject> uiList;  // finishing-list row, with children "vehicle name" and "vehicle node"
    Ref<SceneObject> uiListFolder;
    Ref<SceneObject> backImage;

    void onCreate() override;
    void onPhysicsStep() override;

    void changeGear();
    void updateNeedle();
    void nitrusUI();
    void loadAwakeScene();

    static void describe(Describe<GameManager>& d);

private:
    void placePlayerCar();
    void registerCars();
    Loop timedLoop();
    void sortArray();
    void noteFinishers();
    void showFinalStandings();
    std::vector<std::size_t> finishingOrder() const;
    void labelRows();
    void displayArray();
    void generateList(std::int32_t index, const vehicle& car);
    void coundDownTimer();
    void freezePlayers();
    void unfreezePlayers();
    void setCarsKinematic(bool kinematic);
    void runRaceClock();

    float startPosiziton_ = 32;  // needle degrees at 0 rpm
    float endPosition_ = -211;   // needle degrees at 10000 rpm
    float desiredPosition_ = 0;
    std::vector<Ref<SceneObject>> presentAIVehicles_;
    std::vector<Ref<SceneObject>> fullArray_;  // the "AI" cars as found, then the player car
    std::vector<vehicle> presentVehicles_;     // the standings
    std::vector<std::size_t> finishOrder_;     // indices into fullArray_, in the order the cars crossed the line
    std::vector<double> finishSeconds_;        // by index into fullArray_: race clock at the finish, -1 before it
    double raceSeconds_ = 0;                   // since the green light
    std::vector<Ref<SceneObject>> temporaryArray_;  // the finishing-list rows, one per car
    std::int32_t startPositionXvalue_ = -112;       // vertical position of the next row
    bool arrarDisplayed_ = false;
    bool countdownFlag_ = false;  // the cars are held still
};

}  // namespace redline
