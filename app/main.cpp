// redline: the game's executable. Builds the engine, registers every component type, opens the
// first scene (or --scene) and runs frames until the window closes, the game quits, or the headless
// run's --seconds/--frames are spent.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>

#include "app/game.h"
#include "app/options.h"
#include "app/report.h"
#include "platform/audio/sound_device.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input_device.h"
#include "platform/render/window.h"
#include "platform/store/key_value_store.h"

namespace redline::app {
namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60;
constexpr float kLongestWindowedFrame = 0.1f;  // s; a stall longer than this is not chased

bool openStartScene(Engine& engine, const std::string& scene) {
    if (scene.empty()) return engine.scenes().load(0);
    int index = 0;
    const auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (error == std::errc() && end == scene.data() + scene.size()) return engine.scenes().load(index);
    return engine.scenes().load(scene);
}

int run(const Options& options) {
    const std::filesystem::path content = options.contentDir.empty() ? REDLINE_CONTENT_DIR : options.contentDir;
    EngineSettings settings = loadProjectSettings(content);
    settings.seed = options.seed;
    Engine engine(settings);
    GameOptions game;
    game.autopilot = options.autopilot;
    setUpGame(engine, game);
    if (std::filesystem::exists(content / "input.json")) engine.input().setBindings(loadInputBindings(content / "input.json"));
    engine.setStore(KeyValueStore::open(options.dataDir.empty() ? defaultDataDirectory() : std::filesystem::path(options.dataDir)));
    if (!options.inputFile.empty()) engine.input().addDevice(loadTimeline(options.inputFile));

    std::unique_ptr<Window> window;
    if (!options.headless) {
        window = Window::open("Redline", {.width = options.width, .height = options.height});
        if (!window) return 1;
        engine.input().addDevice(makeSdlInputDevice());
        engine.addSystem(openSoundDevice());
    }

    if (!openStartScene(engine, options.scene)) return 2;
    engine.scenes().switchIfReady();

    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    RunFacts facts;
    while (!engine.application().quitRequested()) {
        if (options.frames && facts.frames >= *options.frames) break;
        if (options.seconds && engine.time().frameTime() >= *options.seconds - 1e-9) break;
        float delta = options.frameTime.value_or(kHeadlessFrameTime);
        if (window) {
            if (!window->pumpEvents()) break;
            const auto now = std::chrono::steady_clock::now();
            if (!options.frameTime) delta = std::min(std::chrono::duration<float>(now - last).count(), kLongestWindowedFrame);
            last = now;
        }
        engine.runFrame(delta);
        if (window) window->swapBuffers();
        ++facts.frames;
    }
    facts.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.report == "json") std::printf("%s\n", jsonReport(engine, facts).c_str());
    return 0;
}

}  // namespace
}  // namespace redline::app

int main(int argc, char** argv) {
    redline::app::Options options;
    if (const auto exitCode = redline::app::parseOptions(argc, argv, options)) return *exitCode;
    try {
        return redline::app::run(options);
    } catch (const std::exception& error) {
        redline::Log::error(error.what());
        return 1;
    }
}
