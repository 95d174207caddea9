#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bounds_grid.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/triangle_ray_grid.h"
#include "platform/physics/triangle_tree.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform bt(Vec3 position, Quat rotation) { return btTransform(bt(rotation), bt(position)); }
// The body's velocity at a world point, as the solver has it now.
Vec3 velocityAt(const btRigidBody& body, Vec3 worldPoint) {
    return vec(body.getVelocityInLocalPoint(bt(worldPoint) - body.getCenterOfMassPosition()));
}

constexpr float kTriggerContactSlop = 1e-3f;  // m: a trigger contact this close counts as touching
constexpr float kDefaultGravity = -9.81f;     // m/s²

bool samePlacement(Vec3 p, Quat q, Vec3 p2, Quat q2) { return p == p2 && q == q2; }

// What a ray cast may hit by the kind of collider it would hit; the body it would hit is asked apart.
bool rayMayHitKind(const Collider& hit, const RaycastOptions& options) {
    if (hit.isTrigger && !options.hitTriggers) return false;
    return hit.layer >= 0 && hit.layer < layers::kCount && (options.layerMask & (1u << hit.layer));
}

// A plane object's sides in the world, when its shape is unscaled (else rays always test it).
struct PlaneSides {
    btVector3 normal;
    btScalar offset = 0;
};

std::optional<PlaneSides> sidesOfPlane(const btCollisionObject& object) {
    const auto& plane = static_cast<const btStaticPlaneShape&>(*object.getCollisionShape());
    if (plane.getLocalScaling() != btVector3(1, 1, 1)) return std::nullopt;
    const btTransform& placed = object.getWorldTransform();
    const btVector3 normal = placed.getBasis() * plane.getPlaneNormal();
    return PlaneSides{normal, plane.getPlaneConstant() + normal.dot(placed.getOrigin())};
}

// Whether the stretch of a ray from `from` to `end` keeps clear of a plane, on one side of it with
// room for rounding: then Bullet's test of the plane, which reports only where a ray crosses it,
// has nothing to report nearer than `end`.
bool clearOfPlane(const PlaneSides& plane, const btVector3& from, const btVector3& end) {
    const btScalar start = plane.normal.dot(from) - plane.offset;
    const btScalar stop = plane.normal.dot(end) - plane.offset;
    const btScalar room = btScalar(1e-3) + btScalar(1e-5) * (from.length() + end.length() + std::fabs(plane.offset));
    return (start > room && stop > room) || (start < -room && stop < -room);
}

// Whether Bullet's broadphase ray test reaches an object: the same box test of the object's leaf in
// the broadphase tree, on the ray as btCollisionWorld::rayTest prepares it.
class BroadphaseRay {
public:
    BroadphaseRay(const btVector3& from, const btVector3& to) : from_(from), low_(from), high_(from) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            inverseDirection_[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
            signs_[i] = inverseDirection_[i] < btScalar(0);
        }
        lambdaMax_ = direction.dot(to - from);
        // The slab test rounds to a few parts in a million of the ray's length; a box farther than
        // this from the ray's own bounds cannot pass it, whatever the rounding.
        const btScalar slack = btScalar(1e-3) + btScalar(1e-5) * std::fabs(lambdaMax_);
        low_.setMin(to);
        high_.setMax(to);
        low_ -= btVector3(slack, slack, slack);
        high_ += btVector3(slack, slack, slack);
    }

    bool reaches(const btCollisionObject& object) const {
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return false;
        const btVector3& min = proxy->leaf->volume.Mins();
        const btVector3& max = proxy->leaf->volume.Maxs();
        // Most boxes (the other cars) are far off: two compares per axis settle them.
        if (min.x() > high_.x() || min.y() > high_.y() || min.z() > high_.z() || max.x() < low_.x() || max.y() < low_.y() ||
            max.z() < low_.z())
            return false;
        return slabsMeet(min, max);
    }

private:
    // Out of line, so that the compares above stay inline for the many boxes they settle.
    [[gnu::noinline]] bool slabsMeet(const btVector3& min, const btVector3& max) const {
        const btVector3 noExtent(0, 0, 0);
        const btVector3 bounds[2] = {min - noExtent, max - noExtent};
        btScalar tmin = 1.f;
        return btRayAabb2(from_, inverseDirection_, signs_, bounds, tmin, 0.f, lambdaMax_);
    }

    btVector3 from_;
    btVector3 inverseDirection_;
    unsigned int signs_[3] = {};
    btScalar lambdaMax_ = 0;
    btVector3 low_, high_;  // the ray's bounds, widened by more than the slab test's rounding
};

// Bullet pairs nothing that is static or kinematic on both sides; a trigger volume must still hear
// of a frozen (kinematic) car, and a trigger riding on a body of static scenery.
//
// The endless ground plane is paired with every body, and Bullet tests each of the body's shapes
// against it in every substep. A body whose bounds stay clear of the plane by more than the contact
// distance cannot touch it, and while their contacts are empty that test has nothing to add or drop.
class TriggerAwareDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerAwareDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
        setNearCallback(&TriggerAwareDispatcher::testPair);
    }

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        if (!trigger) return btCollisionDispatcher::needsCollision(a, b);
        if (a->isStaticObject() && b->isStaticObject()) return false;  // scenery meeting scenery never changes
        return a->isActive() || b->isActive() || a->isKinematicObject() || b->isKinematicObject();
    }

private:
    static constexpr btScalar kPlaneClearance = 1e-3f;  // m kept beyond the contact distance, for rounding

    static void testPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        if (!static_cast<TriggerAwareDispatcher&>(dispatcher).clearOfGroundPlane(pair)) defaultNearCallback(pair, dispatcher, info);
    }

    bool clearOfGroundPlane(const btBroadphasePair& pair) {
        // The first test of a pair sets up its contacts, as it always has.
        if (!pair.m_algorithm) return false;
        const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const bool planeFirst = first->getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE;
        const auto* plane = planeFirst ? first : static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (plane->getCollisionShape()->getShapeType() != STATIC_PLANE_PROXYTYPE) return false;
        const auto& shape = static_cast<const btStaticPlaneShape&>(*plane->getCollisionShape());
        if (shape.getLocalScaling() != btVector3(1, 1, 1)) return false;

        contacts_.resize(0);
        pair.m_algorithm->getAllContactManifolds(contacts_);
        btScalar reach = 0;
        for (int i = 0; i < contacts_.size(); ++i) {
            if (contacts_[i]->getNumContacts() > 0) return false;
            reach = std::max(reach, contacts_[i]->getContactBreakingThreshold());
        }
        // The body's bounds in the broadphase hold all of its shapes, margins included.
        const btBroadphaseProxy& body = planeFirst ? *pair.m_pProxy1 : *pair.m_pProxy0;
        const btTransform& placed = plane->getWorldTransform();
        const btVector3 normal = placed.getBasis() * shape.getPlaneNormal();
        const btVector3 centre = (body.m_aabbMin + body.m_aabbMax) * btScalar(0.5);
        const btVector3 half = (body.m_aabbMax - body.m_aabbMin) * btScalar(0.5);
        const btScalar lowest = normal.dot(centre) - half.dot(normal.absolute()) - shape.getPlaneConstant() - normal.dot(placed.getOrigin());
        return lowest > reach + kPlaneClearance;
    }

    btManifoldArray contacts_;
};

// Bullet recomputes the bounds of every object in every substep. A static object's stay what they
// were until it is moved (or its shape changes), which bumps its update revision; until then it is
// left alone, so the broadphase settles it among its fixed objects instead of walking it again in
// every substep. A moved one has its bounds recomputed, which brings it back among the moving ones
// and pairs it anew.
class SceneryAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            if (object->isStaticObject()) {
                // User index 3 is ours: the revision the bounds in the broadphase were computed at.
                if (object->getUserIndex3() == object->getUpdateRevisionInternal()) continue;
                object->setUserIndex3(object->getUpdateRevisionInternal());
            }
            updateSingleAabb(object);
        }
    }
};

}  // namespace

// Everything that is Bullet lives here.
struct PhysicsWorld::Native {
    struct BodyEntry {
        RigidBody* component = nullptr;
        std::unique_ptr<btCompoundShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> children;
        std::vector<Collider*> childColliders;  // by compound child index
        std::unique_ptr<btRigidBody> body;
        bool dirty = true;
        bool inWorld = false;
        bool keepAwake = false;
        bool kinematic = false;
        float mass = 0;
        Vec3 centerOfMass;
        Vec3 lastPosition;  // the object's placement as last synced
        Quat lastRotation;
    };
    // A static collider, or any trigger volume (triggers move with their object).
    struct ColliderEntry {
        int id = -1;
        Collider* component = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
        std::vector<int> meshIndices;
        std::vector<btScalar> meshPositions;
        std::unique_ptr<TriangleTree> meshTree;  // the mesh shape's, which does not own it
        std::unique_ptr<TriangleRayGrid> rayGrid;  // of a mesh's triangles, for short rays
        std::shared_ptr<const TriangleMesh> meshBuiltFrom;  // what the mesh shape and grid were built of
        Vec3 meshBuiltAt;                                   // and at which scale
        std::unique_ptr<btCollisionObject> object;
        bool dirty = true;
        bool inWorld = false;
        Vec3 lastPosition;
        Quat lastRotation;
        // What the collider was when last built: part of a body's shape, or an object of its own.
        RigidBody* body = nullptr;
        bool trigger = false;
        // Scenery watches its object's placement, so the sync looks at it only after a move.
        bool watching = false;
    };

    // Solid colliders under a body make its shape; triggers and scenery are objects of their own.
    static bool partOfBody(const Collider& collider, const RigidBody* body) {
        return body && !collider.isTrigger && collider.shape() != ColliderShape::Mesh && collider.shape() != ColliderShape::Plane;
    }

    // Bullet's default pools hold 4096 contact manifolds and pair algorithms (about 4 MB, all
    // touched at start); a race peaks at 14 manifolds, and past the pool Bullet allocates as it goes.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    btDefaultCollisionConfiguration configuration{poolSizes()};
    TriggerAwareDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SceneryAwareWorld world{&dispatcher, &broadphase, &solver, &configuration};

    int nextId = 0;
    std::map<int, BodyEntry> bodies;        // ordered: steps are deterministic
    std::map<int, ColliderEntry> colliders;
    std::vector<ColliderEntry*> colliderOrder;  // every entry, in id order: a sync's order
    std::vector<SubstepHook*> hooks;
    std::set<std::pair<int, const Collider*>> overlaps;  // (trigger entry, other collider) of the last step

    // What ray casts test, kept from Bullet's objects as they are: rebuilt when one is added, removed
    // or a static one moved, never from the scene directly (Bullet only sees a move at the next sync).
    struct RayIndex {
        bool stale = true;
        std::vector<const BodyEntry*> bodies;
        std::vector<const ColliderEntry*> moving;   // triggers riding on bodies
        struct Scenery {
            const ColliderEntry* entry = nullptr;
            bool plane = false;               // a ground plane, tested last
            std::optional<PlaneSides> sides;  // a plane's, as placed now
        };
        std::vector<Scenery> scenery;  // the grid's items
        BoundsGrid grid;
    } rays;
    bool stepping = false;  // inside physicsStep, between its sync from the scene and its sync back
    std::uint64_t bodyChanges = 1;  // bumped when a rigid body joins or leaves, so colliders look again for theirs
    // What the last sync saw: the count of body changes, and the placement version of the scene's
    // watched objects, which only moves when some scenery (or another watched object) moved.
    std::uint64_t syncedBodies = 0;
    std::optional<std::uint64_t> syncedScenery;  // none: every collider is to be looked at
    std::uint64_t syncedStructure = 0;  // the scene's: while it holds, no collider has a new body above it
    std::vector<ColliderEntry*> looked;  // of the sync under way

    // Colliders riding on a body move with it every step; scenery is looked at only when it may
    // have moved or changed: a body came or went, a watched placement moved, or it was changed.
    bool needsLook(const ColliderEntry& entry, bool allScenery) const {
        return entry.dirty || entry.trigger != entry.component->isTrigger || entry.body || allScenery;
    }

    void watch(ColliderEntry& entry) {
        const bool wanted = entry.object && !entry.body;
        if (wanted == entry.watching) return;
        Transform& placement = entry.component->object().transform();
        if (wanted)
            placement.watchPlacement();
        else
            placement.unwatchPlacement();
        entry.watching = wanted;
    }

    void unwatch(ColliderEntry& entry) {
        if (entry.watching) entry.component->object().transform().unwatchPlacement();
        entry.watching = false;
    }

    // Collision objects point back at their entries through user index (id) and pointer (kind).
    static constexpr int kBodyKind = 1;
    static constexpr int kColliderKind = 2;


    std::unique_ptr<btCollisionShape> makeShape(const Collider& collider, ColliderEntry* meshHolder) {
        const Vec3 scale = collider.object().transform().lossyScale();
        std::unique_ptr<btCollisionShape> shape;
        switch (collider.shape()) {
        case ColliderShape::Box: {
            const Vec3 half = scaleOf(static_cast<const BoxCollider&>(collider).size, scale) * 0.5f;
            shape = std::make_unique<btBoxShape>(bt(half));
            break;
        }
        case ColliderShape::Sphere:
            shape = std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(collider).radius *
                                                    std::max({scale.x, scale.y, scale.z}));
            break;
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const float radius = capsule.radius * std::max(scale.x, scale.z);
            const float cylinder = std::max(0.0f, capsule.height * scale.y - 2 * radius);
            shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case ColliderShape::Plane:
            shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            break;
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider).mesh();
            if (!meshHolder || !mesh || mesh->indices.size() < 3) return nullptr;
            meshHolder->meshPositions.clear();
            for (Vec3 p : mesh->positions) {
                const Vec3 s = scaleOf(p, scale);
                meshHolder->meshPositions.insert(meshHolder->meshPositions.end(), {s.x, s.y, s.z});
            }
            meshHolder->meshIndices.assign(mesh->indices.begin(), mesh->indices.end() - static_cast<std::ptrdiff_t>(mesh->indices.size() % 3));
            for (int& index : meshHolder->meshIndices)
                if (index < 0 || static_cast<std::size_t>(index) >= mesh->positions.size()) index = 0;
            meshHolder->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(meshHolder->meshIndices.size() / 3), meshHolder->meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(mesh->positions.size()), meshHolder->meshPositions.data(), 3 * static_cast<int>(sizeof(btScalar)));
            // Left to itself Bullet finds the mesh's bounds with six searches over every triangle; the
            // corners the triangles use give the very same bounds in one pass.
            btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 high = -low;
            for (const int index : meshHolder->meshIndices) {
                const btScalar* corner = &meshHolder->meshPositions[3 * static_cast<std::size_t>(index)];
                low.setMin(btVector3(corner[0], corner[1], corner[2]));
                high.setMax(btVector3(corner[0], corner[1], corner[2]));
            }
            meshHolder->meshArrays->setPremadeAabb(low, high);
            auto triangles = std::make_unique<btBvhTriangleMeshShape>(meshHolder->meshArrays.get(), true, /*buildBvh=*/false);
            meshHolder->meshTree = std::make_unique<TriangleTree>();
            meshHolder->meshTree->buildQuantized(*meshHolder->meshArrays, low, high);
            triangles->setOptimizedBvh(meshHolder->meshTree.get());
            shape = std::move(triangles);
            break;
        }
        }
        return shape;
    }

    static Vec3 scaleOf(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    // Non-trigger colliders on the body's object and below it, down to the next body.
    static void collectShapes(SceneObject& node, RigidBody& owner, std::vector<Collider*>& found) {
        for (auto* collider : node.getComponents<Collider>())
            if (partOfBody(*collider, collider->attachedRigidBody()) && collider->attachedRigidBody() == &owner &&
                collider->object().activeInHierarchy())
                found.push_back(collider);
        for (std::size_t i = 0; i < node.childCount(); ++i) {
            SceneObject& child = *node.child(i);
            if (!child.getComponent<RigidBody>()) collectShapes(child, owner, found);
        }
    }

    void removeFromWorld(BodyEntry& entry) {
        if (entry.inWorld) world.removeRigidBody(entry.body.get());
        entry.inWorld = false;
        rays.stale = true;
    }

    void removeFromWorld(ColliderEntry& entry) {
        if (entry.inWorld) world.removeCollisionObject(entry.object.get());
        entry.inWorld = false;
        rays.stale = true;
    }

    void refreshRayIndex() {
        if (!rays.stale) return;
        rays.stale = false;
        rays.bodies.clear();
        rays.moving.clear();
        rays.scenery.clear();
        for (const auto& [id, entry] : bodies)
            if (entry.inWorld) rays.bodies.push_back(&entry);
        std::vector<BoundsGrid::Box> boxes;
        for (const auto& [id, entry] : colliders) {
            if (!entry.inWorld) continue;
            if (!entry.object->isStaticObject()) {
                rays.moving.push_back(&entry);
                continue;
            }
            // The broadphase leaf is what Bullet's own ray test culls by; a little more does no harm.
            const auto* proxy = static_cast<const btDbvtProxy*>(entry.object->getBroadphaseHandle());
            if (!proxy || !proxy->leaf) continue;
            const btVector3 slack(0.05f, 0.05f, 0.05f);
            boxes.push_back({proxy->leaf->volume.Mins() - slack, proxy->leaf->volume.Maxs() + slack});
            const bool plane = entry.component->shape() == ColliderShape::Plane;
            rays.scenery.push_back({&entry, plane, plane ? sidesOfPlane(*entry.object) : std::nullopt});
        }
        rays.grid.build(boxes);
    }

    void build(int id, BodyEntry& entry) {
        RigidBody& component = *entry.component;
        const Vec3 keptVelocity = entry.body && !entry.kinematic && !component.isKinematic() ? vec(entry.body->getLinearVelocity()) : Vec3{};
        const Vec3 keptSpin = entry.body && !entry.kinematic && !component.isKinematic() ? vec(entry.body->getAngularVelocity()) : Vec3{};
        removeFromWorld(entry);
        entry.body.reset();
        entry.children.clear();
        entry.childColliders.clear();
        entry.shape = std::make_unique<btCompoundShape>();
        if (!component.object().activeInHierarchy() || component.object().isDestroyed()) {
            entry.dirty = false;
            return;
        }

        // Child shapes sit in the body's frame, shifted so the centre of mass is the body's origin.
        const Transform& frame = component.object().transform();
        const Quat bodyRotation = frame.rotation();
        const Vec3 bodyPosition = frame.position();
        const Vec3 com = scaleOf(component.centerOfMass(), frame.lossyScale());
        std::vector<Collider*> found;
        collectShapes(component.object(), component, found);
        for (Collider* collider : found) {
            auto shape = makeShape(*collider, nullptr);
            if (!shape) continue;
            shape->setMargin(std::min(shape->getMargin(), 0.02f));
            const Transform& placement = collider->object().transform();
            const Vec3 centerWorld = placement.transformPoint(collider->center);
            const Vec3 local = bodyRotation.inverse() * (centerWorld - bodyPosition) - com;
            const Quat localRotation = bodyRotation.inverse() * placement.rotation();
            entry.shape->addChildShape(bt(local, localRotation), shape.get());
            entry.children.push_back(std::move(shape));
            entry.childColliders.push_back(collider);
        }

        entry.kinematic = component.isKinematic();
        entry.mass = std::max(component.mass, 1e-3f);
        entry.centerOfMass = component.centerOfMass();
        btVector3 inertia(0, 0, 0);
        const float mass = entry.kinematic ? 0.0f : entry.mass;
        if (mass > 0 && entry.shape->getNumChildShapes() > 0) entry.shape->calculateLocalInertia(mass, inertia);
        if (mass > 0 && entry.shape->getNumChildShapes() == 0) inertia = btVector3(1, 1, 1) * mass * 0.4f;  // a shapeless point
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
        info.m_startWorldTransform = bt(bodyPosition + bodyRotation * com, bodyRotation);
        info.m_friction = found.empty() ? 0.6f : found.front()->friction;
        entry.body = std::make_unique<btRigidBody>(info);
        entry.body->setUserIndex(id);
        entry.body->setUserIndex2(kBodyKind);
        entry.body->setDamping(0, 0);  // drag is applied per substep, see substep()
        if (entry.kinematic) {
            // A zero mass makes Bullet call the body static; it is kinematic, and meets triggers as such.
            entry.body->setCollisionFlags((entry.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                          ~btCollisionObject::CF_STATIC_OBJECT);
            entry.body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            entry.body->setLinearVelocity(bt(keptVelocity));
            entry.body->setAngularVelocity(bt(keptSpin));
            if (entry.keepAwake) entry.body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (!component.useGravity) entry.body->setFlags(entry.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world.addRigidBody(entry.body.get());
        if (!component.useGravity) entry.body->setGravity(btVector3(0, 0, 0));
        entry.inWorld = true;
        rays.stale = true;
        entry.lastPosition = bodyPosition;
        entry.lastRotation = bodyRotation;
        entry.dirty = false;
    }

    // A mesh's tree and ray grid take long to build (a road's, tens of ms), so they are built as
    // soon as the mesh is set, when the scene is loaded, and kept while the mesh and its scale are.
    bool meshReady(const ColliderEntry& entry) const {
        const auto* mesh = entry.component->shape() == ColliderShape::Mesh ? static_cast<const MeshCollider*>(entry.component) : nullptr;
        return mesh && entry.shape && entry.meshBuiltFrom == mesh->mesh() &&
               entry.meshBuiltAt == entry.component->object().transform().lossyScale();
    }

    void prepareMesh(ColliderEntry& entry) {
        const Collider& component = *entry.component;
        if (component.shape() != ColliderShape::Mesh || !component.object().activeInHierarchy() || component.object().isDestroyed() ||
            meshReady(entry))
            return;
        entry.object.reset();  // out of the world already: it would point at the shape replaced here
        entry.rayGrid.reset();
        entry.shape = makeShape(component, &entry);
        entry.meshBuiltFrom = static_cast<const MeshCollider&>(component).mesh();
        entry.meshBuiltAt = component.object().transform().lossyScale();
        if (entry.shape) entry.rayGrid = std::make_unique<TriangleRayGrid>(static_cast<btBvhTriangleMeshShape&>(*entry.shape));
    }

    void build(int id, ColliderEntry& entry) {
        removeFromWorld(entry);
        entry.object.reset();
        if (!meshReady(entry)) {
            entry.rayGrid.reset();
            entry.shape.reset();
        }
        Collider& component = *entry.component;
        entry.dirty = false;
        // A collider that joins or leaves a body's shape has that body rebuilt.
        for (RigidBody* owner : {entry.body, component.attachedRigidBody()})
            if (owner)
                if (auto* body = entryOf(*owner)) body->dirty = true;
        entry.body = component.attachedRigidBody();
        entry.trigger = component.isTrigger;
        if (partOfBody(component, entry.body)) return;
        if (!component.object().activeInHierarchy() || component.object().isDestroyed()) return;
        if (component.shape() == ColliderShape::Mesh)
            prepareMesh(entry);
        else
            entry.shape = makeShape(component, &entry);
        if (!entry.shape) return;
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setCollisionShape(entry.shape.get());
        entry.object->setUserIndex(id);
        entry.object->setUserIndex2(kColliderKind);
        entry.object->setFriction(component.friction);
        // A trigger riding on a body moves with it; every other collider here is scenery.
        const bool rides = component.isTrigger && component.attachedRigidBody();
        int flags = rides ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (component.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        entry.object->setCollisionFlags(flags);
        if (rides) entry.object->setActivationState(DISABLE_DEACTIVATION);
        place(entry);
        world.addCollisionObject(entry.object.get(), component.isTrigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
                                 component.isTrigger ? btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger
                                                     : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        entry.object->setUserIndex3(entry.object->getUpdateRevisionInternal() - 1);  // bounds still to be computed
        entry.inWorld = true;
        rays.stale = true;
    }

    void place(ColliderEntry& entry) {
        const Transform& placement = entry.component->object().transform();
        entry.lastPosition = placement.position();
        entry.lastRotation = placement.rotation();
        const bool atOrigin = entry.component->shape() == ColliderShape::Mesh || entry.component->shape() == ColliderShape::Plane;
        const Vec3 center = atOrigin ? entry.lastPosition
                                                                              : placement.transformPoint(entry.component->center);
        entry.object->setWorldTransform(bt(center, entry.lastRotation));
        if (entry.object->isStaticObject()) rays.stale = true;
    }

    // Objects moved by game code since the last step carry their bodies and colliders along.
    void syncFromObjects() {
        const Scene* scene = colliderOrder.empty() ? nullptr : colliderOrder.front()->component->scene();
        const std::optional<std::uint64_t> scenery = scene ? std::optional(scene->watchedPlacementVersion()) : std::nullopt;
        const bool allScenery = syncedBodies != bodyChanges || !scenery || scenery != syncedScenery;
        const bool reparented = allScenery || scene->structureVersion() != syncedStructure;
        looked.clear();
        for (ColliderEntry* entry : colliderOrder) {
            if (!needsLook(*entry, allScenery)) continue;
            looked.push_back(entry);
            if (entry->dirty || entry->trigger != entry->component->isTrigger ||
                (reparented && entry->body != entry->component->attachedRigidBody()))
                build(entry->id, *entry);
        }
        for (auto& [id, entry] : bodies)
            if (entry.dirty || (entry.body && (entry.kinematic != entry.component->isKinematic() ||
                                              entry.mass != std::max(entry.component->mass, 1e-3f) ||
                                              !(entry.centerOfMass == entry.component->centerOfMass()))))
                build(id, entry);

        for (auto& [id, entry] : bodies) {
            if (!entry.body) continue;
            const Transform& frame = entry.component->object().transform();
            const Vec3 position = frame.position();
            const Quat rotation = frame.rotation();
            if (!entry.kinematic && samePlacement(position, rotation, entry.lastPosition, entry.lastRotation)) continue;
            const Vec3 com = scaleOf(entry.component->centerOfMass(), frame.lossyScale());
            const btTransform placed = bt(position + rotation * com, rotation);
            entry.body->setWorldTransform(placed);
            entry.body->setInterpolationWorldTransform(placed);
            if (!entry.kinematic) entry.body->activate(true);
            entry.lastPosition = position;
            entry.lastRotation = rotation;
        }
        for (ColliderEntry* entry : looked) {
            if (entry->object) {
                const Transform& placement = entry->component->object().transform();
                if (!samePlacement(placement.position(), placement.rotation(), entry->lastPosition, entry->lastRotation)) {
                    place(*entry);
                    world.updateSingleAabb(entry->object.get());
                }
            }
            watch(*entry);
        }
        // The sync moves nothing in the scene, so what it saw at its start still holds.
        syncedBodies = bodyChanges;
        syncedScenery = scenery;
        if (scene) syncedStructure = scene->structureVersion();
    }

    void syncToObjects() {
        for (auto& [id, entry] : bodies) {
            if (!entry.body || entry.kinematic) continue;
            const btTransform& placed = entry.body->getWorldTransform();
            Transform& frame = entry.component->object().transform();
            const Quat rotation = quat(placed.getRotation()).normalized();
            const Vec3 com = scaleOf(entry.component->centerOfMass(), frame.lossyScale());
            frame.setPositionAndRotation(vec(placed.getOrigin()) - rotation * com, rotation);
            entry.lastPosition = frame.position();
            entry.lastRotation = frame.rotation();
        }
    }

    Collider* colliderOf(const btCollisionObject* object, int childIndex) const {
        if (!object) return nullptr;
        const int id = object->getUserIndex();
        if (object->getUserIndex2() == kColliderKind) {
            const auto found = colliders.find(id);
            return found == colliders.end() ? nullptr : found->second.component;
        }
        const auto found = bodies.find(id);
        if (found == bodies.end()) return nullptr;
        const auto& children = found->second.childColliders;
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size()) return children[static_cast<std::size_t>(childIndex)];
        return children.empty() ? nullptr : children.front();
    }

    const BodyEntry* entryOf(const RigidBody& body) const {
        const auto found = bodies.find(const_cast<RigidBody&>(body).link().id);
        return found == bodies.end() || found->second.component != &body ? nullptr : &found->second;
    }
    BodyEntry* entryOf(RigidBody& body) { return const_cast<BodyEntry*>(std::as_const(*this).entryOf(body)); }

    // The four wheels of a car ask about its body a dozen times each in a substep, in which the body
    // can neither move nor be rebuilt: within the hooks of one substep it is looked up, and placed,
    // once. `pass` tells the substeps apart; a body joining or leaving the world bumps bodyChanges.
    struct HookBody {
        const RigidBody* component = nullptr;
        BodyEntry* entry = nullptr;
        std::uint64_t pass = 0;
        std::uint64_t changes = 0;
        std::optional<PhysicsWorld::BodyPlacement> placement;
    };
    bool inHooks = false;
    std::uint64_t hookPass = 0;
    HookBody hookBody;

    HookBody* inHookPass(const RigidBody& body) {
        if (!inHooks) return nullptr;
        if (hookBody.component != &body || hookBody.pass != hookPass || hookBody.changes != bodyChanges)
            hookBody = {&body, entryOf(const_cast<RigidBody&>(body)), hookPass, bodyChanges, std::nullopt};
        return &hookBody;
    }
    BodyEntry* entryNow(const RigidBody& body) {
        const HookBody* known = inHookPass(body);
        return known ? known->entry : entryOf(const_cast<RigidBody&>(body));
    }
};

PhysicsWorld::PhysicsWorld() : native_(std::make_unique<Native>()) {
    native_->world.setGravity(btVector3(0, kDefaultGravity, 0));
    // Forces, drag and wheels act between substeps, in Bullet's own pre-tick callback.
    native_->world.setInternalTickCallback(
        [](btDynamicsWorld* world, btScalar seconds) {
            static_cast<PhysicsWorld*>(world->getWorldUserInfo())->substep(seconds);
        },
        this, /*isPreTick=*/true);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, entry] : native_->bodies) {
        native_->removeFromWorld(entry);
        entry.component->link() = NativeLink();
    }
    for (auto& [id, entry] : native_->colliders) {
        native_->removeFromWorld(entry);
        native_->unwatch(entry);
        entry.component->link() = NativeLink();
    }
}

PhysicsWorld* PhysicsWorld::of(const Component& component) {
    Engine* engine = component.engine();
    return engine ? engine->system<PhysicsWorld>() : nullptr;
}

Vec3 PhysicsWorld::gravity() const { return vec(native_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 acceleration) { native_->world.setGravity(bt(acceleration)); }

void PhysicsWorld::add(RigidBody& body) {
    const int id = native_->nextId++;
    body.link().world = this;
    body.link().id = id;
    native_->bodies[id].component = &body;
    ++native_->bodyChanges;
}

void PhysicsWorld::remove(RigidBody& body) {
    auto* entry = native_->entryOf(body);
    if (!entry) return;
    native_->removeFromWorld(*entry);
    native_->bodies.erase(body.link().id);
    ++native_->bodyChanges;
    body.link() = NativeLink();
    for (auto& [id, collider] : native_->colliders)
        if (collider.body == &body) {
            collider.body = nullptr;
            collider.dirty = true;
        }
}

void PhysicsWorld::add(Collider& collider) {
    const int id = native_->nextId++;
    collider.link().world = this;
    collider.link().id = id;
    Native::ColliderEntry& entry = native_->colliders[id];
    entry.id = id;
    entry.component = &collider;
    native_->colliderOrder.push_back(&entry);  // ids only grow, so the order stays sorted
}

void PhysicsWorld::remove(Collider& collider) {
    const auto found = native_->colliders.find(collider.link().id);
    if (found != native_->colliders.end() && found->second.component == &collider) {
        if (RigidBody* owner = found->second.body)
            if (auto* body = native_->entryOf(*owner)) body->dirty = true;
        native_->removeFromWorld(found->second);
        native_->unwatch(found->second);
        std::erase_if(native_->overlaps, [id = found->first](const auto& pair) { return pair.first == id; });
        std::erase(native_->colliderOrder, &found->second);
        native_->colliders.erase(found);
    }
    std::erase_if(native_->overlaps, [&collider](const auto& pair) { return pair.second == &collider; });
    collider.link() = NativeLink();
}

void PhysicsWorld::changed(RigidBody& body) {
    if (auto* entry = native_->entryOf(body)) entry->dirty = true;
}

void PhysicsWorld::changed(Collider& collider) {
    const auto found = native_->colliders.find(collider.link().id);
    if (found == native_->colliders.end()) return;
    found->second.dirty = true;
    // A collider in the world keeps its old shape until the next sync, as queries expect.
    if (!found->second.inWorld) native_->prepareMesh(found->second);
}

void PhysicsWorld::keepAwake(RigidBody& body) {
    if (auto* entry = native_->entryOf(body)) {
        entry->keepAwake = true;
        if (entry->body && !entry->kinematic) entry->body->setActivationState(DISABLE_DEACTIVATION);
    }
}

Vec3 PhysicsWorld::velocity(const RigidBody& body) const {
    const auto* entry = native_->entryOf(body);
    return entry && entry->body ? vec(entry->body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(RigidBody& body, Vec3 velocity) {
    auto* entry = native_->entryOf(body);
    if (!entry || !entry->body || entry->kinematic) return;
    entry->body->setLinearVelocity(bt(velocity));
    entry->body->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(const RigidBody& body) const {
    const auto* entry = native_->entryOf(body);
    return entry && entry->body ? vec(entry->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(RigidBody& body, Vec3 velocity) {
    auto* entry = native_->entryOf(body);
    if (!entry || !entry->body || entry->kinematic) return;
    entry->body->setAngularVelocity(bt(velocity));
    entry->body->activate(true);
}

bool PhysicsWorld::isSleeping(const RigidBody& body) const {
    const auto* entry = native_->entryOf(body);
    return entry && entry->body && entry->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeUp(RigidBody& body) {
    auto* entry = native_->entryOf(body);
    if (entry && entry->body) entry->body->activate(true);
}

Vec3 PhysicsWorld::pointVelocity(const RigidBody& body, Vec3 worldPoint) const {
    const auto* entry = native_->entryNow(body);
    if (!entry || !entry->body) return {};
    return velocityAt(*entry->body, worldPoint);
}

PhysicsWorld::PointResponse PhysicsWorld::pointResponse(const RigidBody& body, Vec3 worldPoint, Vec3 first, Vec3 second) const {
    const auto* entry = native_->entryNow(body);
    if (!entry || !entry->body) return {};
    const btRigidBody& solid = *entry->body;
    PointResponse response{velocityAt(solid, worldPoint)};
    if (entry->kinematic) return response;
    response.inverseMassAlongFirst = solid.computeImpulseDenominator(bt(worldPoint), bt(first));
    response.inverseMassAlongSecond = solid.computeImpulseDenominator(bt(worldPoint), bt(second));
    return response;
}

void PhysicsWorld::applyImpulse(RigidBody& body, Vec3 impulse, Vec3 worldPoint) {
    auto* entry = native_->entryNow(body);
    if (!entry || !entry->body || entry->kinematic) return;
    entry->body->applyImpulse(bt(impulse), bt(worldPoint) - entry->body->getCenterOfMassPosition());
}

PhysicsWorld::BodyPlacement PhysicsWorld::bodyPlacement(const RigidBody& body) const {
    Native::HookBody* known = native_->inHookPass(body);
    if (known && known->placement) return *known->placement;
    const auto* entry = known ? known->entry : native_->entryOf(body);
    if (!entry || !entry->body) return {body.object().transform().position(), body.object().transform().rotation()};
    const btTransform& placed = entry->body->getWorldTransform();
    // The centre of mass is taken off with the solver's rotation as it stands, not the normalised one.
    const Quat rotation = quat(placed.getRotation());
    const BodyPlacement placement{
        vec(placed.getOrigin()) - rotation * Native::scaleOf(body.centerOfMass(), body.object().transform().lossyScale()),
        rotation.normalized()};
    if (known) known->placement = placement;
    return placement;
}

void PhysicsWorld::addSubstepHook(SubstepHook& hook) {
    if (std::find(native_->hooks.begin(), native_->hooks.end(), &hook) == native_->hooks.end()) native_->hooks.push_back(&hook);
}

void PhysicsWorld::removeSubstepHook(SubstepHook& hook) { std::erase(native_->hooks, &hook); }

void PhysicsWorld::substep(float seconds) {
    for (auto& [id, entry] : native_->bodies) {
        btRigidBody* body = entry.body.get();
        if (!body || entry.kinematic) continue;
        const RigidBody& component = *entry.component;
        const Vec3 force = component.pendingForce();
        if (!(force == Vec3{})) body->applyCentralForce(bt(force));
        const Vec3 torque = component.pendingTorque();
        if (!(torque == Vec3{})) body->applyTorque(bt(torque));
        if (!(force == Vec3{}) || !(torque == Vec3{})) body->activate(true);
        if (component.drag > 0) body->setLinearVelocity(body->getLinearVelocity() / (1 + component.drag * seconds));
        if (component.angularDrag > 0)
            body->setAngularVelocity(body->getAngularVelocity() / (1 + component.angularDrag * seconds));
    }
    // Each wheel sees the body as the wheels before it left it; alternating the order keeps that from
    // always favouring one side of a car, which would steer it off a straight line.
    const std::size_t count = native_->hooks.size();
    const bool reversed = (substepCount_++ % 2) == 1;
    ++native_->hookPass;
    native_->inHooks = true;
    for (std::size_t i = 0; i < count && i < native_->hooks.size(); ++i)
        native_->hooks[reversed ? count - 1 - i : i]->beforeSubstep(seconds);
    native_->inHooks = false;
}

void PhysicsWorld::physicsStep(Scene& scene, float seconds) {
    native_->syncFromObjects();
    native_->stepping = true;
    int substeps = 1;
    for (SubstepHook* hook : native_->hooks) {
        hook->beforeStep();
        substeps = std::max(substeps, hook->substepsWanted());
    }
    lastSubsteps_ = substeps;
    const float each = seconds / static_cast<float>(substeps);
    // A zero maximum makes Bullet take exactly the step it is given: n substeps of h/n each.
    for (int i = 0; i < substeps; ++i) native_->world.stepSimulation(each, 0);
    native_->stepping = false;
    for (auto& [id, entry] : native_->bodies) entry.component->clearPendingForces();
    native_->syncToObjects();

    // Trigger overlaps: contacts of trigger volumes with anything, found by the step just taken.
    std::set<std::pair<int, const Collider*>> now;
    std::vector<std::tuple<Ref<Collider>, Ref<Collider>, bool>> events;  // trigger, other, entered
    const int manifolds = native_->dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = native_->dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* trigger = side == 0 ? a : b;
            const btCollisionObject* other = side == 0 ? b : a;
            if (trigger->getUserIndex2() != Native::kColliderKind || !(trigger->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > kTriggerContactSlop) continue;
                Collider* triggerCollider = native_->colliderOf(trigger, -1);
                Collider* otherCollider = native_->colliderOf(other, side == 0 ? point.m_index1 : point.m_index0);
                if (!triggerCollider || !otherCollider) break;
                // A trigger riding on a body does not report that body.
                if (triggerCollider->attachedRigidBody() && triggerCollider->attachedRigidBody() == otherCollider->attachedRigidBody())
                    break;
                const auto key = std::make_pair(trigger->getUserIndex(), static_cast<const Collider*>(otherCollider));
                if (now.insert(key).second) events.emplace_back(triggerCollider, otherCollider, !native_->overlaps.contains(key));
                break;
            }
        }
    }
    native_->overlaps = std::move(now);

    // Both sides hear of it: the trigger's object and the other collider's object (and its body's).
    for (auto& [trigger, other, entered] : events) {
        const auto deliver = [&scene, entered = entered](Collider& to, Collider& about) {
            scene.callTrigger(to.object(), about, entered);
            if (RigidBody* body = to.attachedRigidBody(); body && &body->object() != &to.object())
                scene.callTrigger(body->object(), about, entered);
        };
        if (trigger && other) deliver(*trigger, *other);
        if (trigger && other) deliver(*other, *trigger);
    }
}

namespace {

// The closest hit that a ray cast may take, as Bullet's ray tests report them.
struct ClosestRayHit : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Native& native;
    const RaycastOptions& options;
    // The body every collider of the tested object is attached to, when that is known without
    // looking up the scene (within a step); else each hit's collider is asked.
    bool ownerKnown = false;
    RigidBody* owner = nullptr;
    Collider* only = nullptr;  // the tested object's one collider, if it has one, found without a lookup
    Collider* collider = nullptr;
    btVector3 normal;
    ClosestRayHit(const PhysicsWorld::Native& n, const RaycastOptions& o) : native(n), options(o) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
};

std::optional<RaycastHit> rayHit(Vec3 origin, Vec3 unit, float maxDistance, btScalar fraction, Collider& collider, RigidBody* body,
                                 const btVector3& normal) {
    RaycastHit hit;
    hit.distance = fraction * maxDistance;
    hit.point = origin + unit * hit.distance;
    hit.normal = vec(normal.normalized());
    hit.collider = &collider;
    hit.rigidBody = body;
    hit.object = hit.rigidBody ? &hit.rigidBody->object() : &collider.object();
    return hit;
}

}  // namespace

btScalar ClosestRayHit::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const bool compound = result.m_collisionObject->getUserIndex2() == PhysicsWorld::Native::kBodyKind;
    Collider* hit = only ? only : native.colliderOf(result.m_collisionObject, compound ? child : -1);
    if (!hit || !rayMayHitKind(*hit, options)) return m_closestHitFraction;
    if (options.ignoreBody && (ownerKnown ? owner : hit->attachedRigidBody()) == options.ignoreBody) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = hit;
    normal = normalInWorldSpace ? result.m_hitNormalLocal : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
}

// Bullet's own search finds the objects through its broadphase and takes the first of equally near
// hits in its tree's order. The index below tests the same objects (those the broadphase reaches,
// less those the options rule out whole) with the same arithmetic, each as if it came first but
// for hits farther than the nearest so far, which cannot change the answer; the nearest wins, and
// a tie between two objects, whose winner only the tree's order decides, goes to Bullet.
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const RaycastOptions& options) const {
    const Vec3 unit = direction.normalized();
    if (unit == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    Native& native = *native_;
    native.refreshRayIndex();
    const btVector3 from = bt(origin);
    const btVector3 to = bt(origin + unit * maxDistance);
    const std::vector<int>* scenery = native.rays.grid.near(from, to);
    if (!scenery) return raycastThroughBroadphase(origin, direction, maxDistance, options);

    const BroadphaseRay broadphase(from, to);
    btScalar nearest = 1;
    Collider* nearestCollider = nullptr;
    RigidBody* nearestOwner = nullptr;
    btVector3 nearestNormal;
    bool tied = false;
    const auto test = [&](btCollisionObject& object, const TriangleRayGrid* triangles, RigidBody* owner, Collider* only) {
        ClosestRayHit candidate(native, options);
        if (!candidate.needsCollision(object.getBroadphaseHandle())) return;
        // Within a step the sync has just matched every collider to the body it is attached to.
        candidate.ownerKnown = native.stepping;
        candidate.owner = owner;
        candidate.only = only;
        // Hits as near as the nearest so far still come through, so that a tie shows.
        if (nearestCollider) candidate.m_closestHitFraction = std::nextafter(nearest, btScalar(2));
        if (triangles)
            triangles->rayTest(object, from, to, candidate);
        else
            btCollisionWorld::rayTestSingle(placedAt(from), placedAt(to), &object, object.getCollisionShape(), object.getWorldTransform(),
                                            candidate);
        if (!candidate.collider) return;
        if (!nearestCollider || candidate.m_closestHitFraction < nearest) {
            nearest = candidate.m_closestHitFraction;
            nearestCollider = candidate.collider;
            nearestOwner = owner;
            nearestNormal = candidate.normal;
            tied = false;
        } else if (candidate.m_closestHitFraction == nearest) {
            tied = true;
        }
    };
    const auto testCollider = [&](const Native::ColliderEntry& entry) {
        if (broadphase.reaches(*entry.object) && rayMayHitKind(*entry.component, options))
            test(*entry.object, entry.rayGrid.get(), entry.body, entry.component);
    };

    // Ground planes go last: by then a road or a car has mostly been hit above them, and a plane
    // the rest of the ray stays clear of can be passed over. Which object comes first never
    // changes the answer, only how much work it takes.
    std::array<const Native::RayIndex::Scenery*, 4> planes{};
    std::size_t planeCount = 0;
    for (int item : *scenery) {
        const Native::RayIndex::Scenery& seen = native.rays.scenery[static_cast<std::size_t>(item)];
        if (seen.plane && planeCount < planes.size())
            planes[planeCount++] = &seen;
        else
            testCollider(*seen.entry);
    }
    for (const Native::ColliderEntry* entry : native.rays.moving) testCollider(*entry);
    for (const Native::BodyEntry* entry : native.rays.bodies) {
        // A car's own shape takes none of its suspension rays.
        if (native.stepping && options.ignoreBody == entry->component) continue;
        if (broadphase.reaches(*entry->body)) test(*entry->body, nullptr, entry->component, nullptr);
    }
    for (std::size_t i = 0; i < planeCount; ++i) {
        const btVector3 end = nearestCollider ? from.lerp(to, std::nextafter(nearest, btScalar(2))) : to;
        if (!planes[i]->sides || !clearOfPlane(*planes[i]->sides, from, end)) testCollider(*planes[i]->entry);
    }

    if (tied) return raycastThroughBroadphase(origin, direction, maxDistance, options);
    if (!nearestCollider) return std::nullopt;
    RigidBody* body = native.stepping ? nearestOwner : nearestCollider->attachedRigidBody();
    return rayHit(origin, unit, maxDistance, nearest, *nearestCollider, body, nearestNormal);
}

std::optional<RaycastHit> PhysicsWorld::raycastThroughBroadphase(Vec3 origin, Vec3 direction, float maxDistance,
                                                                 const RaycastOptions& options) const {
    const Vec3 unit = direction.normalized();
    if (unit == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    ClosestRayHit callback(*native_, options);
    native_->world.rayTest(bt(origin), bt(origin + unit * maxDistance), callback);
    if (!callback.collider) return std::nullopt;
    return rayHit(origin, unit, maxDistance, callback.m_closestHitFraction, *callback.collider, callback.collider->attachedRigidBody(),
                  callback.normal);
}

void PhysicsWorld::syncWithScene() {
    native_->syncFromObjects();
    ++native_->hookPass;  // it may have moved the bodies that hooks asked about
}

std::optional<SweepHit> PhysicsWorld::sweep(const Collider& shape, Vec3 from, Vec3 to, const RigidBody* ignoreBody) const {
    const Vec3 motion = to - from;
    if (!(motion.lengthSquared() > 0)) return std::nullopt;
    const auto made = native_->makeShape(shape, nullptr);
    if (!made || !made->isConvex()) return std::nullopt;

    struct Closest : btCollisionWorld::ConvexResultCallback {
        const Native& native;
        const Collider& shape;
        const RigidBody* ignoreBody;
        btVector3 motion;
        Collider* collider = nullptr;
        btVector3 normal;
        btVector3 point;
        Closest(const Native& n, const Collider& s, const RigidBody* ignore, btVector3 m)
            : native(n), shape(s), ignoreBody(ignore), motion(m) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            const btCollisionObject* object = result.m_hitCollisionObject;
            if (!object->hasContactResponse()) return m_closestHitFraction;
            const bool compound = object->getUserIndex2() == Native::kBodyKind;
            const int child = compound && result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            Collider* hit = native.colliderOf(object, child);
            if (!hit || hit == &shape || (ignoreBody && hit->attachedRigidBody() == ignoreBody)) return m_closestHitFraction;
            const btVector3 facing = normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            if (facing.dot(motion) >= 0) return m_closestHitFraction;
            m_closestHitFraction = result.m_hitFraction;
            collider = hit;
            normal = facing;
            point = result.m_hitPointLocal;  // Bullet gives sweep points in world space
            return result.m_hitFraction;
        }
    } callback(*native_, shape, ignoreBody, bt(motion));
    const Quat rotation = shape.object().transform().rotation();
    native_->world.convexSweepTest(static_cast<const btConvexShape*>(made.get()), bt(from, rotation), bt(to, rotation), callback);
    if (!callback.collider) return std::nullopt;
    SweepHit hit;
    hit.distance = callback.m_closestHitFraction * motion.length();
    hit.point = vec(callback.point);
    hit.normal = vec(callback.normal.normalized());
    hit.collider = callback.collider;
    return hit;
}

}  // namespace redline
