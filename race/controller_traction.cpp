// The player car's grip, hand-brake drift and nitro.
#include <cstddef>

#include "feedback/car_effects.h"
#include "race/controller.h"
#include "race/input_manager.h"
#include "race/rear_slip.h"
#include "race/smoothing.h"

namespace redline {
namespace {

constexpr float kFrontDriftGrip = 1.1f;  // the front keeps its bite while the rear slides
constexpr float kDriftSmoothing = 0.7f;  // smoothing time in frames: the same fraction at any frame rate
constexpr float kDriftPushPerKph = 10000.0f / 400.0f;  // N per km/h while drifting
constexpr float kNitroForce = 5000;   // N
constexpr float kNitroRest = 10;      // s of boost the reserve refills to
constexpr float kNitroRefillRate = 0.5f;  // s of boost per second

}  // namespace

void controller::setGrip(float grip) {
    forwardFriction.extremumValue = forwardFriction.asymptoteValue = grip;
    sidewaysFriction.extremumValue = sidewaysFriction.asymptoteValue = grip;
}

void controller::adjustTraction() {
    const float dt = time().deltaTime();
    // Every wheel takes wheel 0's slip points and stiffness; only the grip levels are ours.
    forwardFriction = wheels[0]->forwardFriction();
    sidewaysFriction = wheels[0]->sidewaysFriction();
    if (IM->handbrake) {
        setGrip(smoothFromRest(forwardFriction.asymptoteValue, driftFactor * handBrakeFrictionMultiplier,
                               kDriftSmoothing * dt, dt));
        for (const auto& wheel : wheels) {
            wheel->setSidewaysFriction(sidewaysFriction);
            wheel->setForwardFriction(forwardFriction);
        }
        setGrip(kFrontDriftGrip);
        for (std::size_t i = 0; i < 2; ++i) {
            wheels[i]->setSidewaysFriction(sidewaysFriction);
            wheels[i]->setForwardFriction(forwardFriction);
        }
        carBody->addForce(transform().forward() * (KPH * kDriftPushPerKph));
    } else {
        // Grip grows with speed, and comes back at once when the hand brake is let go.
        setGrip(KPH * handBrakeFrictionMultiplier / 300 + 1);
        for (const auto& wheel : wheels) {
            wheel->setForwardFriction(forwardFriction);
            wheel->setSidewaysFriction(sidewaysFriction);
        }
    }
    const RearSlipVerdict verdict = judgeRearSlips({wheels[2]->groundHit(), wheels[3]->groundHit()}, IM->horizontal,
                                                   driftFactor);
    playPauseSmoke = verdict.smoke;
    driftFactor = verdict.driftFactor;
}

void controller::activateNitrus() {
    const float dt = time().deltaTime();
    if (!IM->boosting && nitrusValue <= kNitroRest)
        nitrusValue += dt * kNitroRefillRate;
    else if (nitrusValue > 0)
        nitrusValue -= dt;  // burning, or settling back to the rest level with the key up

    if (IM->boosting && nitrusValue > 0) {
        CarEffects->startNitrusEmitter();
        carBody->addForce(transform().forward() * kNitroForce);
    } else {
        CarEffects->stopNitrusEmitter();
    }
}

}  // namespace redline
