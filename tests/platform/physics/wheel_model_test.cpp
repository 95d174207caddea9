#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/wheel_model.h"

namespace redline {
namespace {

// The default wheel: I = ½·20·0.34² = 1.156 kg·m², so r²/I = 0.1 1/kg.
constexpr float kStep = 0.02f;          // s, one physics step at 50 Hz
constexpr float kQuarterMass = 300;     // kg, a quarter of a 1200 kg car
constexpr float kQuarterWeight = 2943;  // N, 300 kg · 9.81 m/s²
constexpr float kQuarterInverseMass = 1 / kQuarterMass;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

ContactMotion quarterCarMotion(float longitudinalSpeed, float lateralSpeed = 0) {
    return {longitudinalSpeed, lateralSpeed, kQuarterInverseMass, kQuarterInverseMass};
}

TEST(WheelSuspension, RestOffsetSettlesTheStaticLoadAtTheTargetPosition) {
    const struct {
        const char* what;
        float bodyMass;        // kg
        int wheels;
        float spring;          // N/m
        float targetPosition;  // 0..1
        float offset;          // m, x₀
        float weightPerWheel;  // N, the load at rest
    } cases[] = {
        {"1200 kg car on 4 wheels: 0.5·0.25 − 2943/35000", 1200, 4, 35000, 0.5f, 0.0409143f, 2943},
        {"800 kg on 2 soft-set wheels preloads the spring: 0.075 − 3924/35000", 800, 2, 35000, 0.3f, -0.0371143f,
         3924},
        {"1500 kg on 4 stiff wheels: 0.175 − 3678.75/50000", 1500, 4, 50000, 0.7f, 0.101425f, 3678.75f},
    };
    for (const auto& c : cases) {
        WheelSettings settings;
        settings.spring = c.spring;
        settings.targetPosition = c.targetPosition;
        const float offset = restOffset(settings, c.bodyMass, c.wheels);
        EXPECT_NEAR(offset, c.offset, 1e-5f) << c.what;

        const float restingCompression = c.targetPosition * settings.suspensionDistance;
        const float hitDistance = suspensionRayLength(settings) - restingCompression;
        const SuspensionResult rest = suspension(settings, hitDistance, restingCompression, offset, kStep);
        EXPECT_NEAR(rest.compression, restingCompression, 1e-5f) << c.what;
        EXPECT_NEAR(rest.load, c.weightPerWheel, 0.5f) << c.what;
    }
}

TEST(WheelSuspension, RestOffsetWithoutWheelsOrSpringIsTheTargetItself) {
    WheelSettings settings;
    EXPECT_FLOAT_EQ(restOffset(settings, 1200, 0), 0.125f);
    settings.spring = 0;
    EXPECT_FLOAT_EQ(restOffset(settings, 1200, 4), 0.125f);
}

TEST(WheelSuspension, CompressionIsClampedAndTheLoadNeverPulls) {
    const WheelSettings settings;     // ray 0.59 m, travel 0.25 m
    const float offset = 0.0409143f;  // the 1200 kg car's rest offset
    const struct {
        const char* what;
        float hitDistance, previous, h;  // m, m, s
        float compression, speed, load;  // m, m/s, N
    } cases[] = {
        {"ground beyond the ray: fully extended, the spring may not pull", 0.8f, 0, kStep, 0, 0, 0},
        {"ground at the mount: fully compressed", 0, 0.25f, kStep, 0.25f, 0, 7318.0f},
        {"compressing at 1 m/s adds the damper's 4500 N", 0.445f, 0.125f, kStep, 0.145f, 1, 8143.0f},
        {"extending at 1 m/s would pull: no load", 0.485f, 0.125f, kStep, 0.105f, -1, 0},
        {"a zero step has no compression speed", 0.465f, 0, 0, 0.125f, 0, 2943},
    };
    for (const auto& c : cases) {
        const SuspensionResult result = suspension(settings, c.hitDistance, c.previous, offset, c.h);
        EXPECT_NEAR(result.compression, c.compression, 1e-5f) << c.what;
        EXPECT_NEAR(result.compressionSpeed, c.speed, 1e-3f) << c.what;
        EXPECT_NEAR(result.load, c.load, 0.5f) << c.what;
    }
}

TEST(WheelContact, FrameFollowsTheSteerAndTheGround) {
    const float halfRoot2 = std::sqrt(0.5f);
    const struct {
        const char* what;
        Vec3 wheelForward, normal;
        float steerDegrees;
        Vec3 forward, sideways;
    } cases[] = {
        {"straight on flat ground", Vec3::forward(), Vec3::up(), 0, Vec3::forward(), Vec3::right()},
        {"steered 90° right", Vec3::forward(), Vec3::up(), 90, Vec3::right(), {0, 0, -1}},
        {"steered 30° left", Vec3::forward(), Vec3::up(), -30, {-0.5f, 0, 0.8660254f}, {0.8660254f, 0, 0.5f}},
        {"climbing a 45° slope", Vec3::forward(), {0, halfRoot2, -halfRoot2}, 0, {0, halfRoot2, halfRoot2},
         Vec3::right()},
        {"an unnormalised normal", Vec3::forward(), {0, 3, 0}, 0, Vec3::forward(), Vec3::right()},
        {"facing into the ground: no direction to push along", {0, -1, 0}, Vec3::up(), 0, Vec3::zero(),
         Vec3::zero()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContactFrame frame = contactFrame(c.wheelForward, Vec3::up(), c.normal, c.steerDegrees);
        expectNear(frame.forward, c.forward);
        expectNear(frame.sideways, c.sideways);
    }
}

TEST(WheelSlip, SignsAndFloorsOfTheSlips) {
    const struct {
        const char* what;
        float longitudinalSpeed, lateralSpeed, angularVelocity, radius;  // m/s, m/s, rad/s, m
        float forward, sideways;
    } cases[] = {
        {"standstill reads no slip", 0, 0, 0, 0.34f, 0, 0},
        {"rolling at 20 m/s", 20, 0, 58.823529f, 0.34f, 0, 0},
        {"driving harder than the ground: rim 12 m/s on 10 m/s", 10, 0, 35.294118f, 0.34f, -0.2f, 0},
        {"locked while braking at 10 m/s", 10, 0, 0, 0.34f, 1, 0},
        {"locked while braking in reverse", -10, 0, 0, 0.34f, -1, 0},
        {"spinning at standstill over the 4 m/s floor: rim 2 m/s", 0, 0, 5.8823529f, 0.34f, -0.5f, 0},
        {"locked at 1 m/s over the floor", 1, 0, 0, 0.34f, 0.25f, 0},
        {"sliding right at 1 m/s while driving at 10 m/s: atan(0.1)", 10, 1, 29.411765f, 0.34f, 0, 0.0996687f},
        {"sliding left at standstill over the 1 m/s floor: atan(−0.5)", 0, -0.5f, 0, 0.34f, 0, -0.4636476f},
        {"sliding sideways at 10 m/s: atan(10)", 0, 10, 0, 0.34f, 0, 1.4711277f},
        {"a wheel without radius slides like a block", 5, 0, 100, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const Slips slip = slips(c.longitudinalSpeed, c.lateralSpeed, c.angularVelocity, c.radius);
        EXPECT_NEAR(slip.forward, c.forward, 1e-5f) << c.what;
        EXPECT_NEAR(slip.sideways, c.sideways, 1e-5f) << c.what;
    }
}

// The tyre impulses of the default wheel with a quarter car's mass at the contact.
TyreImpulses quarterCarImpulses(const WheelSettings& settings, float longitudinalSpeed, float lateralSpeed,
                                float angularVelocity, float load, const ContactMotion& motion) {
    const Slips slip = slips(longitudinalSpeed, lateralSpeed, angularVelocity, settings.radius);
    return tyreImpulses(settings, slip, load, motion, angularVelocity, kStep);
}

TEST(WheelTyre, GripPushesAgainstTheSlip) {
    // N·h = 3000 N · 0.02 s = 60 N·s; speeds high enough that the caps stay out of the way.
    const float load = 3000;
    const struct {
        const char* what;
        float longitudinalSpeed, lateralSpeed, angularVelocity;  // m/s, m/s, rad/s
        float forward, sideways;                                 // N·s
    } cases[] = {
        {"driving: rim 60 m/s on 50 m/s, slip −0.2 grips 0.625", 50, 0, 176.47059f, 37.5f, 0},
        {"braking: rim 40 m/s on 50 m/s, slip 0.2 grips 0.625", 50, 0, 117.64706f, -37.5f, 0},
        {"spinning at the extremum slip −0.4: full grip forward", 50, 0, 205.88235f, 60, 0},
        {"locked at 50 m/s: the asymptote's half grip", 50, 0, 0, -30, 0},
        {"sliding right at the extremum angle 0.2 rad: full grip to the left", 50, 10.135511f, 147.05882f, 0, -60},
        {"sliding left far past the extremum: the asymptote's 0.75", 50, -50, 147.05882f, 0, 45},
        {"rolling straight", 50, 0, 147.05882f, 0, 0},
    };
    const WheelSettings settings;
    for (const auto& c : cases) {
        const TyreImpulses j = quarterCarImpulses(settings, c.longitudinalSpeed, c.lateralSpeed, c.angularVelocity,
                                                  load, quarterCarMotion(c.longitudinalSpeed, c.lateralSpeed));
        EXPECT_NEAR(j.forward, c.forward, 0.01f) << c.what;
        EXPECT_NEAR(j.sideways, c.sideways, 0.01f) << c.what;
    }
}

TEST(WheelTyre, ImpulsesStopTheSlideButNeverReverseIt) {
    const WheelSettings settings;
    const float inertia = wheelInertia(settings);
    const struct {
        const char* what;
        float longitudinalSpeed, lateralSpeed, angularVelocity;  // m/s, m/s, rad/s
        float inverseMass;                                       // 1/kg at the contact
        float load;                                              // N
        bool stopsTheSlide;  // the grip is enough to end the slide within the step
    } cases[] = {
        {"wheelspin at standstill, rim 3.4 m/s", 0, 0, 10, kQuarterInverseMass, 10000, true},
        {"slight wheelspin at speed under a heavy load", 20, 0, 60, kQuarterInverseMass, 10000, true},
        {"slight wheelspin at speed grips too little to end it", 20, 0, 60, kQuarterInverseMass, 1000, false},
        {"a locked wheel at 20 m/s keeps sliding", 20, 0, 0, kQuarterInverseMass, kQuarterWeight, false},
        {"a light body at the contact", 5, 0, 0, 1.0f / 50, 10000, true},
        {"an immovable body: only the wheel spins up", 5, 0, 0, 0, 10000, true},
        {"a slow sideways slide", 0, 0.5f, 0, kQuarterInverseMass, 12000, true},
        {"a fast sideways slide keeps sliding", 10, 8, 29.411765f, kQuarterInverseMass, kQuarterWeight, false},
    };
    for (const auto& c : cases) {
        const ContactMotion motion{c.longitudinalSpeed, c.lateralSpeed, c.inverseMass, c.inverseMass};
        const TyreImpulses j =
            quarterCarImpulses(settings, c.longitudinalSpeed, c.lateralSpeed, c.angularVelocity, c.load, motion);
        // The impulse moves the body along f and s and spins the wheel back.
        const float forwardSlide = c.angularVelocity * settings.radius - c.longitudinalSpeed;
        const float forwardAfter = (c.angularVelocity - j.forward * settings.radius / inertia) * settings.radius -
                                   (c.longitudinalSpeed + j.forward * c.inverseMass);
        const float lateralAfter = c.lateralSpeed + j.sideways * c.inverseMass;
        EXPECT_GE(forwardAfter * forwardSlide, -1e-4f) << c.what;
        EXPECT_GE(lateralAfter * c.lateralSpeed, -1e-4f) << c.what;
        EXPECT_LE(std::fabs(forwardAfter), std::fabs(forwardSlide) + 1e-5f) << c.what;
        EXPECT_LE(std::fabs(lateralAfter), std::fabs(c.lateralSpeed) + 1e-5f) << c.what;
        if (c.stopsTheSlide) {
            EXPECT_NEAR(forwardAfter, 0, 1e-3f) << c.what;
            EXPECT_NEAR(lateralAfter, 0, 1e-3f) << c.what;
        } else {
            EXPECT_GT(std::hypot(forwardAfter, lateralAfter), 0.1f) << c.what;
        }
    }
}

TEST(WheelTyre, CombinedSlipStaysInsideThePeakGrip) {
    // Spinning at the extremum: rim 70 m/s on 50 m/s is −0.4; 10.1355 m/s sideways is 0.2 rad.
    const float load = 3000;  // N·h = 60 N·s
    const FrictionCurve standard{0.4f, 1, 0.8f, 0.5f, 1};
    const struct {
        const char* what;
        FrictionCurve forwardFriction;
        float angularVelocity, lateralSpeed;  // rad/s, m/s
        float forward, sideways;              // N·s
    } cases[] = {
        {"both at full grip share the circle of grip 1", standard, 205.88235f, 10.135511f, 42.426407f, -42.426407f},
        {"a forward stiffness of 2 widens the circle to 2", {0.4f, 1, 0.8f, 0.5f, 2}, 205.88235f, 10.135511f,
         107.33126f, -53.665631f},
        {"pure forward slip keeps its whole grip", standard, 205.88235f, 0, 60, 0},
        {"a curve rising to its asymptote is not cut below it: locked, 1.2", {0.4f, 1, 0.8f, 1.2f, 1}, 0, 0, -72, 0},
    };
    for (const auto& c : cases) {
        WheelSettings settings;
        settings.forwardFriction = c.forwardFriction;
        const TyreImpulses j = quarterCarImpulses(settings, 50, c.lateralSpeed, c.angularVelocity, load,
                                                  quarterCarMotion(50, c.lateralSpeed));
        EXPECT_NEAR(j.forward, c.forward, 0.01f) << c.what;
        EXPECT_NEAR(j.sideways, c.sideways, 0.01f) << c.what;
    }
}

TEST(WheelTyre, DegenerateInputsStayFiniteAndQuiet) {
    WheelSettings massless;
    massless.mass = 0;
    WheelSettings pointlike;
    pointlike.radius = 0;
    const struct {
        const char* what;
        WheelSettings settings;
        float load, h;  // N, s
        float inverseMass;
        bool pushes;
    } cases[] = {
        {"no load", {}, 0, kStep, kQuarterInverseMass, false},
        {"a zero step", {}, kQuarterWeight, 0, kQuarterInverseMass, false},
        {"a massless wheel", massless, kQuarterWeight, kStep, kQuarterInverseMass, true},
        {"a wheel without radius", pointlike, kQuarterWeight, kStep, kQuarterInverseMass, true},
        {"an immovable body", {}, kQuarterWeight, kStep, 0, true},
        {"a wheel without radius on an immovable body", pointlike, kQuarterWeight, kStep, 0, true},
    };
    for (const auto& c : cases) {
        // Spinning and sliding at once, so both impulses are asked for.
        const ContactMotion motion{3, 1, c.inverseMass, c.inverseMass};
        const Slips slip = slips(3, 1, 30, c.settings.radius);
        const TyreImpulses j = tyreImpulses(c.settings, slip, c.load, motion, 30, c.h);
        ASSERT_TRUE(std::isfinite(j.forward) && std::isfinite(j.sideways)) << c.what;
        EXPECT_EQ(std::hypot(j.forward, j.sideways) > 0, c.pushes) << c.what;
        EXPECT_LE(std::hypot(j.forward, j.sideways), c.load * c.h + 1e-3f) << c.what;

        WheelState state{.motorTorque = 300, .angularVelocity = 30};
        integrateSpin(c.settings, state, j.forward, c.h);
        EXPECT_TRUE(std::isfinite(state.angularVelocity) && std::isfinite(state.spinAngle)) << c.what;
    }
}

TEST(WheelHold, NearRestWithoutMotorTheContactIsHeld) {
    const struct {
        const char* what;
        float longitudinalSpeed, lateralSpeed, angularVelocity;  // m/s, m/s, rad/s
        float motorTorque;                                       // N·m
        float load;                                              // N
        float inverseMass;                                       // 1/kg
        bool holds;
        float forward, sideways;  // N·s
    } cases[] = {
        {"creeping forward at 0.1 m/s: cancelled", 0.1f, 0, 0.29f, 0, kQuarterWeight, kQuarterInverseMass, true,
         -30, 0},
        {"creeping back and sideways: both cancelled", -0.05f, 0.1f, 0, 0, kQuarterWeight, kQuarterInverseMass,
         true, 15, -30},
        {"a light load holds only what static friction can: μ·N·h = 2 N·s", 0.19f, 0, 0, 0, 100,
         kQuarterInverseMass, true, -2, 0},
        {"an immovable body needs no hold", 0.1f, 0, 0, 0, kQuarterWeight, 0, true, 0, 0},
        {"motor torque drives off instead", 0.1f, 0, 0, 50, kQuarterWeight, kQuarterInverseMass, false, 0, 0},
        {"reverse torque drives off too", 0, 0, 0, -50, kQuarterWeight, kQuarterInverseMass, false, 0, 0},
        {"rolling at 0.3 m/s is not rest", 0.3f, 0, 0.88f, 0, kQuarterWeight, kQuarterInverseMass, false, 0, 0},
        {"a wheel still spinning on a standing car", 0, 0, 5, 0, kQuarterWeight, kQuarterInverseMass, false, 0, 0},
    };
    const WheelSettings settings;
    for (const auto& c : cases) {
        const ContactMotion motion{c.longitudinalSpeed, c.lateralSpeed, c.inverseMass, c.inverseMass};
        const auto hold = staticHold(settings, c.load, motion, c.angularVelocity, c.motorTorque, kStep);
        ASSERT_EQ(hold.has_value(), c.holds) << c.what;
        if (!hold) continue;
        EXPECT_NEAR(hold->forward, c.forward, 1e-3f) << c.what;
        EXPECT_NEAR(hold->sideways, c.sideways, 1e-3f) << c.what;
    }
}

TEST(WheelSpin, MotorBrakeAndTyreReaction) {
    // Without damping; I = 1.156 kg·m², so 100 N·m for 0.02 s is 1.7301 rad/s.
    WheelSettings settings;
    settings.wheelDampingRate = 0;
    const struct {
        const char* what;
        float angularVelocity, motorTorque, brakeTorque, forwardImpulse, h;  // rad/s, N·m, N·m, N·s, s
        float after;                                                         // rad/s
    } cases[] = {
        {"the motor spins a free wheel up", 0, 100, 0, 0, kStep, 1.7301038f},
        {"the tyre's forward push spins the wheel back: 17 N·s · 0.34 m / I", 10, 0, 0, 17, kStep, 5},
        {"the brake slows a fast wheel by 17.30 rad/s", 50, 0, 1000, 0, kStep, 32.698962f},
        {"the brake slows a wheel spinning backwards", -50, 0, 1000, 0, kStep, -32.698962f},
        {"the brake locks a slow wheel instead of reversing it", 10, 0, 1000, 0, kStep, 0},
        {"the brake locks a slow backward wheel at 0", -10, 0, 1000, 0, kStep, 0},
        {"the brake holds the wheel against a weaker motor", 0, 300, 1000, 0, kStep, 0},
        {"the brake works after the tyre's reaction", 10, 0, 1000, -17, kStep, 0},
        {"a negative brake torque never spins the wheel up", 10, 0, -1000, 0, kStep, 10},
        {"a zero step changes nothing", 10, 300, 1000, 0, 0, 10},
    };
    for (const auto& c : cases) {
        WheelState state{.motorTorque = c.motorTorque, .brakeTorque = c.brakeTorque,
                         .angularVelocity = c.angularVelocity};
        integrateSpin(settings, state, c.forwardImpulse, c.h);
        EXPECT_NEAR(state.angularVelocity, c.after, 1e-4f) << c.what;
    }
}

TEST(WheelSpin, DampingSlowsAFreeWheelAlikeAtAnyStep) {
    // 0.25 N·m·s on 1.156 kg·m²: after 10 s about 100·e^(−2.163) = 11.5 rad/s is left.
    for (const int substeps : {1, 5}) {
        const WheelSettings settings;
        WheelState state{.angularVelocity = 100};
        float previous = state.angularVelocity;
        for (int i = 0; i < 500 * substeps; ++i) {
            stepAirborne(settings, state, kStep / static_cast<float>(substeps));
            ASSERT_LT(state.angularVelocity, previous);
            previous = state.angularVelocity;
        }
        EXPECT_NEAR(state.angularVelocity, 11.5f, 0.2f) << substeps << " substeps";
    }
}

TEST(WheelSpin, RpmAndTheWrappedSpinAngle) {
    const struct {
        const char* what;
        float angularVelocity;  // rad/s, held for 1 s without damping
        float rpm;
        float spinAngle;  // rad
    } cases[] = {
        {"one turn a second", 6.2831853f, 60, 0},
        {"one turn a second backwards", -6.2831853f, -60, 0},
        {"10 rad wraps past a turn", 10, 95.492966f, 3.7168147f},
        {"backwards 1 rad wraps from the top", -1, -9.5492966f, 5.2831853f},
        {"standing", 0, 0, 0},
    };
    WheelSettings settings;
    settings.wheelDampingRate = 0;
    for (const auto& c : cases) {
        WheelState state{.angularVelocity = c.angularVelocity};
        EXPECT_NEAR(state.rpm(), c.rpm, 1e-3f) << c.what;
        stepAirborne(settings, state, 1);
        EXPECT_NEAR(state.spinAngle, c.spinAngle, 1e-4f) << c.what;
        EXPECT_GE(state.spinAngle, 0) << c.what;
        EXPECT_LT(state.spinAngle, 6.2831853f) << c.what;
    }
}

TEST(WheelAirborne, ReadsNoContactAndSpinsFreely) {
    const WheelSettings settings;
    WheelState state{.motorTorque = 100, .compression = 0.1f, .grounded = true, .load = 3000, .forwardSlip = -0.3f,
                     .sidewaysSlip = 0.1f};
    stepAirborne(settings, state, kStep);
    EXPECT_FALSE(state.grounded);
    EXPECT_EQ(state.compression, 0);
    EXPECT_EQ(state.load, 0);
    EXPECT_EQ(state.forwardSlip, 0);
    EXPECT_EQ(state.sidewaysSlip, 0);
    EXPECT_GT(state.angularVelocity, 1.7f);  // the motor's 1.73 rad/s, less a little damping
}

TEST(WheelPose, CentreTouchesTheGroundAndRotationStacksSteerOnSpin) {
    const WheelSettings settings;
    const Vec3 mount{0, 1, 0};
    // Ground 0.49 m below the mount: 0.1 m compressed, the tyre's bottom on the ground at y = 0.51.
    const SuspensionResult hit = suspension(settings, 0.49f, 0.1f, 0.04f, kStep);
    const Vec3 grounded = wheelCentre(mount, Vec3::up(), settings, hit.compression);
    EXPECT_NEAR(grounded.y - settings.radius, 0.51f, 1e-5f);
    expectNear(wheelCentre(mount, Vec3::up(), settings, 0), {0, 0.75f, 0});

    // A quarter turn of spin rolls the top of the wheel forward; the steer then turns it right.
    expectNear(wheelRotation(Quat::identity(), 0, 1.5707963f) * Vec3::up(), Vec3::forward());
    expectNear(wheelRotation(Quat::identity(), 90, 1.5707963f) * Vec3::up(), Vec3::right());
    expectNear(wheelRotation(Quat::euler(0, 90, 0), 90, 0) * Vec3::forward(), {0, 0, -1});
}

// A point mass of a quarter car on one wheel on flat ground, moving along the wheel's forward.
struct QuarterCar {
    WheelSettings settings;
    WheelState wheel;
    float speed = 0;  // m/s
    Surface ground;

    // One physics step of h seconds, split into substeps below 5 m/s as the wheel collider does.
    void step(float h, int substepsWhenSlow = 1) {
        const int substeps = std::fabs(speed) < 5 ? substepsWhenSlow : 1;
        const float substep = h / static_cast<float>(substeps);
        const SuspensionResult atRest{0.125f, 0, kQuarterWeight};
        for (int i = 0; i < substeps; ++i)
            speed += stepGrounded(onSurface(settings, ground), wheel, atRest, quarterCarMotion(speed), substep,
                                  ground.rollingResistance).forward / kQuarterMass;
    }
};

TEST(WheelQuarterCar, ConstantMotorTorqueAcceleratesSmoothly) {
    // Newton for the rolling quarter car: 300 N·m less the wheel's damping 0.25 N·m·s·ω, at 0.34 m,
    // on 300 kg plus the wheel's I/r² = 10 kg: 2.85 m/s² from rest, 2.75 m/s² at 14 m/s.
    const auto newton = [](float speed) { return (300 - 0.25f * speed / 0.34f) / 0.34f / 310; };
    QuarterCar car;
    car.wheel.motorTorque = 300;
    for (int i = 0; i < 250; ++i) {
        const float before = car.speed;
        car.step(kStep);
        ASSERT_LE(car.wheel.forwardSlip, 0) << "step " << i;
        // The tyre never lets the ground overtake the driven wheel, so the slip cannot swing.
        ASSERT_GE(car.wheel.angularVelocity * car.settings.radius, car.speed - 1e-4f) << "step " << i;
        // The tyre answers the motor from the second step on.
        if (i > 0) {
            ASSERT_NEAR((car.speed - before) / kStep, newton(before), 0.02f) << "step " << i;
        }
    }
    EXPECT_NEAR(car.speed, 13.9f, 0.15f);
}

TEST(WheelQuarterCar, BrakeStopsTheCarWithoutRollingBack) {
    // From 20 m/s. A firm brake below the grip limit decelerates by 500 N·m / 0.34 m on 310 kg,
    // 4.74 m/s²: 4.22 s. A locked wheel slides with a grip between the asymptote's 0.5 and the
    // extremum's 1: between 2.04 s and 4.08 s. At 50 Hz alone the last few m/s take longer, as the
    // tyre's cap assumes the braked wheel could spin up.
    const struct {
        const char* what;
        float brakeTorque;       // N·m
        int substepsWhenSlow;    // below 5 m/s
        float earliest, latest;  // s, the stop
    } cases[] = {
        {"a firm brake at 50 Hz", 500, 1, 4.2f, 6},
        {"a firm brake with substeps when slow", 500, 5, 4.1f, 4.4f},
        {"a locking brake at 50 Hz", 3000, 1, 2.04f, 6},
        {"a locking brake with substeps when slow", 3000, 5, 2.04f, 4.2f},
    };
    for (const auto& c : cases) {
        QuarterCar car;
        car.speed = 20;
        car.wheel.angularVelocity = 20 / car.settings.radius;
        car.wheel.brakeTorque = c.brakeTorque;
        float stoppedAt = -1;
        for (int i = 0; i < 500; ++i) {
            const float before = car.speed;
            car.step(kStep, c.substepsWhenSlow);
            ASSERT_LE(car.speed, before) << c.what << ", step " << i;
            ASSERT_GE(car.speed, -1e-6f) << c.what << ", step " << i;
            ASSERT_GE(car.wheel.angularVelocity, 0) << c.what << ", step " << i;
            if (stoppedAt < 0 && std::fabs(car.speed) < 1e-6f) stoppedAt = static_cast<float>(i + 1) * kStep;
        }
        EXPECT_GE(stoppedAt, c.earliest) << c.what;
        EXPECT_LE(stoppedAt, c.latest) << c.what;
        EXPECT_EQ(car.wheel.angularVelocity, 0) << c.what;
        EXPECT_LT(std::fabs(car.wheel.forwardSlip), 0.05f) << c.what;
    }
}

TEST(WheelQuarterCar, ParkedCarNeitherCreepsNorJitters) {
    // Coasting to a stop without the brake: the hold takes over and the wheel stands with the car.
    QuarterCar car;
    car.speed = 0.05f;
    car.wheel.angularVelocity = 0.05f / car.settings.radius;
    for (int i = 0; i < 500; ++i) {
        car.step(kStep);
        ASSERT_EQ(car.wheel.angularVelocity, 0) << "step " << i;
    }
    EXPECT_NEAR(car.speed, 0, 1e-6f);
    EXPECT_LT(std::fabs(car.wheel.forwardSlip), 0.05f);
    EXPECT_LT(std::fabs(car.wheel.sidewaysSlip), 0.05f);
}

// Grip scales every impulse of the tyre, within its caps; the road's grip of 1 must leave every bit
// of them as it was, or every race on the road would change.
TEST(WheelSurface, GripScalesTheTyreAndTheRoadsGripChangesNothing) {
    const WheelSettings settings;
    Surface grass;
    grass.grip = 0.6f;
    const struct {
        float longitudinalSpeed, lateralSpeed, angularVelocity;  // m/s, m/s, rad/s
    } cases[] = {{50, 0, 176.47059f}, {50, 0, 0}, {50, 10.135511f, 147.05882f}, {50, -50, 147.05882f}, {30, 4, 60}, {0.1f, 0.05f, 0}};
    for (const auto& c : cases) {
        const auto impulses = [&](const WheelSettings& on) {
            return quarterCarImpulses(on, c.longitudinalSpeed, c.lateralSpeed, c.angularVelocity, 3000,
                                      quarterCarMotion(c.longitudinalSpeed, c.lateralSpeed));
        };
        const TyreImpulses asphalt = impulses(settings), road = impulses(onSurface(settings, Surface{})),
                           soft = impulses(onSurface(settings, grass));
        EXPECT_EQ(road.forward, asphalt.forward) << c.longitudinalSpeed << ", " << c.lateralSpeed;
        EXPECT_EQ(road.sideways, asphalt.sideways) << c.longitudinalSpeed << ", " << c.lateralSpeed;
        if (c.longitudinalSpeed > 1) {  // beyond the caps
            EXPECT_NEAR(soft.forward, 0.6f * asphalt.forward, 1e-3f) << c.longitudinalSpeed << ", " << c.lateralSpeed;
            EXPECT_NEAR(soft.sideways, 0.6f * asphalt.sideways, 1e-3f) << c.longitudinalSpeed << ", " << c.lateralSpeed;
        }
    }
}

// A coasting quarter car on soft ground: the drag is the rolling resistance times the load, on top of
// the road's own slowing, and it stops the car without ever pushing it back.
TEST(WheelSurface, RollingResistanceSlowsARollingCarAndNeverPushesItBack) {
    const auto coast = [](float rollingResistance, float from, float seconds) {
        QuarterCar car;
        car.ground.rollingResistance = rollingResistance;
        car.speed = from;
        car.wheel.angularVelocity = from / car.settings.radius;
        for (float time = 0; time < seconds; time += kStep) {
            car.step(kStep, 5);
            EXPECT_GE(car.speed, -1e-6f) << rollingResistance;
        }
        return car.speed;
    };
    const float roadLoss = 20 - coast(0, 20, 1), softLoss = 20 - coast(0.14f, 20, 1);
    // 0.14 · 2943 N on 300 kg: 1.37 m/s² more, less the part the wheel's spin takes up.
    EXPECT_NEAR(softLoss - roadLoss, 0.14f * 9.81f, 0.15f);
    EXPECT_EQ(coast(0.14f, 1, 3), 0);
}

}  // namespace
}  // namespace redline
