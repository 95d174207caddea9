#include "race/controller.h"

#include <algorithm>
#include <cmath>

#include "feedback/car_effects.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "race/smoothing.h"

namespace redline {
namespace {

constexpr float kWheelbase = 2.55f;   // m, for the steering geometry
constexpr float kHalfTrack = 0.75f;   // m
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kKphPerMetrePerSecond = 3.6f;
constexpr float kIdleRPM = 1000;
constexpr float kLimiterPullDown = 500;  // rpm below maxRPM the limiter aims at
constexpr float kLimiterRelease = 450;   // rpm below maxRPM where it lets go
constexpr float kLimiterSmoothTime = 0.05f;  // s
constexpr float kOverRevCap = 1000;          // rpm above maxRPM the engine can never pass
constexpr float kRadiusLoopSeconds = 0.7f;

}  // namespace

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

bool controller::readyToDrive() const {
    const auto present = [](const auto& part) { return bool(part); };
    const bool wheelsThere = std::all_of(wheels.begin(), wheels.end(), present)
                             && std::all_of(wheelMesh.begin(), wheelMesh.end(), present);
    const bool gearTablesFit = gears.size() >= 2 && gearChangeSpeed.size() + 1 >= gears.size() && gearNum >= 0
                               && static_cast<std::size_t>(gearNum) < gears.size();
    return IM && manager && CarEffects && carBody && centerOfMass && wheelsThere && gearTablesFit;
}

void controller::onCreate() {
    if (inGarage()) return;
    getObjects();
    startLoop(timedLoop());
}

void controller::getObjects() {
    IM = getComponent<inputManager>();
    if (const SceneObject* holder = scene()->findWithTag("gameManager")) manager = holder->getComponent<GameManager>();
    CarEffects = getComponent<carEffects>();
    carBody = getComponent<RigidBody>();
    wheelsHolder = object().findChild("wheelColliders");
    wheelMeshes = object().findChild("wheelMeshes");
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const std::string name = std::to_string(i);
        if (const SceneObject* holder = wheelsHolder.get())
            if (const SceneObject* wheel = holder->findChild(name)) wheels[i] = wheel->getComponent<WheelCollider>();
        if (const SceneObject* meshes = wheelMeshes.get()) wheelMesh[i] = meshes->findChild(name);
    }
    centerOfMass = object().findChild("mass");
    if (centerOfMass && carBody) carBody->setCenterOfMass(centerOfMass->transform().localPosition());
}

// The steering radius follows the speed only every 0.7 s, so steering stays calm through quick
// changes of speed.
Loop controller::timedLoop() {
    while (true) {
        co_await waitSeconds(kRadiusLoopSeconds);
        radius = KPH / 20 + 6;
    }
}

void controller::onFrame() {
    if (inGarage() || !readyToDrive()) return;
    horizontal = IM->horizontal;
    vertical = IM->vertical;
    lastValue = engineRPM;
    addDownForce();
    animateWheels();
    steerVehicle();
    calculateEnginePower();
    if (isAI()) return;
    adjustTraction();
    activateNitrus();
}

void controller::addDownForce() {
    carBody->addForce(-transform().up() * (DownForceValue * carBody->velocity().length()));
}

void controller::animateWheels() {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Vec3 position;
        Quat rotation;
        wheels[i]->worldPose(position, rotation);
        wheelMesh[i]->transform().setPositionAndRotation(position, rotation);
    }
}

// Ackermann steering: the wheel on the inside of the turn follows the tighter circle.
void controller::steerVehicle() {
    const float wide = std::atan(kWheelbase / (radius + kHalfTrack)) * kDegreesPerRadian * horizontal;
    const float tight = std::atan(kWheelbase / (radius - kHalfTrack)) * kDegreesPerRadian * horizontal;
    if (horizontal > 0) {
        wheels[0]->steerAngle = wide;
        wheels[1]->steerAngle = tight;
    } else if (horizontal < 0) {
        wheels[0]->steerAngle = tight;
        wheels[1]->steerAngle = wide;
    } else {
        wheels[0]->steerAngle = 0;
        wheels[1]->steerAngle = 0;
    }
}

void controller::calculateEnginePower() {
    wheelRPM();
    // Coasting cars slow down on their own; under throttle or brake the air barely holds them.
    carBody->drag = vertical != 0 ? 0.005f : 0.1f;
    // The curve is read at the rpm of the previous update.
    totalPower = enginePower.evaluate(engineRPM) * 3.6f * vertical;

    const float dt = time().deltaTime();
    if (engineRPM >= maxRPM || flag) {
        engineRPM = smoothFromRest(engineRPM, maxRPM - kLimiterPullDown, kLimiterSmoothTime, dt);
        flag = engineRPM >= maxRPM - kLimiterRelease;
        test = engineRPM < lastValue;
    } else {
        const float wheelDriven = std::fabs(wheelsRPM) * 3.6f * gears[static_cast<std::size_t>(gearNum)] + kIdleRPM;
        engineRPM = smoothFromRest(engineRPM, wheelDriven, smoothTime, dt);
        test = false;
    }
    engineRPM = std::min(engineRPM, maxRPM + kOverRevCap);

    moveVehicle();
    shifter();
}

void controller::wheelRPM() {
    float sum = 0;
    for (const auto& wheel : wheels) sum += wheel->rpm();
    wheelsRPM = sum / 4;
    if (wheelsRPM < 0 && !reverse)
        reverse = true;
    else if (wheelsRPM > 0 && reverse)
        reverse = false;
    else
        return;
    tellManagerGearChanged();
}

void controller::moveVehicle() {
    brakeVehicle();
    switch (drive) {
        case driveType::allWheelDrive:
            for (const auto& wheel : wheels) wheel->motorTorque = totalPower * 0.25f;
            break;
        case driveType::rearWheelDrive:
            wheels[2]->motorTorque = wheels[3]->motorTorque = totalPower * 0.5f;
            break;
        case driveType::frontWheelDrive:
            wheels[0]->motorTorque = wheels[1]->motorTorque = totalPower * 0.5f;
            break;
    }
    for (const auto& wheel : wheels) wheel->brakeTorque = brakPower;
    KPH = carBody->velocity().length() * kKphPerMetrePerSecond;
}

// Reverse input brakes hard only above walking pace; below it, it lets the car back away.
void controller::brakeVehicle() {
    if (vertical < 0)
        brakPower = KPH >= 10 ? 500.0f : 0.0f;
    else if (vertical == 0)
        brakPower = 10;
    else
        brakPower = 0;
}

void controller::shifter() {
    if (!isGrounded()) return;
    const auto topGear = static_cast<std::int32_t>(gears.size()) - 1;
    if (engineRPM > maxRPM && gearNum < topGear && !reverse && checkGears())
        ++gearNum;
    else if (engineRPM < minRPM && gearNum > 0)
        --gearNum;
    else
        return;
    tellManagerGearChanged();
}

bool controller::checkGears() const { return KPH >= gearChangeSpeed[static_cast<std::size_t>(gearNum)]; }

bool controller::isGrounded() const {
    return std::all_of(wheels.begin(), wheels.end(), [](const auto& wheel) { return wheel->isGrounded(); });
}

void controller::tellManagerGearChanged() {
    if (!isAI()) manager->changeGear();
}

}  // namespace redline
