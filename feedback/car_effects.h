#pragma once
// What the player sees and hears of a car besides its body: tyre smoke that thickens with speed
// (dust where the rear wheels stand on dusty ground), skid trails and their sound while the hand
// brake is held (none on ground that takes no marks), brake lights while braking, reversing or
// standing, and nitro flames while nitro burns. Cars tagged "AI" get none of it. Every switch acts
// once per change of state, however often it is asked.
#include <vector>

#include "platform/audio/sound.h"
#include "platform/physics/surface.h"
#include "platform/render/render_components.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class controller;
class inputManager;

// What the tyres leave on the ground under the rear wheels: dust if any stands on dusty ground, marks
// only while none stands on ground that takes none. An empty list (both in the air) is the road's.
struct TyreTrace {
    bool dust = false;
    bool marks = true;
};
TyreTrace tyreTraceOn(const std::vector<Surface>& underRearWheels);

class carEffects : public Behaviour {
public:
    Ref<Material> brakeLights;
    Ref<SoundSource> skidClip;
    std::vector<Ref<Trail>> tireMarks;
    std::vector<Ref<ParticleEmitter>> smoke;
    std::vector<Ref<ParticleEmitter>> nitrusSmoke;

    void onStart() override;
    void onPhysicsStep() override;

    // The drive model calls these every frame; they also keep its nitrusFlag.
    void startNitrusEmitter();
    void stopNitrusEmitter();
    void startSmoke();
    void stopSmoke();

    static void describe(Describe<carEffects>& d);

private:
    bool isAI() const;
    TyreTrace traceUnderRearWheels() const;
    void chectDrift(const TyreTrace& trace);
    void showDust(bool dust);
    void activateSmoke();
    void activateLights();
    void turnLightsOn();
    void turnLightsOff();
    void startEmitter();
    void stopEmitter();

    Ref<controller> controller_;
    Ref<inputManager> IM_;
    bool smokeFlag_ = false;
    bool lightsFlag_ = false;
    bool tireMarksFlag_ = false;
    bool dustFlag_ = false;
    std::vector<Color> smokeColours_;  // each smoke emitter's own colour, for when the dust settles
};

}  // namespace redline
