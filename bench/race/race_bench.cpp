// A whole race, headless, on one core: the race scene with all its cars and the player's car on
// autopilot, in 1/60 s frames. "simulatedPerWall" is game seconds per wall-clock second; "peakMB"
// is the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "app/game.h"
#include "platform/engine/engine.h"

namespace redline {
namespace {

constexpr float kFrame = 1.0f / 60;  // s
constexpr int kFramesPerRace = 60 * 60;  // one minute of racing per iteration

void BM_Race(benchmark::State& state, const char* scene) {
    double simulated = 0;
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
        for (int frame = 0; frame < kFramesPerRace; ++frame) engine.runFrame(kFrame);
        simulated += kFramesPerRace * static_cast<double>(kFrame);
    }
    state.counters["simulatedPerWall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK_CAPTURE(BM_Race, superMarioMap, "superMarioMap")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Race, ComunityMap, "ComunityMap")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace redline
