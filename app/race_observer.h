#pragma once
// Watches a race from the green light to each car's finish and keeps a few plain facts per car, for
// the run's report: when it finished and first reached 60 km/h, how fast it went and how slow it got
// once under way, and how far it slid or turned away from the track. It only reads the scene.
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/ref.h"

namespace redline {
class SceneObject;
class RigidBody;
class controller;
class inputManager;
}

namespace redline::app {

struct CarRaceFacts {
    explicit CarRaceFacts(Ref<SceneObject> watched) : car(std::move(watched)) {}
    Ref<SceneObject> car;
    std::optional<double> finishSeconds;    // s from the green light to crossing the finish
    std::optional<double> reached60Seconds; // s from the green light to first reaching 60 km/h
    float topKPH = 0;                       // fastest, km/h, before the finish
    std::optional<float> lowestKPH;         // slowest, km/h, after first reaching 60 km/h and before the finish
    float maxBodySlipDeg = 0;               // largest angle between heading and travel, moving faster than kSlipFromKPH
    float maxHeadingErrorDeg = 0;           // largest angle between heading and the track's direction at the nearest node
};

class RaceObserver : public EngineSystem {
public:
    static constexpr float kSlipFromKPH = 18;  // below this the direction of travel says little

    void physicsStep(Scene& scene, float seconds) override;

    // From the green light on; empty before it, or outside a race.
    std::optional<double> secondsSinceGreen() const { return sinceGreen_; }
    // The facts of `car`, or null for an object that is not a race car of this scene.
    const CarRaceFacts* factsOf(const SceneObject& car) const;

private:
    // A car's facts and the parts they are read from, found again when the scene's structure changes.
    struct Watched {
        CarRaceFacts facts;
        Ref<controller> drive;
        Ref<RigidBody> body;
        Ref<inputManager> input;
    };

    void findCars(Scene& scene);
    void observe(Watched& watched) const;

    const Scene* scene_ = nullptr;
    std::uint64_t foundAt_ = 0;
    Ref<SceneObject> manager_;  // the race's "gameManager"
    bool watching_ = false;     // the scene has a race manager
    std::vector<Watched> cars_;
    std::optional<double> sinceGreen_;
};

}  // namespace redline::app
