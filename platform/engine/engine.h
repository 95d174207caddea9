#pragma once
// The engine a game runs on: content, scenes, clock, input, store, random numbers and the systems
// (physics, rendering, sound) that plug into the frame loop. Behaviours reach it through
// Component::engine().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"

namespace redline {

class Input;
class KeyValueStore;

struct EngineSettings {
    std::filesystem::path contentDir;
    float physicsStep = 0.02f;           // s of game time per physics step
    int maxPhysicsStepsPerFrame = 8;     // a stall drops game time beyond this many steps
    std::uint64_t seed = 0x5eed;         // random numbers
};

// Reads content/project.json ({ "physicsStep": 0.02, "maxPhysicsStepsPerFrame": 8 }) over the
// defaults; a missing file keeps them. Throws ContentError for a faulty file.
EngineSettings loadProjectSettings(const std::filesystem::path& contentDir);

// A facility that takes part in every frame. The interface handles clicks in frameStart (after
// input, before physics); the physics world steps in physicsStep and delivers trigger callbacks
// there; renderers and sound devices work in frameEnd.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameStart(Scene& /*scene*/) {}
    virtual void physicsStep(Scene& /*scene*/, float /*seconds*/) {}
    virtual void frameEnd(Scene& /*scene*/) {}
};

// Wall-clock seconds of the last frame: all of it, and the part spent in the systems' physics steps
// (the physics world and the wheels), for benchmarks and frame-time readouts.
struct FrameTimings {
    double frameSeconds = 0;
    double physicsSeconds = 0;
};

class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ComponentRegistry& components() { return components_; }
    ContentLibrary& content() { return content_; }
    SceneManager& scenes() { return scenes_; }
    Scene* scene() const { return scenes_.activeScene(); }
    const Time& time() const { return time_; }
    Input& input() { return *input_; }
    KeyValueStore& store() { return *store_; }
    void setStore(std::unique_ptr<KeyValueStore> store);
    Random& random() { return random_; }
    Application& application() { return application_; }
    const EngineSettings& settings() const { return settings_; }

    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    template <typename T>
    T* system() const {
        for (const auto& candidate : systems_)
            if (auto* match = dynamic_cast<T*>(candidate.get())) return match;
        return nullptr;
    }

    // A paused game runs its frames (input, interface, drawing) with no game time passing, and the
    // sound device falls silent.
    void setPaused(bool paused) { time_.setPaused(paused); }
    bool paused() const { return time_.paused(); }

    // One frame of `deltaTime` seconds of game time, in the order documented in engine.cpp.
    void runFrame(float deltaTime);
    const FrameTimings& lastFrameTimings() const { return timings_; }

private:
    EngineSettings settings_;
    Time time_;
    ComponentRegistry components_;
    ContentLibrary content_;
    // Before the scenes, so the systems outlive them: a scene going away detaches from the systems.
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    SceneManager scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<KeyValueStore> store_;
    Random random_;
    Application application_;
    double accumulator_ = 0;
    FrameTimings timings_;  // s of game time not yet simulated by physics steps
};

}  // namespace redline
