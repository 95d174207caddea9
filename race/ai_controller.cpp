#include "race/ai_controller.h"

#include <string>

#include "feedback/car_effects.h"
#include "platform/engine/engine.h"
#include "platform/render/presentation_clock.h"
#include "platform/scene/scene.h"
#include "race/track_follower.h"

namespace redline {

void AIcontroller::describe(Describe<AIcontroller>& d) {
    d.field("drive", &AIcontroller::drive,
            {{"frontWheelDrive", driveType::frontWheelDrive},
             {"rearWheelDrive", driveType::rearWheelDrive},
             {"allWheelDrive", driveType::allWheelDrive}})
        .field("handBrakeFrictionMultiplier", &AIcontroller::handBrakeFrictionMultiplier)
        .field("maxRPM", &AIcontroller::maxRPM)
        .field("minRPM", &AIcontroller::minRPM)
        .field("gears", &AIcontroller::gears)
        .field("gearChangeSpeed", &AIcontroller::gearChangeSpeed)
        .field("gearNum", &AIcontroller::gearNum)
        .field("enginePower", &AIcontroller::enginePower)
        .field("carPrice", &AIcontroller::carPrice)
        .field("carName", &AIcontroller::carName)
        .field("smoothTime", &AIcontroller::smoothTime)
        .field("distanceOffset", &AIcontroller::distanceOffset)
        .field("sterrForce", &AIcontroller::sterrForce)
        .field("acceleration", &AIcontroller::acceleration);
}

const std::vector<Ref<SceneObject>>& AIcontroller::nodes() const {
    static const std::vector<Ref<SceneObject>> none;
    return waypoints ? waypoints->nodes : none;
}

bool AIcontroller::readyToDrive() const {
    return carBody && allPresent(wheels, wheelMesh) && gearTablesFit(gears, gearChangeSpeed, gearNum);
}

void AIcontroller::onCreate() {
    if (engine()->scenes().activeSceneName() == "awakeScene") return;
    getObjects();
    startLoop(timedLoop());
}

// Two such cars in one scene must not share the first set of wheels the scene offers.
SceneObject* AIcontroller::findPart(const char* name) const {
    if (SceneObject* own = object().findChild(name)) return own;
    return scene()->find(name);
}

void AIcontroller::getObjects() {
    wheelsShown_ = framesAreDrawn(*this);
    CarEffects = getComponent<carEffects>();
    carBody = getComponent<RigidBody>();
    wheelsHolder = findPart("wheelColliders");
    wheelMeshes = findPart("wheelMeshes");
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const std::string name = std::to_string(i);
        if (const SceneObject* holder = wheelsHolder.get())
            if (const SceneObject* wheel = holder->findChild(name)) wheels[i] = wheel->getComponent<WheelCollider>();
        if (const SceneObject* meshes = wheelMeshes.get()) wheelMesh[i] = meshes->findChild(name);
    }
    if (const SceneObject* track = scene()->findWithTag("path")) {
        waypoints = track->getComponent<trackWaypoints>();
        currentWaypoint = &object();
    }
    centerOfMass = findPart("mass");
    if (centerOfMass && carBody) carBody->setCenterOfMass(centerOfMass->transform().localPosition());
}

Loop AIcontroller::timedLoop() {
    while (true) {
        co_await waitSeconds(kRadiusLoopSeconds);
        radius = steeringRadius(KPH);
    }
}

// The follower runs last, so the input it writes steers and drives the next step.
void AIcontroller::onPhysicsStep() {
    if (!readyToDrive()) return;
    lastValue = engineRPM;
    addDownForce(*carBody, transform().up(), DownForceValue);
    if (wheelsShown_) placeWheelMeshes(wheels, wheelMesh);
    steerFrontWheels(wheels, radius, horizontal);
    calculateEnginePower();
    AIDrive();
}

void AIcontroller::calculateEnginePower() {
    wheelRPM();
    carBody->drag = dragFor(vertical);
    totalPower = engineTorque(enginePower, engineRPM, vertical);
    advanceEngineRevs(*this, time().deltaTime());
    moveVehicle();
    shifter();
}

// Without the wheels' rpm the engine would idle at 1000 rpm whatever the speed, under every
// template's down-shift threshold, and the car would never leave first gear.
void AIcontroller::wheelRPM() {
    wheelsRPM = meanWheelRPM(wheels);
    followWheelDirection(wheelsRPM, reverse);
}

void AIcontroller::moveVehicle() {
    brakPower = brakeTorqueFor(vertical, KPH);
    driveWheels(wheels, drive, totalPower, brakPower);
    KPH = carBody->velocity().length() * kKphPerMetrePerSecond;
}

void AIcontroller::shifter() {
    gearNum = nextGear({gears, gearChangeSpeed, maxRPM, minRPM}, gearNum, engineRPM, KPH, reverse, wheels);
}

// Any other tag leaves the car without input: it stands on the light brake and idles.
void AIcontroller::AIDrive() {
    if (!object().compareTag("AI")) return;
    calculateDistanceOfWaypoints();
    // Without a track there is nothing to steer at, and the car is given no input at all.
    if (!currentWaypoint) return;
    AISteer();
    vertical = acceleration;
}

void AIcontroller::calculateDistanceOfWaypoints() {
    const trackWaypoints* track = waypoints.get();
    if (!track) return;
    if (const auto choice = chooseNodes(*track, transform().position(), distanceOffset, nearestNode_)) {
        currentWaypoint = choice->target;
        nearestNode_ = choice->nearest;
    }
}

void AIcontroller::AISteer() {
    horizontal = steerTowards(transform(), currentWaypoint->transform().position(), sterrForce);
}

}  // namespace redline
