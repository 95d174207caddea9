/*
 * Turns the state of the player's car into smoke, dust, skid trails, lamps and nitro flames. Each
 * physics step samples the ground under the rear wheels once and hands that result to the trails
 * and the dust tint, then sets smoke and lights from speed and input. A flag per effect remembers
 * what was last applied, so emitters and sounds are touched on a change only. Nitro's flag lives
 * in the controller, where the race camera reads it too.
 */
#include "feedback/car_effects.h"

#include <algorithm>

#include "platform/physics/wheel_collider.h"
#include "race/controller.h"
#include "race/input_manager.h"

namespace redline {
namespace {

constexpr int kSmokePerKph = 10;      // particles per second per km/h
constexpr int kSmokeCap = 2000;       // particles per second
constexpr float kStandingKph = 1.0f;  // at or below this the car counts as standing: lights on
constexpr Color kBrakeGlow = Color{1, 0, 0, 1} * 5;  // past full brightness, so the lamps bloom
constexpr Color kBrakeDark{0, 0, 0, 1};
constexpr Color kDust{0.6f, 0.52f, 0.38f, 0.14f};  // dry earth, about as thin as the tyre smoke
constexpr std::size_t kFirstRearWheel = 2;

}  // namespace

// The fields combine in opposite ways: one dusty wheel is enough for dust, while one wheel on
// ground without marks is enough to stop them. A wheel on dusty, markless ground beside one on
// plain road gives dust true, marks false.
TyreTrace tyreTraceOn(const std::vector<Surface>& underRearWheels) {
    TyreTrace trace;
    for (const Surface& ground : underRearWheels) {
        trace.dust = trace.dust || ground.dust;
        trace.marks = trace.marks && ground.skidMarks;
    }
    return trace;
}

void carEffects::describe(Describe<carEffects>& d) {
    d.field("brakeLights", &carEffects::brakeLights)
        .field("skidClip", &carEffects::skidClip)
        .field("tireMarks", &carEffects::tireMarks)
        .field("smoke", &carEffects::smoke)
        .field("nitrusSmoke", &carEffects::nitrusSmoke);
}

bool carEffects::isAI() const { return object().compareTag("AI"); }

void carEffects::onStart() {
    // Leaving here keeps controller_ null on AI cars, which also makes the nitro methods do
    // nothing for them.
    if (isAI()) return;
    controller_ = getComponent<controller>();
    IM_ = getComponent<inputManager>();
    // An empty slot still gets a colour, so that index i means the same emitter in both lists.
    for (const auto& emitter : smoke) smokeColours_.push_back(emitter ? emitter->startColor : Color{});
}

void carEffects::onPhysicsStep() {
    // The helpers below use controller_ and IM_ without checking them again.
    if (isAI() || !controller_ || !IM_) return;
    const TyreTrace trace = traceUnderRearWheels();
    chectDrift(trace);
    showDust(trace.dust);
    activateSmoke();
    activateLights();
}

void carEffects::startNitrusEmitter() {
    if (!controller_ || controller_->nitrusFlag) return;
    for (const auto& emitter : nitrusSmoke)
        if (emitter) emitter->play();
    controller_->nitrusFlag = true;
}

void carEffects::stopNitrusEmitter() {
    if (!controller_ || !controller_->nitrusFlag) return;
    for (const auto& emitter : nitrusSmoke)
        if (emitter) emitter->stop();
    controller_->nitrusFlag = false;
}

// A missing wheel or one in the air adds nothing, so with one rear wheel lifted the other decides
// alone.
TyreTrace carEffects::traceUnderRearWheels() const {
    std::vector<Surface> under;
    for (std::size_t i = kFirstRearWheel; i < controller_->wheels.size(); ++i)
        if (const WheelCollider* wheel = controller_->wheels[i].get())
            if (const auto hit = wheel->groundHit()) under.push_back(hit->surface);
    return tyreTraceOn(under);
}

// Skid marks follow the hand brake, not the measured slip.
void carEffects::chectDrift(const TyreTrace& trace) {
    // Rolling on to ground that takes no marks ends the trail and its sound even with the hand
    // brake still held.
    if (IM_->handbrake && trace.marks)
        startEmitter();
    else
        stopEmitter();
}

void carEffects::startEmitter() {
    if (tireMarksFlag_) return;
    for (const auto& trail : tireMarks)
        if (trail) trail->emitting = true;
    if (skidClip) skidClip->play();
    tireMarksFlag_ = true;
}

void carEffects::stopEmitter() {
    if (!tireMarksFlag_) return;
    for (const auto& trail : tireMarks)
        if (trail) trail->emitting = false;
    if (skidClip) skidClip->stop();
    tireMarksFlag_ = false;
}

void carEffects::showDust(bool dust) {
    if (dust == dustFlag_) return;
    for (std::size_t i = 0; i < std::min(smoke.size(), smokeColours_.size()); ++i)
        if (smoke[i]) smoke[i]->startColor = dust ? kDust : smokeColours_[i];
    dustFlag_ = dust;
}

// playPauseSmoke is read afresh each step and overrides an earlier direct call to startSmoke or
// stopSmoke.
void carEffects::activateSmoke() {
    if (controller_->playPauseSmoke)
        startSmoke();
    else
        stopSmoke();
    if (!smokeFlag_) return;
    // Whole km/h only; the cap is reached at 200 km/h, and capping the speed first keeps the
    // conversion in range.
    const int wholeKph = static_cast<int>(std::min(controller_->KPH, static_cast<float>(kSmokeCap / kSmokePerKph)));
    // At 87.6 km/h this gives 870 particles per second, at 250 km/h 2000, and below 1 km/h none.
    const float rate = static_cast<float>(std::min(kSmokePerKph * wholeKph, kSmokeCap));
    for (const auto& emitter : smoke)
        if (emitter) emitter->rateOverTime = rate;
}

void carEffects::startSmoke() {
    if (smokeFlag_) return;
    for (const auto& emitter : smoke)
        if (emitter) emitter->play();
    smokeFlag_ = true;
}

void carEffects::stopSmoke() {
    if (!smokeFlag_) return;
    for (const auto& emitter : smoke)
        if (emitter) emitter->stop();
    smokeFlag_ = false;
}

// At 80 km/h the lamps are lit with vertical at -1 and dark at 0; at 0.4 km/h they are lit
// whatever the input.
void carEffects::activateLights() {
    if (IM_->vertical < 0 || controller_->KPH <= kStandingKph)
        turnLightsOn();
    else
        turnLightsOff();
}

void carEffects::turnLightsOn() {
    if (lightsFlag_) return;
    if (brakeLights) brakeLights->setColor("_EmissionColor", kBrakeGlow);
    lightsFlag_ = true;
}

void carEffects::turnLightsOff() {
    // The flag starts false, so the material keeps its own emission colour until the lamps have
    // been lit once.
    if (!lightsFlag_) return;
    if (brakeLights) brakeLights->setColor("_EmissionColor", kBrakeDark);
    lightsFlag_ = false;
}

}  // namespace redline
