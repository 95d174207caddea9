#pragma once
// The tyre and suspension model of one wheel, as functions of plain numbers: the wheel collider casts
// the suspension ray, reads the body's velocity at the contact and applies the impulses returned here.
//
// One wheel, one (sub)step of h seconds:
// - cast from the mount point along the body's −up, suspensionRayLength() long, ignoring the car;
// - no hit: stepAirborne();
// - hit: suspension() gives the load N; apply N·h along the hit normal at the contact point.
//   contactFrame() gives the forward and sideways directions f and s; the body's velocity at the
//   contact along them and its impulse denominators along them make a ContactMotion, and
//   stepGrounded() returns the impulses to apply along f and s at the contact point;
// - pose: wheelCentre() and wheelRotation().
// Read each wheel's contact velocity after the impulses of the wheels before it were applied: every
// impulse is capped so that it does not overshoot the velocity it was computed from.
//
// World frame: y up, z forward, x right. A positive spin rolls the wheel forward.
#include <optional>

#include "platform/math/friction_curve.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/physics/surface.h"

namespace redline {

constexpr float kStandardGravity = 9.81f;  // m/s²

struct WheelSettings {
    float radius = 0.34f;              // m, > 0
    float mass = 20;                   // kg, > 0; the wheel's inertia is ½·mass·radius²
    float suspensionDistance = 0.25f;  // m, travel from fully extended to fully compressed, ≥ 0
    float spring = 35000;              // N/m, ≥ 0
    float damper = 4500;               // N·s/m, ≥ 0
    float targetPosition = 0.5f;       // where the wheel rests under the car's weight: 0 extended .. 1 compressed
    FrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};    // grip over the slip ratio
    FrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};  // grip over the slip angle in rad
    float wheelDampingRate = 0.25f;    // N·m·s, rolling resistance on the wheel's spin, ≥ 0
};

struct WheelState {
    // Written by the drive model.
    float motorTorque = 0;  // N·m, positive drives forward
    float brakeTorque = 0;  // N·m, ≥ 0
    float steerAngle = 0;   // degrees, positive turns right
    float otherWheelsMotorTorque = 0;  // N·m, in magnitude, on the vehicle's other wheels: a driven vehicle is never held

    // Kept by the model.
    float compression = 0;      // m, 0 fully extended .. suspensionDistance
    float angularVelocity = 0;  // rad/s
    float spinAngle = 0;        // rad about the axle, in [0, 2π)
    bool grounded = false;
    float load = 0;          // N along the hit normal
    float forwardSlip = 0;   // slip ratio: < 0 while driving harder than the ground moves, > 0 while braking
    float sidewaysSlip = 0;  // slip angle in rad: > 0 while the contact slides to the right

    float rpm() const;
};

// The body's motion at the contact point, as the rigid body reports it.
struct ContactMotion {
    float longitudinalSpeed = 0;    // m/s along the contact's forward direction f
    float lateralSpeed = 0;         // m/s along its sideways direction s
    float inverseMassForward = 0;   // 1/kg, the body's impulse denominator at the contact along f; 0 if immovable
    float inverseMassSideways = 0;  // 1/kg, the same along s
};

struct SuspensionResult {
    float compression = 0;       // m, x
    float compressionSpeed = 0;  // m/s, ẋ, positive while compressing
    float load = 0;              // N, never pulls the wheel onto the ground
};

struct ContactFrame {
    Vec3 forward;   // f: the steered wheel forward in the ground plane; zero if the wheel faces along the normal
    Vec3 sideways;  // s = normal × f, to the wheel's right
};

struct Slips {
    float forward = 0;   // slip ratio
    float sideways = 0;  // slip angle, rad
};

struct TyreImpulses {
    float forward = 0;   // N·s along f, applied to the body at the contact
    float sideways = 0;  // N·s along s
};

// kg·m²; never zero, so a massless or pointlike wheel stays finite.
float wheelInertia(const WheelSettings& settings);
// m, from the mount point to the ground under a fully extended wheel.
float suspensionRayLength(const WheelSettings& settings);

// x₀ in m: the offset of the spring's rest point that makes the body's share of the weight settle
// at targetPosition. Without a spring or wheels it is targetPosition itself.
float restOffset(const WheelSettings& settings, float bodyMass, int wheelCount, float gravity = kStandardGravity);

// Compression, its speed and the load for a ray hit at hitDistance m, after a step of h s from
// previousCompression m. A hit beyond the ray reads fully extended.
SuspensionResult suspension(const WheelSettings& settings, float hitDistance, float previousCompression,
                            float restOffset, float h);

ContactFrame contactFrame(Vec3 wheelForward, Vec3 up, Vec3 normal, float steerDegrees);

// Forward slip ratio and sideways slip angle; quiet and finite at standstill.
Slips slips(float longitudinalSpeed, float lateralSpeed, float angularVelocity, float radius);

// The friction impulses for one step, each capped so it at most stops the sliding it was computed
// from, and together kept within the tyre's peak grip.
TyreImpulses tyreImpulses(const WheelSettings& settings, const Slips& slip, float load, const ContactMotion& motion,
                          float angularVelocity, float h);

// Near rest with no motor torque a static friction hold replaces the tyre impulses, so a parked car
// neither creeps nor jitters: the impulses that cancel the contact velocity, within the peak grip.
// Empty when the contact or the wheel moves too fast for a hold, or a motor drives the wheel.
std::optional<TyreImpulses> staticHold(const WheelSettings& settings, float load, const ContactMotion& motion,
                                       float angularVelocity, float motorTorque, float h);

// The wheel's spin over a step under its motor and brake torque and the reaction to the tyre's
// forward impulse: the brake can stop the wheel but never spins it backwards.
void integrateSpin(const WheelSettings& settings, WheelState& state, float forwardImpulse, float h);

// No ground under the wheel: fully extended, no load or slip, spinning freely under its torques.
void stepAirborne(const WheelSettings& settings, WheelState& state, float h);
// The tyre's settings on a surface: both friction curves scaled by its grip (a grip of 1 changes
// nothing, to the bit).
WheelSettings onSurface(const WheelSettings& settings, const Surface& surface);
// The tyre on the ground: takes the suspension's result, the slips, then the hold or the tyre
// impulses and the spin, and the surface's rolling resistance against the body's rolling (none on
// a hold). Returns the impulses to apply to the body. `settings` are the tyre's on that surface.
TyreImpulses stepGrounded(const WheelSettings& settings, WheelState& state, const SuspensionResult& compressed,
                          const ContactMotion& motion, float h, float rollingResistance = 0);

// The wheel's centre: on the ground at this compression, fully extended at 0.
Vec3 wheelCentre(Vec3 mount, Vec3 up, const WheelSettings& settings, float compression);
// The body's rotation, then the steer about its up, then the spin about its axle (x).
Quat wheelRotation(Quat body, float steerDegrees, float spinAngle);

}  // namespace redline
