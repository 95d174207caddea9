#include "platform/engine/engine.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/store/key_value_store.h"

namespace redline {

EngineSettings loadProjectSettings(const std::filesystem::path& contentDir) {
    EngineSettings settings;
    settings.contentDir = contentDir;
    std::ifstream in(contentDir / "project.json");
    if (!in) return settings;
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError("project.json", "", std::string("not valid JSON: ") + error.what());
    }
    if (!json.is_object()) throw ContentError("project.json", "", "expected an object");
    if (const auto step = json.find("physicsStep"); step != json.end()) {
        if (!step->is_number() || step->get<double>() <= 0 || step->get<double>() > 0.25)
            throw ContentError("project.json", "physicsStep", "expected seconds above 0 and at most 0.25");
        settings.physicsStep = step->get<float>();
    }
    if (const auto cap = json.find("maxPhysicsStepsPerFrame"); cap != json.end()) {
        if (!cap->is_number_integer() || cap->get<int>() < 1)
            throw ContentError("project.json", "maxPhysicsStepsPerFrame", "expected a whole number of at least 1");
        settings.maxPhysicsStepsPerFrame = cap->get<int>();
    }
    return settings;
}

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      content_(settings_.contentDir, components_),
      scenes_(content_, time_, this),
      input_(std::make_unique<Input>()),
      store_(KeyValueStore::inMemory()),
      random_(settings_.seed) {
    time_.setPhysicsStep(settings_.physicsStep);
}

Engine::~Engine() = default;

void Engine::setStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
}

// One frame:
//  1. input is polled and systems start the frame (the interface's clicks);
//  2. while the accumulator holds a physics step (at most maxPhysicsStepsPerFrame of them): pending
//     onStart, every onPhysicsStep, then each system's physics step (the physics world, which
//     delivers trigger enter/stay callbacks after its step);
//  3. pending onStart, every onFrame, timed loops that are due, every onLateFrame;
//  4. systems' frame end (render, sound), one piece of a background load, destroyed objects are
//     removed, and a loaded scene replaces the current one.
void Engine::runFrame(float deltaTime) {
    using Clock = std::chrono::steady_clock;
    const auto frameStart = Clock::now();
    Clock::duration physics{};
    time_.beginFrame(deltaTime);
    // Input goes by the time of frames run, so a scripted press can end a pause.
    input_->beginFrame(time_.unpausedTime(), deltaTime);

    Scene* running = scenes_.activeScene();
    if (running)
        for (auto& system : systems_) system->frameStart(*running);
    const double step = static_cast<double>(time_.physicsStep());
    accumulator_ += static_cast<double>(time_.frameDeltaTime());
    int steps = 0;
    while (running && accumulator_ + 1e-9 >= step && steps < settings_.maxPhysicsStepsPerFrame) {
        time_.beginPhysicsStep();
        running->startPending();
        running->callPhysicsStep();
        const auto physicsStart = Clock::now();
        for (auto& system : systems_) system->physicsStep(*running, time_.physicsStep());
        physics += Clock::now() - physicsStart;
        time_.endPhysicsStep();
        accumulator_ -= step;
        ++steps;
    }
    // After a stall, the game time beyond the cap is dropped rather than chased.
    if (accumulator_ >= step) accumulator_ = 0;

    if (running) {
        running->startPending();
        running->callFrame();
        running->resumeLoops();
        running->callLateFrame();
        for (auto& system : systems_) system->frameEnd(*running);
    }
    scenes_.advanceBackgroundLoad();
    if (running) running->sweepDestroyed();
    // A pause belongs to the scene it was called in: the next one starts running.
    if (scenes_.switchIfReady()) time_.setPaused(false);
    timings_ = {std::chrono::duration<double>(Clock::now() - frameStart).count(), std::chrono::duration<double>(physics).count()};
}

}  // namespace redline
