#pragma once
// A race car's engine sound: looping positional sources made from recorded clips (low and high revs,
// each on and off the throttle), pitched by the revs and cross-faded by revs and throttle every
// physics step. The sources exist only while the main camera is within the roll-off distance; beyond
// it they are torn down, and rebuilt when the camera comes back. The player's engine volume setting
// scales the whole mix.
#include <cstdint>

#include "platform/audio/sound.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/render/camera.h"

namespace redline {

class controller;
class inputManager;

class audio : public Behaviour {
public:
    enum class EngineAudioOptions : std::int32_t {
        Simple = 0,       // one source: the high-revs throttle clip at the engine volume
        FourChannel = 1,  // four sources cross-faded by revs and throttle
    };

    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    Asset<SoundClip> lowAccelClip;
    Asset<SoundClip> lowDecelClip;
    Asset<SoundClip> highAccelClip;  // the only clip the simple style plays
    Asset<SoundClip> highDecelClip;
    float pitchMultiplier = 1.0f;
    float lowPitchMin = 1.0f;           // pitch at zero revs
    float lowPitchMax = 6.0f;           // pitch at full revs, and the highest pitch
    float highPitchMultiplier = 0.25f;  // extra factor of the two high-revs sources
    float maxRolloffDistance = 500.0f;  // m: the sources' reach, and the camera distance that silences them
    float dopplerLevel = 1.0f;
    bool useDoppler = true;
    Ref<controller> m_CarController;
    Ref<inputManager> InputManager;

    void onPhysicsStep() override;

    static void describe(Describe<audio>& d);

private:
    // The scene's main camera, looked up once and again only when it has gone.
    Camera* mainCameraOfScene();
    Ref<Camera> camera_;

    void StartSound();
    void StopSound();
    SoundSource* SetUpEngineAudioSource(const Asset<SoundClip>& clip);
    static float ULerp(float from, float to, float value);
    // `level` is the player's engine volume, 0..1, over the whole mix.
    void mixFourChannels(float pitch, float level);
    void mixSimple(float pitch, float level);
    float playerEngineVolume() const;
    float currentDopplerLevel() const;

    // The sources live on a child of their own, so tearing them down leaves the car's other sounds alone.
    Ref<SceneObject> sources_;
    Ref<SoundSource> m_LowAccel;
    Ref<SoundSource> m_LowDecel;
    Ref<SoundSource> m_HighAccel;
    Ref<SoundSource> m_HighDecel;
    bool m_StartedSound = false;
};

}  // namespace redline
