// Cost of reading a scene file and of cloning a template, against a frame of 1/60 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"

namespace redline {
namespace {

// One plain number and one object reference, so a load has both a value to parse and a link to
// resolve.
struct Part : Behaviour {
    float value = 0;
    Ref<SceneObject> link;
    static void describe(Describe<Part>& d) { d.field("value", &Part::value).field("link", &Part::link); }
};

// A scratch content folder: a scene of `objects` top-level objects with four children each, and a
// car-sized template (a root, eight parts, references between them).
std::filesystem::path makeContent(int objects) {
    // Calls share this folder without clearing it. Opening a file for writing truncates it, so
    // makeContent(200) after makeContent(20) replaces the smaller crowd.
    const auto dir = std::filesystem::temp_directory_path() / "redline-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({ "scenes": ["crowd"] })";
    std::ofstream scene(dir / "scenes/crowd.json");
    scene << "{ \"objects\": [";
    for (int i = 0; i < objects; ++i) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        // For i = 1 this is O1 at x = 1, whose four children link back to it.
        scene << (i ? "," : "") << "{ \"name\": \"O" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
        for (int c = 0; c < 4; ++c)
            scene << (c ? "," : "") << "{ \"name\": \"" << c << "\", \"components\": [ { \"type\": \"part\", \"value\": " << c
                  << ", \"link\": \"O" << i << "\" } ] }";
        scene << "] }";
    }
    scene << "] }";
    std::ofstream car(dir / "templates/car.json");
    car << R"({ "object": { "name": "Car", "components": [ { "type": "part", "link": "./wheels/3" } ], "children": [
      { "name": "wheels", "children": [)";
    for (int w = 0; w < 4; ++w)
        car << (w ? "," : "") << "{ \"name\": \"" << w << "\", \"components\": [ { \"type\": \"part\", \"link\": \"Car\" } ] }";
    car << R"(] }, { "name": "mass" }, { "name": "body", "components": [ { "type": "part" } ] } ] } })";
    // Both named streams close as the function returns, which flushes them before a caller reads
    // the files.
    return dir;
}

void BM_SceneFileLoad(benchmark::State& state) {
    const auto dir = makeContent(static_cast<int>(state.range(0)));
    Engine engine(EngineSettings{dir});
    engine.components().add<Part>("part");
    for (auto _ : state) {
        auto scene = engine.content().loadScene("crowd", 0, engine.time(), &engine);
        benchmark::DoNotOptimize(scene.get());
    }
    // Each top-level object brings four children: Arg(20) reports 100 and Arg(200) reports 1000.
    state.counters["objects"] = static_cast<double>(state.range(0) * 5);
}
BENCHMARK(BM_SceneFileLoad)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TemplateClone(benchmark::State& state) {
    const auto dir = makeContent(1);
    Engine engine(EngineSettings{dir});
    engine.components().add<Part>("part");
    engine.scenes().load("crowd");
    // The switch must come before engine.scene() is dereferenced below.
    engine.scenes().switchIfReady();
    const auto car = engine.content().loadTemplate("templates/car.json");
    Scene& scene = *engine.scene();
    for (auto _ : state) {
        SceneObject& copy = scene.instantiate(*car, {0, 0, 0}, Quat::identity());
        // Removing the copy each time keeps the scene from growing with the iterations, so the
        // time covers clone, destroy and sweep together.
        scene.destroy(copy);
        scene.sweepDestroyed();
    }
}
BENCHMARK(BM_TemplateClone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redline
