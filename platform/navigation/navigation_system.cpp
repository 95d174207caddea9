/*
 * Builds a Detour mesh for a scene and walks its agents over it with a Detour crowd. frameStart
 * drives the work: it tries one build, lets agents join or leave as their objects become active or
 * inactive, steps the crowd, then writes positions and headings back to the objects. An agent's
 * slot_ is its index in the crowd: join sets it, and leave and drop put it back to -1. The move
 * request and the two path queries read the crowd through that slot, so they need an agent that
 * has joined.
 */
#include "platform/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/core/log.h"
#include "platform/navigation/detail/nav_mesh_builder.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/navigation_mesh.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

constexpr int kMaxAgents = 128;
constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPath = 256;         // corners measured along a path; the rest is a straight line
constexpr float kSmallestCrowdRadius = 0.5f;  // m: the crowd's neighbour grid is sized by its largest agent
constexpr Vec3 kJoinReach{1, 2, 1};           // m, half extents: how near the mesh an agent must stand to join it
constexpr Vec3 kDestinationReach{2, 4, 2};    // m, half extents of the first search for a destination
constexpr float kTurningSpeed = 0.05f;        // m/s: slower than this, an agent keeps its heading

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

// Detour allocates these objects with its own allocator, so they must go back through its own free
// functions rather than delete.
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Fields not set here stay zero from the value initialisation. The ranges grow with the agent: a
// radius of 0.4 m gives a collision range of 4.8 m and a path optimisation range of 12 m.
dtCrowdAgentParams paramsOf(const NavAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = agent.radius * 12;
    params.pathOptimizationRange = agent.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                         DT_CROWD_SEPARATION;
    return params;
}

// True while the crowd is still looking for a path. No target, a failed request and a valid path
// all count as settled.
bool isPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The shorter way round from `from` towards `to`, at most `step` degrees.
float turnTowards(float from, float to, float step) {
    // remainder brings the difference into -180 to 180: from 350 to 10 it is -340, which becomes
    // 20, so a step of 5 gives 355. The result is not wrapped, which does no harm as the next call
    // reduces the difference again. step must not be negative, or the clamp bounds would cross.
    const float difference = std::remainder(to - from, 360.0f);
    return from + std::clamp(difference, -step, step);
}

}  // namespace

// Everything that is Detour lives here; the crowd refers to the query and the mesh, so it goes first.
struct NavigationSystem::Native {
    // Members are destroyed in reverse order of declaration, so keep the mesh first and the crowd
    // last.
    NavMeshPointer mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    Vec3 boundsMin, boundsMax;  // m, world: the mesh's box

    bool nearest(Vec3 point, Vec3 reach, dtPolyRef& ref, float* onMesh) const {
        const float centre[3] = {point.x, point.y, point.z};
        const float extents[3] = {reach.x, reach.y, reach.z};
        ref = 0;
        // A search that finds no polygon in the box still reports success and leaves ref at 0, so
        // both are tested. onMesh is meaningful only when this returns true.
        return dtStatusSucceed(query->findNearestPoly(centre, extents, &filter, &ref, onMesh)) && ref != 0;
    }

    // The walkable point nearest a destination: close by first, else anywhere on the mesh (from a
    // point off it).
    bool nearestDestination(Vec3 point, dtPolyRef& ref, float* onMesh) const {
        if (nearest(point, kDestinationReach, ref, onMesh)) return true;
        // The point is pulled into the mesh's box, and the half extents are the full size of that
        // box plus the reach, so the search covers the whole mesh from wherever it starts. With a
        // mesh from x = 0 to 100, a destination at x = 250 becomes 100 and the search spans -2 to
        // 202.
        const Vec3 inside{std::clamp(point.x, boundsMin.x, boundsMax.x), std::clamp(point.y, boundsMin.y, boundsMax.y),
                          std::clamp(point.z, boundsMin.z, boundsMax.z)};
        return nearest(inside, boundsMax - boundsMin + kDestinationReach, ref, onMesh);
    }
};

// Native exists for the system's whole life, so native_ needs no null test; only its members come
// and go with a mesh.
NavigationSystem::NavigationSystem() : native_(std::make_unique<Native>()) {}

// Defined here because destroying native_ needs the full definition of Native, which the header
// only declares.
NavigationSystem::~NavigationSystem() = default;

NavigationSystem* NavigationSystem::of(const Component& component) {
    Engine* engine = component.engine();
    return engine ? engine->system<NavigationSystem>() : nullptr;
}

// build creates the crowd last and drop clears all three together, so the crowd stands for the
// mesh and the query too.
bool NavigationSystem::hasMesh() const { return native_->crowd != nullptr; }

void NavigationSystem::add(NavigationMesh& mesh) { meshes_.push_back(&mesh); }

void NavigationSystem::remove(NavigationMesh& mesh) {
    std::erase(meshes_, &mesh);
    // Only the component the build was tried from takes the mesh with it. Clearing attempted_ lets
    // the next frameStart build from another component.
    if (attempted_ != &mesh) return;
    attempted_ = nullptr;
    drop();
}

void NavigationSystem::add(NavAgent& agent) { agents_.push_back(&agent); }

// The list holds plain pointers, so an agent has to be removed before it is destroyed.
void NavigationSystem::remove(NavAgent& agent) {
    leave(agent);
    std::erase(agents_, &agent);
}

void NavigationSystem::frameStart(Scene& scene) {
    // attempted_ stays set after a failed build as well, so a scene that cannot be built is not
    // tried again, and its error logged again, every frame.
    if (!attempted_)
        for (NavigationMesh* mesh : meshes_)
            if (mesh->scene() == &scene) {
                build(scene, *mesh);
                break;
            }
    if (!hasMesh()) return;
    for (NavAgent* agent : agents_) {
        if (agent->scene() != &scene) continue;
        const bool wanted = !agent->object().isDestroyed() && agent->object().activeInHierarchy();
        // An agent too far from the mesh stays without a slot and is tried again on the next
        // frame.
        if (wanted && !agent->onMesh()) join(*agent);
        if (!wanted && agent->onMesh()) leave(*agent);
        if (agent->onMesh()) {
            // Copied every frame, so changes to the component's speed, radius and the like reach
            // the crowd while it walks.
            const dtCrowdAgentParams params = paramsOf(*agent);
            native_->crowd->updateAgentParameters(agent->slot_, &params);
        }
    }
    const float seconds = scene.time().frameDeltaTime();
    // Stepped after the joins and parameter changes, so they count in this frame, and before
    // place, which reads the new positions.
    native_->crowd->update(seconds, nullptr);
    for (NavAgent* agent : agents_)
        if (agent->onMesh()) place(*agent, seconds);
}

void NavigationSystem::build(Scene& scene, NavigationMesh& settings) {
    // Set before anything can fail, since it records the attempt and not the success.
    attempted_ = &settings;
    const NavGeometry geometry = collectNavGeometry(scene, settings);
    NavMeshBuild built = buildNavMesh(geometry, settings);
    if (!built.mesh) {
        Log::error("navigation mesh '" + settings.object().path() + "': " + built.problem + "; its agents stay still");
        return;
    }
    Native& native = *native_;
    native.mesh = std::move(built.mesh);
    native.query.reset(dtAllocNavMeshQuery());
    // The crowd takes its largest radius once, at init. Agents of 0.4 and 0.9 m with a mesh radius
    // of 0.4 m give 0.9; without the larger agent it would be the 0.5 floor.
    float maxRadius = std::max(settings.agentRadius, kSmallestCrowdRadius);
    for (const NavAgent* agent : agents_) maxRadius = std::max(maxRadius, agent->radius);
    native.crowd.reset(dtAllocCrowd());
    if (!native.query || dtStatusFailed(native.query->init(native.mesh.get(), kQueryNodes)) || !native.crowd ||
        !native.crowd->init(kMaxAgents, maxRadius, native.mesh.get())) {
        Log::error("navigation mesh '" + settings.object().path() + "': out of memory for path searches; its agents stay still");
        drop();
        return;
    }
    // as_const selects the public const overload of getTile. The bounds are those of tile 0, so
    // they describe the whole mesh as long as it is a single tile.
    const dtMeshHeader& header = *std::as_const(*native.mesh).getTile(0)->header;
    native.boundsMin = vec(header.bmin);
    native.boundsMax = vec(header.bmax);
}

// Slots are cleared along with the crowd, since an old index would point into nothing or into a
// later crowd. Crowd and query go before the mesh they refer to. attempted_ is left alone, so a
// build that ends here is not repeated.
void NavigationSystem::drop() {
    for (NavAgent* agent : agents_) agent->slot_ = -1;
    native_->crowd.reset();
    native_->query.reset();
    native_->mesh.reset();
}

void NavigationSystem::join(NavAgent& agent) {
    // baseOffset is the height of the object's origin above its feet; place adds it back. An
    // origin at y = 1 with an offset of 1 searches around y = 0.
    const Vec3 feet = agent.object().transform().position() - Vec3{0, agent.baseOffset, 0};
    dtPolyRef ref = 0;
    float onMesh[3];
    if (!native_->nearest(feet, kJoinReach, ref, onMesh)) return;
    const dtCrowdAgentParams params = paramsOf(agent);
    // The agent starts from the snapped point on the mesh, not from its own position. A negative
    // slot means the crowd is full.
    const int slot = native_->crowd->addAgent(onMesh, &params);
    if (slot < 0) {
        Log::warning("navigation agent '" + agent.object().path() + "' stays still: more than " + std::to_string(kMaxAgents) +
                     " agents walk this mesh");
        return;
    }
    agent.slot_ = slot;
    // Turning starts from the heading the object already has, so joining does not make it snap
    // round.
    agent.yaw_ = agent.object().transform().eulerAngles().y;
    // A destination given before the agent had a slot, or kept from an earlier stay on the mesh,
    // is requested now.
    if (agent.hasDestination_) requestMove(agent);
}

// Does nothing harmful for an agent without a slot. The destination is kept, so join can request
// it again.
void NavigationSystem::leave(NavAgent& agent) {
    if (agent.onMesh() && native_->crowd) native_->crowd->removeAgent(agent.slot_);
    agent.slot_ = -1;
}

void NavigationSystem::place(NavAgent& agent, float seconds) {
    const dtCrowdAgent& walker = *native_->crowd->getAgent(agent.slot_);
    const Vec3 velocity = vec(walker.vel);
    if (std::hypot(velocity.x, velocity.z) > kTurningSpeed) {
        // atan2 takes x first, so 0 degrees faces +z and 90 faces +x: a velocity of (1, 0, 0)
        // gives 90.
        const float heading = std::atan2(velocity.x, velocity.z) * 180 / std::numbers::pi_v<float>;
        // An angularSpeed of 120 over a frame of 1/60 s turns at most 2 degrees.
        agent.yaw_ = turnTowards(agent.yaw_, heading, agent.angularSpeed * seconds);
    }
    // Only yaw is kept; pitch and roll are set to 0 each frame.
    agent.object().transform().setPositionAndRotation(vec(walker.npos) + Vec3{0, agent.baseOffset, 0}, Quat::euler(0, agent.yaw_, 0));
}

void NavigationSystem::requestMove(NavAgent& agent) {
    dtPolyRef ref = 0;
    float target[3];
    if (native_->nearestDestination(agent.destination_, ref, target))
        native_->crowd->requestMoveTarget(agent.slot_, ref, target);
    else
        native_->crowd->resetMoveTarget(agent.slot_);
}

bool NavigationSystem::pathPending(const NavAgent& agent) const {
    return isPending(native_->crowd->getAgent(agent.slot_)->targetState);
}

float NavigationSystem::remainingDistance(const NavAgent& agent) const {
    const dtCrowdAgent& walker = *native_->crowd->getAgent(agent.slot_);
    const Vec3 position = vec(walker.npos);
    // Until a path is known, the straight line to the requested destination serves as the
    // estimate.
    if (isPending(walker.targetState)) return distance(position, agent.destination_);
    // Without a valid target there is nothing left to walk, so a failed request gives 0 as well.
    if (walker.targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
    // Along the whole corridor, not just the few corners the crowd steers by, to the path's end;
    // for a partial path that end is the reachable place nearest the destination.
    const dtPathCorridor& corridor = walker.corridor;
    float corners[kMaxStraightPath * 3];
    int count = 0;
    if (dtStatusFailed(native_->query->findStraightPath(walker.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                                        corners, nullptr, nullptr, &count, kMaxStraightPath)) ||
        count == 0)
        return distance(position, vec(corridor.getTarget()));
    float length = 0;
    Vec3 from = position;
    for (int i = 0; i < count; ++i) {
        const Vec3 corner = vec(corners + 3 * i);
        length += distance(from, corner);
        from = corner;
    }
    // The last term is 0 when the corners reach the target, and otherwise adds the rest as a
    // straight line. Corners (0,0,0), (3,0,0) and (3,0,4) from a start at the first give 0 + 3 + 4
    // = 7.
    return length + distance(from, vec(corridor.getTarget()));
}

}  // namespace redline
