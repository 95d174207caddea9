/*
 * Drives one wheel of a vehicle through each physics step and applies its forces to the rigid body
 * it belongs to. beforeStep gathers what holds for a whole step: the body, the vehicle's active
 * wheels, the mount in the body's frame and the spring's rest offset. beforeSubstep reuses those
 * values to cast the suspension ray, run the wheel model on state_ and turn its results into
 * impulses. It also leaves a contact record in hit_ and the inputs of a pose, which worldPose
 * turns into a position and rotation on demand. Without a linked world no forces are applied.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace redline {

void WheelCollider::describe(Describe<WheelCollider>& d) {
    d.field("radius", &WheelCollider::radius)
        .field("mass", &WheelCollider::mass)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("targetPosition", &WheelCollider::targetPosition)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("center", &WheelCollider::center)
        .field("forwardFriction", &WheelCollider::forward_)
        .field("sidewaysFriction", &WheelCollider::sideways_);
}

void WheelCollider::onAttach() {
    PhysicsWorld* world = PhysicsWorld::of(*this);
    if (!world) return;
    link_.world = world;
    link_.id = 0;
    world->addSubstepHook(*this);
    if (RigidBody* own = body()) world->keepAwake(*own);
    worldPose(posePosition_, poseRotation_);
}

// Clearing the link sends worldPose back to the fully extended pose and makes beforeSubstep return
// early.
void WheelCollider::onDetach() {
    if (link_.world) link_.world->removeSubstepHook(*this);
    link_ = NativeLink();
}

WheelSettings WheelCollider::settings() const {
    WheelSettings s;
    s.radius = radius;
    s.mass = mass;
    s.suspensionDistance = suspensionDistance;
    s.spring = spring;
    s.damper = damper;
    s.targetPosition = targetPosition;
    s.forwardFriction = forward_;
    s.sidewaysFriction = sideways_;
    s.wheelDampingRate = wheelDampingRate;
    return s;
}

RigidBody* WheelCollider::body() const { return rigidBodyAbove(object()); }

// A wheel without a body stands alone, and is returned even when it is inactive and activeOnly is
// set. Otherwise the walk covers everything under the body's object.
std::vector<WheelCollider*> WheelCollider::wheelsOfBody(bool activeOnly) const {
    const RigidBody* own = body();
    if (!own) return {const_cast<WheelCollider*>(this)};
    std::vector<WheelCollider*> wheels;
    const auto visit = [&](auto& self, const SceneObject& node) -> void {
        // The comparison with own leaves out wheels that hang under another body nested further
        // down.
        for (auto* wheel : node.getComponents<WheelCollider>())
            if (wheel->body() == own && (!activeOnly || wheel->object().activeInHierarchy())) wheels.push_back(wheel);
        for (std::size_t i = 0; i < node.childCount(); ++i) self(self, *node.child(i));
    };
    visit(visit, own->object());
    return wheels;
}

// Counts below 1 are raised to 1. Inactive wheels are set too, so one switched on later already
// agrees with the rest.
void WheelCollider::configureVehicleSubsteps(float criticalSpeed, int stepsBelow, int stepsAbove) {
    const Substeps chosen{criticalSpeed, std::max(stepsBelow, 1), std::max(stepsAbove, 1)};
    for (WheelCollider* wheel : wheelsOfBody(false)) wheel->substeps_ = chosen;
}

void WheelCollider::beforeStep() {
    // The body and the wheels beside this one change only when the scene's structure does.
    const Scene* running = scene();
    const std::uint64_t version = running ? running->structureVersion() : 0;
    // Version 0 never counts as up to date, so without a scene the lookup runs again at every
    // step.
    if (version == 0 || version != lookedUpAt_) {
        lookedUpAt_ = version;
        body_.reset(body());
        vehicle_.clear();
        for (WheelCollider* wheel : wheelsOfBody(true)) vehicle_.emplace_back(wheel);
    }
    // Where the wheel sits on its body stays put through the step's substeps.
    if (const RigidBody* own = body_.get()) {
        const Transform& bodyFrame = own->object().transform();
        const Transform& placement = object().transform();
        // Taking the body's rotation and position out here lets beforeSubstep put the solver's
        // current ones back in.
        const Quat toBody = bodyFrame.rotation().inverse();
        mountOnBody_ = {toBody * placement.rotation(), toBody * (placement.transformPoint(center) - bodyFrame.position())};
        // Torques, settings, mass and gravity are set between steps, never during one.
        otherWheelsMotorTorque_ = 0;
        // Magnitudes are summed so that opposite torques don't cancel: with 100, -100, 0 and 0
        // N·m, an undriven wheel sees 200. stepGrounded adds this wheel's own torque and lets the
        // static hold act only when the total is zero.
        for (const auto& other : vehicle_)
            if (const WheelCollider* wheel = other.get(); wheel && wheel != this) otherWheelsMotorTorque_ += std::fabs(wheel->motorTorque);
        // Gravity's y is negated because restOffset expects a downward pull as positive. With the
        // default spring and travel, 1400 kg on four wheels at 9.81 m/s² gives 0.125 - 3433.5 /
        // 35000, about 0.027 m.
        if (link_.world)
            restOffset_ = restOffset(settings(), own->mass, std::max<int>(1, static_cast<int>(vehicle_.size())), -link_.world->gravity().y);
    }
}

// A speed equal to criticalSpeed already takes the upper count: by default 4.9 m/s asks for five
// substeps and 5 m/s for one.
int WheelCollider::substepsWanted() const {
    const RigidBody* own = body_.get();
    if (!own || !object().activeInHierarchy()) return 1;
    return own->velocity().length() < substeps_.criticalSpeed ? substeps_.below : substeps_.above;
}

std::optional<WheelHit> WheelCollider::groundHit() const { return hit_; }

void WheelCollider::worldPose(Vec3& position, Quat& rotation) const {
    if (link_.world) {
        // The inputs are used once and then dropped, so further calls before the next substep
        // return the stored pose.
        if (poseFrom_) {
            const PoseInputs& from = *poseFrom_;
            posePosition_ = from.centre;
            poseRotation_ = wheelRotation(from.mountRotation, from.steerAngle, from.spinAngle);
            poseFrom_.reset();
        }
        position = posePosition_;
        rotation = poseRotation_;
        return;
    }
    // Outside a running world the wheel hangs at full extension under its mount.
    const Transform& placement = object().transform();
    const Vec3 up = placement.up();
    position = wheelCentre(placement.transformPoint(center), up, settings(), 0);
    rotation = wheelRotation(placement.rotation(), steerAngle, state_.spinAngle);
}

void WheelCollider::beforeSubstep(float seconds) {
    RigidBody* own = body_.get();
    PhysicsWorld* world = link_.world;
    if (!own || !world || !object().activeInHierarchy()) return;
    state_.motorTorque = motorTorque;
    // A negative brake torque counts as no braking.
    state_.brakeTorque = std::max(0.0f, brakeTorque);
    state_.steerAngle = steerAngle;
    state_.otherWheelsMotorTorque = otherWheelsMotorTorque_;
    const WheelSettings wheel = settings();

    // The mount rides on the body as the solver has it now, between substeps.
    const PhysicsWorld::BodyPlacement placed = world->bodyPlacement(*own);
    const Vec3 mount = placed.position + placed.rotation * mountOnBody_.position;
    const Quat mountRotation = placed.rotation * mountOnBody_.rotation;
    const Vec3 up = mountRotation * Vec3::up();

    RaycastOptions options;
    // The ray starts at the mount, where the vehicle's own shapes could otherwise stop it.
    options.ignoreBody = own;
    // The ray reaches the bottom of a fully extended wheel, 0.25 + 0.34 = 0.59 m by default; a hit
    // at 0.50 m means 0.09 m of compression.
    const auto ground = world->raycast(mount, -up, suspensionRayLength(wheel), options);
    if (!ground) {
        stepAirborne(wheel, state_, seconds);
        hit_.reset();
    } else {
        // state_.compression still holds the previous substep's value here, which the damper needs
        // for its speed; stepGrounded overwrites it below.
        const SuspensionResult compressed = suspension(wheel, ground->distance, state_.compression, restOffset_, seconds);
        // The load is a force in newtons, so multiplying by the substep's length makes it an
        // impulse.
        world->applyImpulse(*own, ground->normal * (compressed.load * seconds), ground->point);

        const ContactFrame frame = contactFrame(mountRotation * Vec3::forward(), up, ground->normal, steerAngle);
        const PhysicsWorld::PointResponse response = world->pointResponse(*own, ground->point, frame.forward, frame.sideways);
        ContactMotion motion;
        motion.longitudinalSpeed = dot(response.velocity, frame.forward);
        motion.lateralSpeed = dot(response.velocity, frame.sideways);
        motion.inverseMassForward = response.inverseMassAlongFirst;
        motion.inverseMassSideways = response.inverseMassAlongSecond;
        static const Surface kRoad;
        const Surface& surface = ground->collider ? static_cast<const Surface&>(*ground->collider) : kRoad;
        // The surface's grip scales a copy of the settings, so the wheel's own friction curves
        // stay unchanged when it rolls onto other ground.
        const TyreImpulses impulses =
            stepGrounded(onSurface(wheel, surface), state_, compressed, motion, seconds, surface.rollingResistance);
        world->applyImpulse(*own, frame.forward * impulses.forward + frame.sideways * impulses.sideways, ground->point);

        // Written in place: the surface's name is copied only when the wheel rolls onto another one.
        WheelHit& contact = hit_ ? *hit_ : hit_.emplace();
        contact.point = ground->point;
        contact.normal = ground->normal;
        contact.force = state_.load;
        contact.forwardDir = frame.forward;
        contact.sidewaysDir = frame.sideways;
        contact.forwardSlip = state_.forwardSlip;
        contact.sidewaysSlip = state_.sidewaysSlip;
        contact.collider = ground->collider;
        if (!(contact.surface == surface)) contact.surface = surface;
    }
    // Only the last substep's pose is ever shown, so its rotation is worked out when asked for.
    poseFrom_ = PoseInputs{wheelCentre(mount, up, wheel, state_.grounded ? state_.compression : 0), mountRotation, steerAngle,
                           state_.spinAngle};
}

}  // namespace redline
