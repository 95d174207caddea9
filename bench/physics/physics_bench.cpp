// Cost of one physics step (0.02 s of game time) with 1, 8 and 32 test cars driving on a road mesh
// built from a closed spline. "realTimeShare" is the wall time a step takes over the 0.02 s it
// simulates: 0.02 means physics uses 2 % of real time on one core.
// And the cost of wheel ray casts, cast from inside the step as wheels cast them, through the
// world's ray index and through Bullet's broadphase, on the same road lined with scenery.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The track's road as a mesh collider, as the race maps have it.
void addRoad(Scene& scene, const ClosedSpline& track) {
    const Mesh road = buildRoadMesh(track, RoadSettings{});
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->positions = road.positions;
    triangles->indices = road.indices;
    scene.createObject("Road").addComponent<MeshCollider>().setMesh(triangles);
}

void BM_PhysicsStepWithCars(benchmark::State& state) {
    Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
    registerPhysicsComponents(engine.components());
    engine.addSystem(std::make_unique<PhysicsWorld>());
    Scene& scene = engine.scenes().openEmptyScene("bench");

    const ClosedSpline track = ovalTrack();
    addRoad(scene, track);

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

bool same(const std::optional<RaycastHit>& a, const std::optional<RaycastHit>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->point == b->point && a->normal == b->normal && a->distance == b->distance && a->collider == b->collider;
}

// Four suspension rays a car from its wheels' mounts, `repeats` times over, in every substep.
class WheelRayProbe : public PhysicsWorld::SubstepHook {
public:
    WheelRayProbe(PhysicsWorld& physics, std::vector<WheelCollider*> wheels, bool throughBroadphase)
        : physics_(physics), wheels_(std::move(wheels)), throughBroadphase_(throughBroadphase) {
        physics.addSubstepHook(*this);
    }
    ~WheelRayProbe() override { physics_.removeSubstepHook(*this); }

    void beforeSubstep(float) override {
        struct Ray {
            Vec3 origin, direction;
            RaycastOptions options;
        };
        std::vector<Ray> cast;
        for (const WheelCollider* wheel : wheels_) {
            const Transform& mount = wheel->object().transform();
            cast.push_back({mount.position(), -mount.up(), {}});
            cast.back().options.ignoreBody = rigidBodyAbove(wheel->object());
        }
        const auto start = std::chrono::steady_clock::now();
        for (int repeat = 0; repeat < kRepeats; ++repeat)
            for (const Ray& ray : cast) {
                const auto hit = throughBroadphase_ ? physics_.raycastThroughBroadphase(ray.origin, ray.direction, kLength, ray.options)
                                                    : physics_.raycast(ray.origin, ray.direction, kLength, ray.options);
                benchmark::DoNotOptimize(hit);
            }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rays += kRepeats * static_cast<long>(cast.size());
        for (const Ray& ray : cast)
            if (!same(physics_.raycast(ray.origin, ray.direction, kLength, ray.options),
                      physics_.raycastThroughBroadphase(ray.origin, ray.direction, kLength, ray.options)))
                ++mismatches;
    }

    static constexpr int kRepeats = 4;
    static constexpr float kLength = 0.8f;  // m, about a wheel's radius and suspension travel
    double seconds = 0;
    long rays = 0;
    int mismatches = 0;

private:
    PhysicsWorld& physics_;
    std::vector<WheelCollider*> wheels_;
    bool throughBroadphase_;
};

// range(0): 0 through the world's ray index, 1 through Bullet's broadphase. Only the casts are timed.
void BM_WheelRays(benchmark::State& state) {
    Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
    registerPhysicsComponents(engine.components());
    engine.addSystem(std::make_unique<PhysicsWorld>());
    Scene& scene = engine.scenes().openEmptyScene("bench");
    auto& physics = *engine.system<PhysicsWorld>();

    const ClosedSpline track = ovalTrack();
    addRoad(scene, track);
    SceneObject& grass = scene.createObject("Grass");  // just below the road, as on a race map
    grass.transform().setPosition({0, -0.05f, 0});
    grass.addComponent<PlaneCollider>();
    // 900 posts along both verges, as a race map's scenery.
    for (int i = 0; i < 900; ++i) {
        const float along = track.length() * static_cast<float>(i / 2) / 450;
        const Vec3 side = cross(track.tangent(along), Vec3::up()).normalized() * ((i % 2) ? 12.0f : -12.0f);
        SceneObject& post = scene.createObject("Post");
        post.transform().setPosition(track.point(along) + side + Vec3{0, 0.5f, 0});
        post.addComponent<BoxCollider>().size = {0.3f, 1, 0.3f};
    }

    const auto car = engine.content().loadTemplate("templates/cars/test_car.json");
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 6; ++i) {
        const float along = 10 + 6.0f * static_cast<float>(i);
        const Vec3 lane = Vec3{(i % 2) ? 2.5f : -2.5f, 0.05f, 0};
        SceneObject& copy = scene.instantiate(*car, track.point(along) + lane, Quat::lookRotation(track.tangent(along)));
        for (std::size_t w = 0; w < 4; ++w) {
            wheels.push_back(copy.findChild("wheelColliders")->child(w)->getComponent<WheelCollider>());
            wheels.back()->motorTorque = 100;
        }
    }
    for (int i = 0; i < 50; ++i) engine.runFrame(kStep);  // settled and rolling

    WheelRayProbe probe(physics, wheels, state.range(0) == 1);
    for (auto _ : state) {
        const double before = probe.seconds;
        engine.runFrame(kStep);
        state.SetIterationTime(probe.seconds - before);
    }
    if (probe.mismatches > 0) state.SkipWithError("the ray index disagreed with Bullet's broadphase");
    state.counters["raysPerSecond"] = benchmark::Counter(static_cast<double>(probe.rays) / probe.seconds);
}
BENCHMARK(BM_WheelRays)->ArgName("throughBroadphase")->Arg(0)->Arg(1)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redline
