#include "platform/physics/character_motor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace redline {
namespace {

constexpr float kSkin = 0.01f;       // m kept between the capsule and what it touches, so the next sweep starts clear
constexpr int kSlideContacts = 4;    // contacts one move may slide along: a corner takes two
constexpr float kNoMove = 1e-5f;     // m: less than this is no move at all
constexpr float kDegenerate = 1e-6f; // squared length of a direction too short to use
constexpr float kTreadProbeOut = 0.02f;   // m beyond a step's edge where its tread is felt for
constexpr float kTreadProbeRise = 0.05f;  // m above the edge the feeling ray starts

// The object's heading about the world's up, in degrees, whatever tilt it carries.
float yawOf(const Transform& placement) {
    const Vec3 forward = placement.forward();
    if (forward.x * forward.x + forward.z * forward.z > kDegenerate) return std::atan2(forward.x, forward.z) * kRadToDeg;
    const Vec3 right = placement.right();  // facing straight up or down: the right axis still lies flat
    return std::atan2(-right.z, right.x) * kRadToDeg;
}

}  // namespace

// The capsule's sweeps through the world, passing through its own body.
struct CharacterMotor::Sweeper {
    const PhysicsWorld& world;
    const CapsuleCollider& capsule;
    const RigidBody* body;
    float halfHeight;  // m from the capsule's centre to its lowest point

    struct Advance {
        Vec3 end;
        std::optional<SweepHit> hit;
    };

    // As far along `motion` as is free, stopping the skin short of what is met.
    Advance advance(Vec3 from, Vec3 motion) const {
        const auto hit = world.sweep(capsule, from, from + motion, body);
        if (!hit) return {from + motion, std::nullopt};
        const float travel = std::max(0.0f, hit->distance - kSkin);
        return {from + motion * (travel / motion.length()), hit};
    }

    // Along `motion`, sliding along what is met. With `flatWalls` the normals are laid flat, so
    // that the edge of a ledge too high to step onto stops the character instead of lifting it.
    Vec3 slide(Vec3 from, Vec3 motion, bool flatWalls) const {
        for (int contact = 0; contact < kSlideContacts && motion.length() > kNoMove; ++contact) {
            const Advance step = advance(from, motion);
            if (!step.hit) return step.end;
            const Vec3 left = motion * (1 - distance(from, step.end) / motion.length());
            from = step.end;
            Vec3 normal = step.hit->normal;
            if (flatWalls && normal.x * normal.x + normal.z * normal.z > kDegenerate) normal.y = 0;
            normal = normal.normalized();
            motion = left - normal * dot(left, normal);
        }
        return from;
    }

    // A capsule that meets the edge of a step feels a slanted normal there; whether it stands on
    // ground is told by the tread just beyond the edge, away from the capsule's axis, if that is
    // no higher than `highest` (m).
    bool treadBeyond(const SweepHit& hit, Vec3 centre, float walkable, float highest) const {
        Vec3 out = hit.point - centre;
        out.y = 0;
        if (out.lengthSquared() <= kDegenerate) return false;
        RaycastOptions options;
        options.layerMask = ~0u;
        options.ignoreBody = body;
        const Vec3 probe = hit.point + out.normalized() * kTreadProbeOut + Vec3{0, kTreadProbeRise, 0};
        const auto tread = world.raycast(probe, -Vec3::up(), 2 * kTreadProbeRise, options);
        return tread && tread->normal.y >= walkable && tread->point.y <= highest;
    }
};

void CharacterMotor::describe(Describe<CharacterMotor>& d) {
    d.field("walkSpeed", &CharacterMotor::walkSpeed)
        .field("turnSpeed", &CharacterMotor::turnSpeed)
        .field("stepHeight", &CharacterMotor::stepHeight)
        .field("gravity", &CharacterMotor::gravity)
        .field("maxSlope", &CharacterMotor::maxSlope)
        .field("walkAxis", &CharacterMotor::walkAxis)
        .field("turnAxis", &CharacterMotor::turnAxis);
}

void CharacterMotor::onStart() {
    // A dynamic body would be pushed about by the solver while the motor places it.
    if (auto* body = getComponent<RigidBody>()) body->setKinematic(true);
}

void CharacterMotor::onActiveChanged(bool active) {
    // Back from a car or a cut scene: the ground it stood on is not known any more.
    if (active) {
        grounded_ = false;
        fallSpeed_ = 0;
    }
}

void CharacterMotor::onPhysicsStep() {
    PhysicsWorld* world = PhysicsWorld::of(*this);
    const auto* capsule = getComponent<CapsuleCollider>();
    if (!world || !capsule) return;
    world->syncWithScene();

    const Input& input = engine()->input();
    const float seconds = time().physicsStep();
    Transform& placement = transform();
    const Quat heading = Quat::angleAxis(yawOf(placement) + input.axis(turnAxis) * turnSpeed * seconds, Vec3::up());
    placement.setRotation(heading);

    fallSpeed_ = grounded_ ? 0 : fallSpeed_ + gravity * seconds;
    const Vec3 stride = heading * Vec3::forward() * (input.axis(walkAxis) * walkSpeed * seconds);
    const Vec3 scale = placement.lossyScale();
    const float radius = capsule->radius * std::max(scale.x, scale.z);
    const Sweeper sweeper{*world, *capsule, capsule->attachedRigidBody(), std::max(capsule->height * scale.y, 2 * radius) / 2};
    const Vec3 centre = placement.transformPoint(capsule->center);
    Move move = walk(sweeper, centre, stride, fallSpeed_ * seconds, grounded_, grounded_);
    // A climb that ends on nothing walkable (a slope too steep, a drop) is not taken.
    if (grounded_ && !move.grounded) move = walk(sweeper, centre, stride, 0, false, true);
    grounded_ = move.grounded;
    if (grounded_) fallSpeed_ = 0;
    placement.setPosition(placement.position() + (move.centre - centre));
}

CharacterMotor::Move CharacterMotor::walk(const Sweeper& sweeper, Vec3 centre, Vec3 stride, float fall, bool climb,
                                          bool follow) const {
    const float step = std::max(0.0f, stepHeight);
    float climbed = 0;
    Vec3 at = centre;
    if (climb && step > 0) {
        at = sweeper.advance(centre, {0, step, 0}).end;
        climbed = at.y - centre.y;
    }
    at = sweeper.slide(at, stride, true);

    // Ground down to a step below where the character stood is followed, so it walks down stairs
    // and slopes instead of falling off every tread.
    const auto down = sweeper.advance(at, {0, -(climbed + (follow ? step : 0) + fall), 0});
    const float walkable = std::cos(std::clamp(maxSlope, 0.0f, 90.0f) * kDegToRad);
    const float highestTread = centre.y - sweeper.halfHeight + step + kSkin;
    if (down.hit && (down.hit->normal.y >= walkable || sweeper.treadBeyond(*down.hit, down.end, walkable, highestTread)))
        return {down.end, true};
    // Nothing walkable below: of the way down only the fall is kept, sliding off steep ground.
    const Vec3 drop{0, -(climbed + fall), 0};
    if (!down.hit) return {at + drop, false};
    return {sweeper.slide(at, drop, false), false};
}

}  // namespace redline
