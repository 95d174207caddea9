#pragma once
// A body that physics moves: mass, velocity, linear drag, centre of mass, kinematic switch and
// forces. Its shape is the colliders on its object and on children without a body of their own.
#include "platform/math/vec.h"
#include "platform/physics/native_link.h"
#include "platform/scene/describe.h"

namespace redline {

class RigidBody : public Component {
public:
    float mass = 1;            // kg, > 0
    float drag = 0;            // 1/s: v ← v / (1 + drag·h) each substep
    float angularDrag = 0.05f; // 1/s, the same for the spin
    bool useGravity = true;

    static void describe(Describe<RigidBody>& d);

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;  // rad/s, world frame
    void setAngularVelocity(Vec3 velocity);
    // The velocity of the body at a world point, spin included.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    bool isKinematic() const { return kinematic_; }
    // Kinematic: held in place (following its object), deaf to forces. Back to dynamic: still.
    void setKinematic(bool kinematic);
    // Centre of mass as a point in the object's own frame; the object does not move.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 localPoint);

    // Forces (N) act on the physics steps that follow and are then cleared.
    void addForce(Vec3 force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);
    // Wakes a sleeping body; bodies that carry wheel colliders never sleep.
    void wakeUp();
    bool isSleeping() const;

    // The world's bookkeeping.
    NativeLink& link() { return link_; }
    Vec3 pendingForce() const { return pendingForce_; }
    Vec3 pendingTorque() const { return pendingTorque_; }
    void clearPendingForces() {
        pendingForce_ = {};
        pendingTorque_ = {};
    }

protected:
    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;

private:
    bool kinematic_ = false;
    Vec3 centerOfMass_{};
    Vec3 pendingForce_{};
    Vec3 pendingTorque_{};
    NativeLink link_;
};

// The rigid body on this object or its nearest ancestor: what its colliders and wheels belong to.
RigidBody* rigidBodyAbove(const SceneObject& object);

}  // namespace redline
