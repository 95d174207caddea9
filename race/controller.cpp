/*
 * Drives a race car once per frame from the input held by its inputManager. onCreate finds the
 * car's parts and starts the steering radius loop; onFrame then copies the input, applies down
 * force, places and steers the wheels, and runs engine, brakes and gearbox. Cars not tagged "AI"
 * go on to the traction and nitro steps and report gear changes to the game manager. Speed, revs
 * and gear persist between frames, so several steps work from the previous frame's result.
 */
#include "race/controller.h"

#include "feedback/car_effects.h"
#include "platform/engine/engine.h"
#include "platform/render/presentation_clock.h"
#include "platform/scene/scene.h"
#include "race/game_manager.h"
#include "race/input_manager.h"

namespace redline {

void controller::describe(Describe<controller>& d) {
    d.field("drive", &controller::drive,
            {{"frontWheelDrive", driveType::frontWheelDrive},
             {"rearWheelDrive", driveType::rearWheelDrive},
             {"allWheelDrive", driveType::allWheelDrive}})
        .field("handBrakeFrictionMultiplier", &controller::handBrakeFrictionMultiplier)
        .field("maxRPM", &controller::maxRPM)
        .field("minRPM", &controller::minRPM)
        .field("gears", &controller::gears)
        .field("gearChangeSpeed", &controller::gearChangeSpeed)
        .field("enginePower", &controller::enginePower)
        .field("nitrusValue", &controller::nitrusValue)
        .field("carPrice", &controller::carPrice)
        .field("carName", &controller::carName);
}

bool controller::inGarage() const { return engine()->scenes().activeSceneName() == "awakeScene"; }

bool controller::isAI() const { return object().compareTag("AI"); }

// Guards every pointer and table the frame's steps use without further checks. Even an "AI" car
// needs a manager here, and a car with a single gear is never driven.
bool controller::readyToDrive() const {
    return IM && manager && CarEffects && carBody && centerOfMass && allPresent(wheels, wheelMesh)
           && gears.size() >= 2 && gearTablesFit(gears, gearChangeSpeed, gearNum);
}

void controller::onCreate() {
    if (inGarage()) return;
    getObjects();
    startLoop(timedLoop());
}

void controller::getObjects() {
    wheelsShown_ = framesAreDrawn(*this);
    IM = getComponent<inputManager>();
    if (const SceneObject* holder = scene()->findWithTag("gameManager")) manager = holder->getComponent<GameManager>();
    CarEffects = getComponent<carEffects>();
    carBody = getComponent<RigidBody>();
    wheelsHolder = object().findChild("wheelColliders");
    wheelMeshes = object().findChild("wheelMeshes");
    // A child's name is its index: the child "2" fills wheels[2] and wheelMesh[2]. A missing
    // holder or child leaves that slot as it was.
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const std::string name = std::to_string(i);
        if (const SceneObject* holder = wheelsHolder.get())
            if (const SceneObject* wheel = holder->findChild(name)) wheels[i] = wheel->getComponent<WheelCollider>();
        if (const SceneObject* meshes = wheelMeshes.get()) wheelMesh[i] = meshes->findChild(name);
    }
    centerOfMass = object().findChild("mass");
    // The marker's local position is used, its offset from its parent, not its place in the world.
    if (centerOfMass && carBody) carBody->setCenterOfMass(centerOfMass->transform().localPosition());
}

// The steering radius follows the speed only every 0.7 s, so steering stays calm through quick
// changes of speed.
Loop controller::timedLoop() {
    while (true) {
        // The wait comes first, so the radius keeps its starting value until the first interval
        // has passed.
        co_await waitSeconds(kRadiusLoopSeconds);
        radius = steeringRadius(KPH);
    }
}

void controller::onFrame() {
    // The garage is tested again because onCreate skipped the part lookup there.
    if (inGarage() || !readyToDrive()) return;
    horizontal = IM->horizontal;
    vertical = IM->vertical;
    // Taken before calculateEnginePower moves the revs on, so it keeps the rpm the frame began
    // with.
    lastValue = engineRPM;
    addDownForce();
    animateWheels();
    steerVehicle();
    calculateEnginePower();
    if (isAI()) return;
    adjustTraction();
    activateNitrus();
}

// The qualifier is needed: the member's own name hides the free function.
void controller::addDownForce() { redline::addDownForce(*carBody, transform().up(), DownForceValue); }

void controller::animateWheels() {
    if (wheelsShown_) placeWheelMeshes(wheels, wheelMesh);
}

void controller::steerVehicle() { steerFrontWheels(wheels, radius, horizontal); }

// The order matters: the wheels' rpm and direction are refreshed first, the torque must be known
// before moveVehicle applies it, and the shifter comes last to judge the new revs and speed.
void controller::calculateEnginePower() {
    wheelRPM();
    carBody->drag = dragFor(vertical);
    // The curve is read at the rpm of the previous update.
    totalPower = engineTorque(enginePower, engineRPM, vertical);
    advanceEngineRevs(*this, time().deltaTime());
    moveVehicle();
    shifter();
}

void controller::wheelRPM() {
    wheelsRPM = meanWheelRPM(wheels);
    // A change of direction is reported like a gear change, though gearNum stays the same.
    if (followWheelDirection(wheelsRPM, reverse)) tellManagerGearChanged();
}

void controller::moveVehicle() {
    // Runs before KPH is refreshed below, so the brake torque follows the speed of the previous
    // update.
    brakeVehicle();
    driveWheels(wheels, drive, totalPower, brakPower);
    // The length of the velocity has no sign: a car reversing at 10 m/s also reads 36 km/h.
    KPH = carBody->velocity().length() * kKphPerMetrePerSecond;
}

void controller::brakeVehicle() { brakPower = brakeTorqueFor(vertical, KPH); }

void controller::shifter() {
    const std::int32_t gear = nextGear({gears, gearChangeSpeed, maxRPM, minRPM}, gearNum, engineRPM, KPH, reverse, wheels);
    if (gear == gearNum) return;
    // Stored before the manager is told, so whatever it reads from the car is already the new
    // gear.
    gearNum = gear;
    tellManagerGearChanged();
}

// Uses manager unchecked, so it may be called only after readyToDrive has passed, as it is within
// onFrame.
void controller::tellManagerGearChanged() {
    if (!isAI()) manager->changeGear();
}

}  // namespace redline
