#pragma once
// The physics world: rigid bodies, static colliders and trigger volumes on Bullet, stepped by the
// frame loop once per fixed physics step. Inside a step the world runs n equal substeps (n the
// largest any substep hook asks for, wheel colliders among them); in every substep, before the
// solver, pending forces and drag are applied and the hooks run. After the step, dynamic bodies
// move their objects, and trigger enter/stay callbacks are delivered.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/math/quat.h"

namespace redline {

class Collider;
class RigidBody;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;          // m from the ray's origin
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the collider's body, null for a static collider
    SceneObject* object = nullptr;   // the body's object if there is one, else the collider's
};

struct SweepHit {
    Vec3 point;                  // where the shape first touches it
    Vec3 normal;                 // of the surface met, pointing back at the moving shape
    float distance = 0;          // m travelled before touching it
    Collider* collider = nullptr;
};

struct RaycastOptions {
    std::uint32_t layerMask = ~(1u << 2);  // every layer but the one ray casts ignore
    bool hitTriggers = false;
    const RigidBody* ignoreBody = nullptr;  // a car's own suspension rays pass through it
};

class PhysicsWorld : public EngineSystem {
public:
    // Acts in every substep, before the solver (wheel colliders).
    class SubstepHook {
    public:
        virtual ~SubstepHook() = default;
        // Once per physics step, before its substeps: a place to look things up that stay put.
        virtual void beforeStep() {}
        virtual void beforeSubstep(float seconds) = 0;
        // How many substeps this hook wants in the coming physics step.
        virtual int substepsWanted() const { return 1; }
    };

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the engine running this component's scene, if it has one.
    static PhysicsWorld* of(const Component& component);

    Vec3 gravity() const;
    void setGravity(Vec3 acceleration);

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      const RaycastOptions& options = {}) const;
    // The same ray cast found through Bullet's broadphase and the meshes' own trees: what raycast
    // reproduces exactly, kept to check and measure it against.
    std::optional<RaycastHit> raycastThroughBroadphase(Vec3 origin, Vec3 direction, float maxDistance,
                                                       const RaycastOptions& options = {}) const;
    // Moves the shape of `shape` (a box, sphere or capsule, as placed and turned now) without
    // turning it, its centre from `from` to `to`, and reports the first solid collider in the
    // way. Triggers, `shape` itself and `ignoreBody` are passed through, and so is any surface the
    // shape moves away from, so that a shape resting on the ground can leave it.
    std::optional<SweepHit> sweep(const Collider& shape, Vec3 from, Vec3 to, const RigidBody* ignoreBody = nullptr) const;
    // Brings bodies and colliders to their objects' placement now, as the start of a step does,
    // for queries made from behaviours before the step (a character moving itself).
    void syncWithScene();

    void physicsStep(Scene& scene, float seconds) override;
    int lastSubstepCount() const { return lastSubsteps_; }

    void addSubstepHook(SubstepHook& hook);
    void removeSubstepHook(SubstepHook& hook);

    // Body primitives for substep hooks; all in world units.
    Vec3 pointVelocity(const RigidBody& body, Vec3 worldPoint) const;
    // What a contact at a world point sees of the body, found in one lookup: the body's velocity
    // there, and 1 / its effective mass there along each of two unit directions (0 if immovable).
    struct PointResponse {
        Vec3 velocity;
        float inverseMassAlongFirst = 0;   // 1/kg
        float inverseMassAlongSecond = 0;  // 1/kg
    };
    PointResponse pointResponse(const RigidBody& body, Vec3 worldPoint, Vec3 first, Vec3 second) const;
    void applyImpulse(RigidBody& body, Vec3 impulse, Vec3 worldPoint);
    // The body's placement in the world as the solver sees it now (mid-step, between substeps).
    struct BodyPlacement {
        Vec3 position;
        Quat rotation;
    };
    BodyPlacement bodyPlacement(const RigidBody& body) const;
    Vec3 bodyPosition(const RigidBody& body) const { return bodyPlacement(body).position; }
    // Keeps a body awake for good (driven cars must never freeze).
    void keepAwake(RigidBody& body);

    // Component bookkeeping (RigidBody and Collider call these).
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void changed(RigidBody& body);
    void changed(Collider& collider);
    Vec3 velocity(const RigidBody& body) const;
    void setVelocity(RigidBody& body, Vec3 velocity);
    Vec3 angularVelocity(const RigidBody& body) const;
    void setAngularVelocity(RigidBody& body, Vec3 velocity);
    bool isSleeping(const RigidBody& body) const;
    void wakeUp(RigidBody& body);

    struct Native;

private:
    void substep(float seconds);

    std::unique_ptr<Native> native_;
    int lastSubsteps_ = 0;
    std::uint64_t substepCount_ = 0;
};

}  // namespace redline
