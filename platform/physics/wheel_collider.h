#pragma once
// A wheel of a vehicle body: a suspension ray, a tyre with forward and sideways friction curves and a
// spinning wheel, acting on the rigid body of its object or the nearest ancestor. The model is
// wheel_model.h; this component casts the ray, reads the body and applies the impulses, in every
// substep of the physics world.
#include <optional>
#include <vector>

#include "platform/physics/native_link.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/wheel_model.h"
#include "platform/scene/describe.h"

namespace redline {

class Collider;
class RigidBody;

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    float force = 0;        // N, the suspension's load
    Vec3 forwardDir;        // the tyre's forward direction on the ground
    Vec3 sidewaysDir;       // to its right
    float forwardSlip = 0;  // slip ratio
    float sidewaysSlip = 0; // slip angle, rad
    Collider* collider = nullptr;
    Surface surface;        // the collider's, or the road's where the hit has no collider
};

class WheelCollider : public Component, public PhysicsWorld::SubstepHook {
public:
    // Settings, from the template.
    float radius = 0.34f;              // m
    float mass = 20;                   // kg
    float suspensionDistance = 0.25f;  // m
    float spring = 35000;              // N/m
    float damper = 4500;               // N·s/m
    float targetPosition = 0.5f;       // 0 extended .. 1 compressed, under the car's weight
    float wheelDampingRate = 0.25f;    // N·m·s
    Vec3 center{};                     // m, mount offset in the object's frame

    // What the drive model sets.
    float motorTorque = 0;  // N·m
    float brakeTorque = 0;  // N·m
    float steerAngle = 0;   // degrees, positive to the right

    static void describe(Describe<WheelCollider>& d);

    // Friction curves are read and written as whole records.
    FrictionCurve forwardFriction() const { return forward_; }
    void setForwardFriction(const FrictionCurve& curve) { forward_ = curve; }
    FrictionCurve sidewaysFriction() const { return sideways_; }
    void setSidewaysFriction(const FrictionCurve& curve) { sideways_ = curve; }

    float rpm() const { return state_.rpm(); }
    bool isGrounded() const { return state_.grounded; }
    // The contact of the last substep; empty while the wheel is in the air.
    std::optional<WheelHit> groundHit() const;
    // Where the visible wheel goes: on the ground, or fully extended in the air.
    void worldPose(Vec3& position, Quat& rotation) const;
    float suspensionCompression() const { return state_.compression; }

    // For every wheel of this wheel's body: n substeps below criticalSpeed (m/s), m above.
    void configureVehicleSubsteps(float criticalSpeed, int stepsBelow, int stepsAbove);

    // The physics world's calls.
    void beforeStep() override;
    void beforeSubstep(float seconds) override;
    int substepsWanted() const override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    struct Substeps {
        float criticalSpeed = 5;  // m/s
        int below = 5;
        int above = 1;
    };

    WheelSettings settings() const;
    RigidBody* body() const;
    // The wheels on this wheel's body, this one included (only those active in the hierarchy, if asked).
    std::vector<WheelCollider*> wheelsOfBody(bool activeOnly) const;

    // Looked up again when the scene's structure changes: the body and the vehicle's active wheels.
    Ref<RigidBody> body_;
    std::vector<Ref<WheelCollider>> vehicle_;
    std::uint64_t lookedUpAt_ = 0;  // the scene's structure version of that lookup

    FrictionCurve forward_{0.4f, 1, 0.8f, 0.5f, 1};
    FrictionCurve sideways_{0.2f, 1, 0.5f, 0.75f, 1};
    Substeps substeps_;
    WheelState state_;
    std::optional<WheelHit> hit_;
    struct MountOnBody {
        Quat rotation;
        Vec3 position;
    } mountOnBody_;  // in the body's frame, for the current step
    float otherWheelsMotorTorque_ = 0;  // N·m in magnitude on the vehicle's other wheels, for the current step
    float restOffset_ = 0;              // m, the spring's rest offset x₀, for the current step
    struct PoseInputs {
        Vec3 centre;
        Quat mountRotation;
        float steerAngle;
        float spinAngle;
    };
    mutable std::optional<PoseInputs> poseFrom_;  // the last substep's, until the pose is asked for
    mutable Vec3 posePosition_;
    mutable Quat poseRotation_;
    NativeLink link_;
};

}  // namespace redline
