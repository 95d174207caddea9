/*
 * Gathers per-car race facts, one physics step at a time. physicsStep refreshes the list of cars
 * through findCars when the scene has changed, advances the clock that starts with the green
 * light, then lets observe update each car. That clock, sinceGreen_, is shared by all cars, and
 * nothing is recorded until it runs. Facts outlive a change of the scene's structure but not a new
 * race.
 */
#include "app/race_observer.h"

#include <algorithm>
#include <cmath>

#include "platform/math/vec.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/input_manager.h"

namespace redline::app {
namespace {

constexpr float kKphPerMetrePerSecond = 3.6f;
constexpr float kWatchedKPH = 60;

// Degrees between two directions across the ground; 0 when either has no length there.
float groundAngleDeg(Vec3 a, Vec3 b) {
    const Vec3 flatA{a.x, 0, a.z};
    const Vec3 flatB{b.x, 0, b.z};
    if (flatA.length() < 1e-4f || flatB.length() < 1e-4f) return 0;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN.
    return std::acos(std::clamp(dot(flatA.normalized(), flatB.normalized()), -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

// The pointer leads into cars_, so it must not be kept across a later findCars, which may move or
// erase entries.
const CarRaceFacts* RaceObserver::factsOf(const SceneObject& car) const {
    const auto found = std::find_if(cars_.begin(), cars_.end(), [&car](const Watched& watched) { return watched.facts.car.get() == &car; });
    return found == cars_.end() ? nullptr : &found->facts;
}

void RaceObserver::findCars(Scene& scene) {
    if (&scene != scene_ || (watching_ && !manager_)) {  // a new scene: a new race
        scene_ = &scene;
        cars_.clear();
        sinceGreen_.reset();
        manager_.reset(scene.findWithTag("gameManager"));
        watching_ = static_cast<bool>(manager_);
    }
    // Noted even without a race manager, so such a scene is not searched again at every step.
    foundAt_ = scene.structureVersion();
    if (!watching_) return;
    std::erase_if(cars_, [](const Watched& watched) { return !watched.facts.car; });
    // The factsOf test keeps a known car from being added twice, so its facts carry on.
    for (SceneObject* object : scene.objects())
        if (!object->isDestroyed() && object->getComponent<controller>() && object->getComponent<inputManager>() && !factsOf(*object))
            cars_.push_back({CarRaceFacts{Ref<SceneObject>(object)}, {}, {}, {}});
    for (Watched& watched : cars_) {
        const SceneObject& car = *watched.facts.car;
        watched.drive.reset(car.getComponent<controller>());
        watched.body.reset(car.getComponent<RigidBody>());
        watched.input.reset(car.getComponent<inputManager>());
    }
}

void RaceObserver::observe(Watched& watched) const {
    CarRaceFacts& facts = watched.facts;
    const SceneObject& car = *facts.car;
    const controller* drive = watched.drive.get();
    const RigidBody* body = watched.body.get();
    // Once finishSeconds is set the car's facts are frozen.
    if (facts.finishSeconds || !drive || !body) return;
    if (drive->hasFinished) {
        facts.finishSeconds = sinceGreen_;
        return;
    }
    const Vec3 velocity = body->velocity();
    const float kph = velocity.length() * kKphPerMetrePerSecond;
    facts.topKPH = std::max(facts.topKPH, kph);
    if (!facts.reached60Seconds && kph >= kWatchedKPH) facts.reached60Seconds = sinceGreen_;
    // Tested after reached60Seconds is set, so the step that reaches 60 also gives the first low:
    // speeds of 58, 61 and 55 leave 61, then 55.
    if (facts.reached60Seconds) facts.lowestKPH = std::min(facts.lowestKPH.value_or(kph), kph);
    const Vec3 heading = car.transform().forward();
    if (kph > kSlipFromKPH) facts.maxBodySlipDeg = std::max(facts.maxBodySlipDeg, groundAngleDeg(heading, velocity));
    if (const inputManager* input = watched.input.get()) {
        const auto& nodes = input->nodes();
        const auto at = static_cast<std::size_t>(input->currentNode);
        // The remainder closes the track into a loop: with 5 nodes, node 4 is followed by node 0.
        // A negative currentNode turns into a huge index and fails the size test.
        if (nodes.size() >= 2 && at < nodes.size() && nodes[at] && nodes[(at + 1) % nodes.size()]) {
            const Vec3 along = nodes[(at + 1) % nodes.size()]->transform().position() - nodes[at]->transform().position();
            facts.maxHeadingErrorDeg = std::max(facts.maxHeadingErrorDeg, groundAngleDeg(heading, along));
        }
    }
}

// The step in which timeLeft is first seen at 0 or below counts in full: with steps of 0.02 s the
// clock reads 0.02 after it and 0.04 after the next.
void RaceObserver::physicsStep(Scene& scene, float seconds) {
    if (&scene != scene_ || scene.structureVersion() != foundAt_ || (watching_ && !manager_)) findCars(scene);
    const auto* manager = manager_ ? manager_->getComponent<GameManager>() : nullptr;
    if (!manager) return;
    // The cars were let go at the start of the step in which the countdown ran out.
    if (sinceGreen_) *sinceGreen_ += static_cast<double>(seconds);
    else if (manager->timeLeft <= 0) sinceGreen_ = static_cast<double>(seconds);
    if (!sinceGreen_) return;
    for (Watched& watched : cars_)
        if (watched.facts.car) observe(watched);
}

}  // namespace redline::app
