// A whole race, headless, on one core: the race scene with all its cars and the player's car on
// autopilot, in 1/60 s frames.
// - "simulatedPerWall": game seconds per wall-clock second of the racing minute alone, from the first
//   frame on; the first physics step puts every collider into the physics world, and
//   "slowestFrameMs" shows the slowest frame.
// - "readMs": wall-clock ms of reading the race scene file into its objects, before the first frame.
// - "switchInMs": wall-clock ms of switching the scene in, before the first frame: components join
//   the engine (the road's triangle tree and ray grid are built then, as soon as its mesh is set)
//   and behaviours are created (the race manager clones the player's car).
// - "simulatedPerWallWithLoad": game seconds per wall-clock second of the read, the switch and the
//   minute together.
// "peakMB" is the process's peak resident memory.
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
    double simulated = 0, slowest = 0, reading = 0, switching = 0, racing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
        GameOptions options;
        options.autopilot = true;
        options.drawn = false;  // as `--headless` runs it: nothing is drawn, so no particles or trails are kept
        setUpGame(engine, options);
        const auto readStart = Clock::now();
        const bool read = engine.scenes().load(scene);
        const auto switchStart = Clock::now();
        if (!read || !engine.scenes().switchIfReady()) {
            state.ResumeTiming();
            state.SkipWithError("the race scene could not be loaded (the log above says why)");
            break;
        }
        reading += std::chrono::duration<double>(switchStart - readStart).count();
        switching += std::chrono::duration<double>(Clock::now() - switchStart).count();
        state.ResumeTiming();
        const auto raceStart = Clock::now();
        for (int frame = 0; frame < kFramesPerRace; ++frame) {
            const auto start = Clock::now();
            engine.runFrame(kFrame);
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        racing += std::chrono::duration<double>(Clock::now() - raceStart).count();
        simulated += kFramesPerRace * static_cast<double>(kFrame);
    }
    state.counters["simulatedPerWall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["slowestFrameMs"] = slowest;
    const double races = static_cast<double>(state.iterations());
    state.counters["readMs"] = races > 0 ? 1000 * reading / races : 0;
    state.counters["switchInMs"] = races > 0 ? 1000 * switching / races : 0;
    const double wall = reading + switching + racing;
    state.counters["simulatedPerWallWithLoad"] = wall > 0 ? simulated / wall : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK_CAPTURE(BM_Race, superMarioMap, "superMarioMap")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Race, ComunityMap, "ComunityMap")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace redline
