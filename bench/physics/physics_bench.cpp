// Cost of one physics step (0.02 s of game time) with 1, 8 and 32 test cars driving on a road mesh
// built from a closed spline. "realTimeShare" is the wall time a step takes over the 0.02 s it
// simulates: 0.02 means physics uses 2 % of real time on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/geometry/road.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace redline {
namespace {

constexpr float kStep = 0.02f;  // s

// An oval of about 1.6 km: two 400 m straights joined by half circles of 120 m radius.
ClosedSpline ovalTrack() {
    std::vector<Vec3> points;
    for (int i = 0; i <= 8; ++i) points.push_back({-120, 0, -200 + 50.0f * static_cast<float>(i)});
    for (int i = 1; i < 12; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 12;
        points.push_back({-120 * std::cos(a), 0, 200 + 120 * std::sin(a)});
    }
    for (int i = 8; i >= 0; --i) points.push_back({120, 0, -200 + 50.0f * static_cast<float>(i)});
    for (int i = 1; i < 12; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 12;
        points.push_back({120 * std::cos(a), 0, -200 - 120 * std::sin(a)});
    }
    return ClosedSpline(points);
}

void BM_PhysicsStepWithCars(benchmark::State& state) {
    Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
    registerPhysicsComponents(engine.components());
    engine.addSystem(std::make_unique<PhysicsWorld>());
    Scene& scene = engine.scenes().openEmptyScene("bench");

    const ClosedSpline track = ovalTrack();
    const Mesh road = buildRoadMesh(track, RoadSettings{});
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->positions = road.positions;
    triangles->indices = road.indices;
    scene.createObject("Road").addComponent<MeshCollider>().setMesh(triangles);

    const auto car = engine.content().loadTemplate("templates/cars/test_car.json");
    const auto cars = static_cast<int>(state.range(0));
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < cars; ++i) {
        // Two abreast, 12 m apart, along the first straight and on.
        const float along = 10 + 6.0f * static_cast<float>(i);
        const Vec3 lane = Vec3{(i % 2) ? 2.5f : -2.5f, 0.05f, 0};
        const Vec3 heading = track.tangent(along);
        SceneObject& copy = scene.instantiate(*car, track.point(along) + lane, Quat::lookRotation(heading));
        copy.getComponent<RigidBody>()->drag = 0.06f;  // 1/s: with 150 N·m a wheel, about 25 m/s top speed
        for (std::size_t w = 0; w < 4; ++w) {
            wheels.push_back(copy.findChild("wheelColliders")->child(w)->getComponent<WheelCollider>());
            wheels.back()->motorTorque = 150;
        }
    }
    for (int i = 0; i < 100; ++i) engine.runFrame(kStep);  // settled and rolling
    for (const WheelCollider* wheel : wheels)
        if (!wheel->isGrounded()) state.SkipWithError("a car left the road before the measurement");

    // Every car steers towards the centre line 20 m ahead, as a driver would; that work is not timed.
    const auto steer = [&] {
        for (std::size_t c = 0; c < wheels.size(); c += 4) {
            const Transform& placement = wheels[c]->object().parent()->parent()->transform();
            const Vec3 target = track.point(track.nearestArcLength(placement.position()) + 20);
            const Vec3 local = placement.inverseTransformPoint(target);
            const float angle = std::clamp(std::atan2(local.x, local.z) * kRadToDeg, -25.0f, 25.0f);
            wheels[c]->steerAngle = wheels[c + 1]->steerAngle = angle;
        }
    };
    int step = 0;
    for (auto _ : state) {
        if (step++ % 10 == 0) {
            state.PauseTiming();
            steer();
            state.ResumeTiming();
        }
        engine.runFrame(kStep);
    }
    for (const WheelCollider* wheel : wheels)
        if (!wheel->isGrounded()) state.SkipWithError("a car left the road during the measurement");
    state.counters["cars"] = cars;
    state.counters["realTimeShare"] =
        benchmark::Counter(kStep, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Three minutes of driving each: two laps of the oval.
BENCHMARK(BM_PhysicsStepWithCars)->Arg(1)->Arg(8)->Arg(32)->Iterations(9000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redline
