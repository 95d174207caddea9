// Time to build the navigation mesh of a 100 × 100 m scene: a ground plane with a hundred boxes
// (houses, walls, blocks) on it, at the default 0.2 m cells and at a coarser 0.4 m.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/navigation/detail/nav_mesh_builder.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/navigation_mesh.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

void BM_BuildNavMesh100m(benchmark::State& state) {
    Engine engine(EngineSettings{REDLINE_CONTENT_DIR, 0.02f, 8, 1});
    Scene& scene = engine.scenes().openEmptyScene("bench");
    scene.createObject("Ground").addComponent<PlaneCollider>();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            SceneObject& block = scene.createObject("Block");
            block.transform().setPosition({-45 + 10.0f * static_cast<float>(i), 1, -45 + 10.0f * static_cast<float>(j)});
            block.transform().setEulerAngles({0, 15.0f * static_cast<float>(i + j), 0});
            block.addComponent<BoxCollider>().size = {2 + static_cast<float>(i % 3), 2, 1 + static_cast<float>(j % 4)};
        }
    auto& settings = scene.createObject("Navigation").addComponent<NavigationMesh>();
    settings.cellSize = static_cast<float>(state.range(0)) / 10;
    for (auto _ : state) {
        NavMeshBuild built = buildNavMesh(collectNavGeometry(scene, settings), settings);
        if (!built.mesh) state.SkipWithError(built.problem.c_str());
        benchmark::DoNotOptimize(built.mesh.get());
    }
}
BENCHMARK(BM_BuildNavMesh100m)->Arg(2)->Arg(4)->ArgName("cellSize_dm")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace redline
