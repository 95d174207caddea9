#pragma once
// A headless engine for tests: content from a folder, components registered by the test, frames
// stepped with chosen time steps.
#include <filesystem>
#include <functional>

#include "platform/engine/engine.h"

namespace redline::testing {

class TestWorld {
public:
    explicit TestWorld(std::filesystem::path contentDir = REDLINE_TEST_DATA_DIR "/content")
        : engine_(loadProjectSettings(contentDir)) {}

    Engine& engine() { return engine_; }
    ComponentRegistry& components() { return engine_.components(); }
    // The active scene, or an empty one made on first use.
    Scene& scene() { return engine_.scene() ? *engine_.scene() : engine_.scenes().openEmptyScene("test"); }
    void frame(float deltaTime = 1.0f / 60.0f) { engine_.runFrame(deltaTime); }
    void frames(int count, float deltaTime = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) frame(deltaTime);
    }
    // Runs frames until `seconds` of game time have passed.
    void run(double seconds, float deltaTime = 1.0f / 60.0f) {
        const double end = engine_.time().frameTime() + seconds - 1e-9;
        while (engine_.time().frameTime() < end) frame(deltaTime);
    }

private:
    Engine engine_;
};

}  // namespace redline::testing
