// The windowed race frame at 1280×720 on SDL's offscreen driver (Mesa's llvmpipe unless a display
// driver is chosen with SDL_VIDEODRIVER): the race scene with its six cars, the player's on
// autopilot, drawn every frame. Per frame, in milliseconds of wall time on this thread:
//   gameMs      behaviours, timed loops and presentation state (the engine frame minus physics)
//   physicsMs   the physics world's steps with the wheels
//   submitMs    this thread's CPU time building and issuing the scene's and the interface's draw
//               calls (with the driver's own work on this thread)
//   drawCalls   the scene renderer's draw calls (the interface's come on top)
//   solidsDrawn, solidsCulled   MeshShape and ModelShape solids put on screen and those left out of view
//   sceneryPlacements           frames on which the scenery that stays put was placed afresh
//   gpuMs       the rest of the frame's drawing wall time: waiting for the GL implementation
//               (llvmpipe's rasterising threads) to finish, reported apart from the CPU work above
//   peakMB      the process's peak resident memory so far: run one case per process
//               (--benchmark_filter) for a windowed race's own peak
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <epoxy/gl.h>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"

namespace redline {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;   // s
constexpr int kWarmUpFrames = 300;    // off the grid and through the countdown before measuring

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_WindowedRaceFrame(benchmark::State& state, const char* scene, int qualityLevel) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
    GameOptions options;
    options.autopilot = true;
    setUpGame(engine, options);
    engine.system<GraphicsQuality>()->setLevel(qualityLevel);
    auto window = Window::open("Redline benchmark", {.width = 1280, .height = 720, .vsync = false});
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    auto sceneRenderer = SceneRenderer::create();
    auto uiRenderer = UiRenderer::create();
    if (!sceneRenderer || !uiRenderer) {
        state.SkipWithError("the renderers could not be created");
        return;
    }
    engine.scenes().load(scene);
    engine.scenes().switchIfReady();
    const Vec2 size = window->drawableSize();
    const QualityLevel& quality = engine.system<GraphicsQuality>()->level();
    struct Totals {
        double game = 0, physics = 0, submit = 0, gpu = 0, draws = 0, drawn = 0, culled = 0, placements = 0;
    };
    const auto frame = [&](Totals* totals) {
        window->pumpEvents();
        engine.runFrame(kFrame);
        const FrameTimings& timings = engine.lastFrameTimings();
        const auto drawStart = Clock::now();
        const double cpuStart = threadCpuMilliseconds();
        sceneRenderer->draw(*engine.scene(), size, quality);
        uiRenderer->draw(*engine.scene(), size, engine.system<UiSystem>()->focusedButton());
        glFinish();
        const double submitted = threadCpuMilliseconds() - cpuStart;
        const double finished = millisecondsSince(drawStart) - submitted;
        window->swapBuffers();
        if (totals) {
            const RenderStats& stats = sceneRenderer->lastFrameStats();
            totals->game += (timings.frameSeconds - timings.physicsSeconds) * 1000;
            totals->physics += timings.physicsSeconds * 1000;
            totals->submit += submitted;
            totals->gpu += finished;
            totals->draws += stats.drawCalls;
            totals->drawn += stats.solidsDrawn;
            totals->culled += stats.solidsCulled;
            totals->placements += stats.sceneryPlaced ? 1 : 0;
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame(nullptr);

    Totals t;
    for (auto _ : state) frame(&t);
    const auto perFrame = [&](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["gameMs"] = perFrame(t.game);
    state.counters["physicsMs"] = perFrame(t.physics);
    state.counters["submitMs"] = perFrame(t.submit);
    state.counters["gpuMs"] = perFrame(t.gpu);
    state.counters["drawCalls"] = perFrame(t.draws);
    state.counters["solidsDrawn"] = perFrame(t.drawn);
    state.counters["solidsCulled"] = perFrame(t.culled);
    state.counters["sceneryPlacements"] = t.placements;
    state.counters["cpuShareOfFrame"] = (t.game + t.physics + t.submit) / (t.game + t.physics + t.submit + t.gpu);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK_CAPTURE(BM_WindowedRaceFrame, superMarioMap_High, "superMarioMap", 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK_CAPTURE(BM_WindowedRaceFrame, superMarioMap_Low, "superMarioMap", 0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK_CAPTURE(BM_WindowedRaceFrame, ComunityMap_High, "ComunityMap", 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
}  // namespace redline
