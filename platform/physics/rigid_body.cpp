/*
 * Keeps a body's settings and pending forces on the component and leaves its motion to the physics
 * world. Attaching registers the body with the world; velocity, spin and sleep calls go through
 * link_.world, and while that is null the getters give zero or false and the setters do nothing.
 * Forces need no world: they add up here until clearPendingForces.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace redline {

// The object itself is looked at first, so a child with its own body hides its parent's.
RigidBody* rigidBodyAbove(const SceneObject& object) {
    for (const SceneObject* node = &object; node; node = node->parent())
        if (auto* body = node->getComponent<RigidBody>()) return body;
    return nullptr;
}

void RigidBody::describe(Describe<RigidBody>& d) {
    d.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::kinematic_)
        .field("centerOfMass", &RigidBody::centerOfMass_);
}

void RigidBody::onAttach() {
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add(*this);
}

void RigidBody::onDetach() {
    if (link_.world) link_.world->remove(*this);
}

void RigidBody::onActiveChanged(bool) {
    if (link_.world) link_.world->changed(*this);
}

Vec3 RigidBody::velocity() const { return link_.world ? link_.world->velocity(*this) : Vec3{}; }

void RigidBody::setVelocity(Vec3 value) {
    if (link_.world) link_.world->setVelocity(*this, value);
}

Vec3 RigidBody::angularVelocity() const { return link_.world ? link_.world->angularVelocity(*this) : Vec3{}; }

void RigidBody::setAngularVelocity(Vec3 value) {
    if (link_.world) link_.world->setAngularVelocity(*this, value);
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    return link_.world ? link_.world->pointVelocity(*this, worldPoint) : Vec3{};
}

void RigidBody::setKinematic(bool kinematic) { kinematic_ = kinematic; }

void RigidBody::setCenterOfMass(Vec3 localPoint) { centerOfMass_ = localPoint; }

void RigidBody::addForce(Vec3 force) { pendingForce_ += force; }

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
    pendingForce_ += force;
    // The torque about the centre of mass, as the solver will see it.
    const Vec3 centre = object().transform().transformPoint(centerOfMass_);
    // The arm is measured from where the centre lies at this call. A 10 N force along z, applied 2
    // m along x from it, adds a torque of (0, -20, 0); a force through the centre adds none.
    pendingTorque_ += cross(worldPoint - centre, force);
}

void RigidBody::wakeUp() {
    if (link_.world) link_.world->wakeUp(*this);
}

bool RigidBody::isSleeping() const { return link_.world && link_.world->isSleeping(*this); }

}  // namespace redline
