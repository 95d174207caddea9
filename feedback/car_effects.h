#pragma once
// What the player sees and hears of a car besides its body: tyre smoke that thickens with speed,
// skid trails and their sound while the hand brake is held, brake lights while braking, reversing or
// standing, and nitro flames while nitro burns. Cars tagged "AI" get none of it. Every switch acts
// once per change of state, however often it is asked.
#include <vector>

#include "platform/audio/sound.h"
#include "platform/render/render_components.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class controller;
class inputManager;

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
    void chectDrift();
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
};

}  // namespace redline
