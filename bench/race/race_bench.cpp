// A whole race, headless, on one core: the race scene with all its cars and the player's car on
// autopilot, in 1/60 s frames. "simulatedPerWall" is game seconds per wall-clock second; the
// physics world builds its shapes (the road's tree and ray grid) in the first step, inside the
// timed minute, and "slowestFrameMs" shows that frame. "peakMB" is the process's peak resident
// memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include "app/game.h"
#include "platform/engine/engine.h"

namespace redline {
namespace {

constexpr float kFrame = 1.0f / 60;  // s
constexpr int kFramesPerRace = 60 * 60;  // one minute of racing per iteration

void BM_Race(benchmark::State& state, const char* scene) {
    using Clock = std::chrono::steady_clock;
    double simulated = 0, slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
        GameOptions options;
        options.autopilot = true;
        options.drawn = false;  // as `--headless` runs it: nothing is drawn, so no particles or trails are kept
        setUpGame(engine, options);
        engine.scenes().load(scene);
        engine.scenes().switchIfReady();
        state.ResumeTiming();
        for (int frame = 0; frame < kFramesPerRace; ++frame) {
            const auto start = Clock::now();
            engine.runFrame(kFrame);
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        simulated += kFramesPerRace * static_cast<double>(kFrame);
    }
    state.counters["simulatedPerWall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["slowestFrameMs"] = slowest;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK_CAPTURE(BM_Race, superMarioMap, "superMarioMap")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Race, ComunityMap, "ComunityMap")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace redline
