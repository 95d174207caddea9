// From nothing to the first frame of the first scene (the garage), as the executable starts:
// engine, game set-up, bindings, a fresh store, then (windowed) the window, renderers, input and
// sound device, the scene load and one frame, drawn and finished when windowed. Windowed runs use
// SDL's offscreen driver and OpenAL Soft's wave writer, so the sound device opens as on a machine
// with speakers. Each iteration is one start, timed by the wall clock; tearing down is not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <unistd.h>

#include "app/game.h"
#include "platform/audio/sound_device.h"
#include "platform/engine/engine.h"
#include "platform/input/axis_binding.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_device.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"

namespace redline {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;  // s

std::filesystem::path scratchRoot() {
    return std::filesystem::temp_directory_path() / ("redline-startup-bench-" + std::to_string(getpid()));
}

// A scratch folder of the benchmark's own, emptied for every start so each one finds a new store.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = scratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The mixer writes what it plays to a file instead of a sound card.
void recordSoundToFile() {
    const auto dir = scratch("sound");
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir / "out.wav").string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
}

struct Windowed {
    std::unique_ptr<Window> window;  // before the renderers, so they go while its GL context exists
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> interface;
};

void BM_StartToFirstFrame(benchmark::State& state, bool windowed) {
    const std::filesystem::path content = REDLINE_CONTENT_DIR;
    if (windowed) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        recordSoundToFile();
    }
    for (auto _ : state) {
        const auto store = scratch("store");
        const auto start = Clock::now();
        auto engine = std::make_unique<Engine>(loadProjectSettings(content));
        setUpGame(*engine, {.drawn = windowed});
        engine->input().setBindings(loadInputBindings(content / "input.json"));
        engine->setStore(KeyValueStore::open(store));
        Windowed shown;
        if (windowed) {
            shown.window = Window::open("Redline benchmark", {.width = 1280, .height = 720, .vsync = false});
            if (shown.window) {
                shown.scene = SceneRenderer::create();
                shown.interface = UiRenderer::create();
            }
            if (!shown.scene || !shown.interface) {
                state.SkipWithError("no window or renderer could be had");
                return;
            }
            engine->input().addDevice(makeSdlInputDevice());
            engine->addSystem(openSoundDevice());
        }
        engine->scenes().load(0);
        engine->scenes().switchIfReady();
        if (shown.window) shown.window->pumpEvents();
        engine->runFrame(kFrame);
        if (windowed) {
            const Vec2 size = shown.window->drawableSize();
            shown.scene->draw(*engine->scene(), size, engine->system<GraphicsQuality>()->level());
            shown.interface->draw(*engine->scene(), size, engine->system<UiSystem>()->focusedButton());
            glFinish();
            shown.window->swapBuffers();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::filesystem::remove_all(scratchRoot());
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, headless, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, windowed, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace redline
