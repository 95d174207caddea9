#include "platform/physics/wheel_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace redline {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kRpmPerRadianPerSecond = 60.0f / kTwoPi;
// Floors of the slip denominators, m/s: below them a slow wheel reads a small slip instead of a
// large, noisy ratio of two tiny speeds.
constexpr float kForwardSlipSpeedFloor = 4.0f;
constexpr float kSidewaysSlipSpeedFloor = 1.0f;
// m/s of the contact and of the wheel's rim below which a wheel without motor torque is held.
constexpr float kStaticHoldSpeed = 0.2f;
constexpr float kMinimumWheelInertia = 1e-4f;  // kg·m²

float wrapRadians(float angle) {
    // fmod's own answer without the call where a wheel's angle nearly always is, less than a turn
    // outside [0, 2π): the angle itself, or one turn less (exact, by Sterbenz's lemma).
    float wrapped = 0;
    if (angle > -kTwoPi && angle < kTwoPi)
        wrapped = angle;
    else if (angle >= kTwoPi && angle < 2 * kTwoPi)
        wrapped = angle - kTwoPi;
    else
        wrapped = std::fmod(angle, kTwoPi);
    if (wrapped < 0) wrapped += kTwoPi;
    // fmod of a value just below 0 can round up to 2π itself.
    return wrapped >= kTwoPi ? 0.0f : wrapped;
}

float signOf(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

// The impulse that brings a relative speed to zero through an inverse mass; unbounded when the
// impulse cannot change that speed at all.
float impulseToStop(float relativeSpeed, float inverseMass) {
    return inverseMass > 0 ? std::fabs(relativeSpeed) / inverseMass : std::numeric_limits<float>::infinity();
}

// The friction coefficient the tyre can reach in any direction.
float peakGrip(const WheelSettings& settings) {
    const auto peak = [](const FrictionCurve& curve) {
        return std::max(curve.extremumValue, curve.asymptoteValue) * curve.stiffness;
    };
    return std::max({0.0f, peak(settings.forwardFriction), peak(settings.sidewaysFriction)});
}

// Scales the pair down so that its magnitude stays within limit.
TyreImpulses withinLimit(TyreImpulses impulses, float limit) {
    const float magnitude = std::hypot(impulses.forward, impulses.sideways);
    if (magnitude <= limit) return impulses;
    const float scale = limit / magnitude;
    return {impulses.forward * scale, impulses.sideways * scale};
}

}  // namespace

float WheelState::rpm() const { return angularVelocity * kRpmPerRadianPerSecond; }

float wheelInertia(const WheelSettings& settings) {
    return std::max(0.5f * settings.mass * settings.radius * settings.radius, kMinimumWheelInertia);
}

float suspensionRayLength(const WheelSettings& settings) { return settings.suspensionDistance + settings.radius; }

float restOffset(const WheelSettings& settings, float bodyMass, int wheelCount, float gravity) {
    const float target = settings.targetPosition * settings.suspensionDistance;
    if (wheelCount <= 0 || settings.spring <= 0) return target;
    const float weightPerWheel = bodyMass * gravity / static_cast<float>(wheelCount);
    return target - weightPerWheel / settings.spring;
}

SuspensionResult suspension(const WheelSettings& settings, float hitDistance, float previousCompression,
                            float restOffset, float h) {
    const float travel = std::max(0.0f, settings.suspensionDistance);
    const float compression = std::clamp(suspensionRayLength(settings) - hitDistance, 0.0f, travel);
    const float speed = h > 0 ? (compression - previousCompression) / h : 0.0f;
    const float load = settings.spring * (compression - restOffset) + settings.damper * speed;
    return {compression, speed, std::max(0.0f, load)};
}

ContactFrame contactFrame(Vec3 wheelForward, Vec3 up, Vec3 normal, float steerDegrees) {
    const Vec3 n = normal.normalized();
    const Vec3 steered = Quat::angleAxis(steerDegrees, up) * wheelForward;
    const Vec3 forward = (steered - n * dot(steered, n)).normalized();
    return {forward, cross(n, forward)};
}

Slips slips(float longitudinalSpeed, float lateralSpeed, float angularVelocity, float radius) {
    const float groundSpeed = std::fabs(longitudinalSpeed);
    return {(longitudinalSpeed - angularVelocity * radius) / std::max(groundSpeed, kForwardSlipSpeedFloor),
            std::atan2(lateralSpeed, std::max(groundSpeed, kSidewaysSlipSpeedFloor))};
}

TyreImpulses tyreImpulses(const WheelSettings& settings, const Slips& slip, float load, const ContactMotion& motion,
                          float angularVelocity, float h) {
    const float loadImpulse = std::max(0.0f, load) * std::max(0.0f, h);  // N·s
    const float forwardGrip = std::max(0.0f, settings.forwardFriction.evaluate(slip.forward));
    const float sidewaysGrip = std::max(0.0f, settings.sidewaysFriction.evaluate(slip.sideways));

    // Stopping the forward slide moves the body and spins the wheel back: r²/I joins the body's 1/m.
    const float rimSpeed = angularVelocity * settings.radius;
    const float spinInverseMass = settings.radius * settings.radius / wheelInertia(settings);
    const float forwardCap =
        impulseToStop(rimSpeed - motion.longitudinalSpeed, motion.inverseMassForward + spinInverseMass);
    const float sidewaysCap = impulseToStop(motion.lateralSpeed, motion.inverseMassSideways);

    const TyreImpulses capped{-signOf(slip.forward) * std::min(forwardGrip * loadImpulse, forwardCap),
                              -signOf(slip.sideways) * std::min(sidewaysGrip * loadImpulse, sidewaysCap)};
    return withinLimit(capped, peakGrip(settings) * loadImpulse);
}

std::optional<TyreImpulses> staticHold(const WheelSettings& settings, float load, const ContactMotion& motion,
                                       float angularVelocity, float motorTorque, float h) {
    // A driven wheel is never held, so its speeds need no working out.
    if (motorTorque != 0) return std::nullopt;
    const float contactSpeed = std::hypot(motion.longitudinalSpeed, motion.lateralSpeed);
    const float rimSpeed = std::fabs(angularVelocity * settings.radius);
    if (contactSpeed >= kStaticHoldSpeed || rimSpeed >= kStaticHoldSpeed) return std::nullopt;

    // An immovable body needs no hold.
    const auto cancel = [](float speed, float inverseMass) { return inverseMass > 0 ? -speed / inverseMass : 0.0f; };
    const TyreImpulses cancelling{cancel(motion.longitudinalSpeed, motion.inverseMassForward),
                                  cancel(motion.lateralSpeed, motion.inverseMassSideways)};
    return withinLimit(cancelling, peakGrip(settings) * std::max(0.0f, load) * std::max(0.0f, h));
}

void integrateSpin(const WheelSettings& settings, WheelState& state, float forwardImpulse, float h) {
    const float inertia = wheelInertia(settings);
    float omega = state.angularVelocity + (h * state.motorTorque - forwardImpulse * settings.radius) / inertia;
    const float brakeDelta = std::max(0.0f, state.brakeTorque) * h / inertia;
    omega = brakeDelta >= std::fabs(omega) ? 0.0f : omega - std::copysign(brakeDelta, omega);
    // Implicit damping: it slows the wheel without ever reversing it, whatever the step.
    omega /= 1 + std::max(0.0f, settings.wheelDampingRate) * h / inertia;
    state.angularVelocity = omega;
    state.spinAngle = wrapRadians(state.spinAngle + omega * h);
}

void stepAirborne(const WheelSettings& settings, WheelState& state, float h) {
    state.grounded = false;
    state.compression = 0;
    state.load = 0;
    state.forwardSlip = 0;
    state.sidewaysSlip = 0;
    integrateSpin(settings, state, 0, h);
}

WheelSettings onSurface(const WheelSettings& settings, const Surface& surface) {
    WheelSettings on = settings;
    on.forwardFriction.stiffness *= surface.grip;
    on.sidewaysFriction.stiffness *= surface.grip;
    return on;
}

TyreImpulses stepGrounded(const WheelSettings& settings, WheelState& state, const SuspensionResult& compressed,
                          const ContactMotion& motion, float h, float rollingResistance) {
    state.grounded = true;
    state.compression = compressed.compression;
    state.load = compressed.load;
    const Slips slip = slips(motion.longitudinalSpeed, motion.lateralSpeed, state.angularVelocity, settings.radius);
    state.forwardSlip = slip.forward;
    state.sidewaysSlip = slip.sideways;

    const float vehicleTorque = std::fabs(state.motorTorque) + state.otherWheelsMotorTorque;
    if (const auto hold = staticHold(settings, state.load, motion, state.angularVelocity, vehicleTorque, h)) {
        // A held wheel stands with the car.
        state.angularVelocity = 0;
        return *hold;
    }
    TyreImpulses impulses = tyreImpulses(settings, slip, state.load, motion, state.angularVelocity, h);
    integrateSpin(settings, state, impulses.forward, h);
    // Soft ground drags on the body, not on the wheel's spin; it at most stops the rolling.
    if (rollingResistance > 0) {
        const float drag = std::min(rollingResistance * state.load * std::max(0.0f, h),
                                    impulseToStop(motion.longitudinalSpeed, motion.inverseMassForward));
        impulses.forward -= signOf(motion.longitudinalSpeed) * drag;
    }
    return impulses;
}

Vec3 wheelCentre(Vec3 mount, Vec3 up, const WheelSettings& settings, float compression) {
    return mount - up * (settings.suspensionDistance - compression);
}

Quat wheelRotation(Quat body, float steerDegrees, float spinAngle) {
    return body * Quat::angleAxis(steerDegrees, Vec3::up()) * Quat::angleAxis(spinAngle * kRadToDeg, Vec3::right());
}

}  // namespace redline
