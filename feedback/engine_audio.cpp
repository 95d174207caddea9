/*
 * Keeps a car's engine loops running while the main camera is in earshot. Each physics step
 * compares the camera's distance with the roll-off distance, which decides whether the child
 * object with the sources is created or destroyed, and then turns the revs into a pitch and the
 * stored volume into a level for one of two mixers. The mixers only write to sources that
 * StartSound has made, so starting comes before mixing within the same step.
 */
#include "feedback/engine_audio.h"

#include <algorithm>

#include "garage/stored_settings.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "race/controller.h"
#include "race/input_manager.h"

namespace redline {
namespace {

constexpr float kMinDistance = 5;  // m: full volume within it
// The low/high cross-fade runs over fixed revs, whatever the car's own rev limit.
constexpr float kFadeRpmScale = 10000;
// Both are shares of kFadeRpmScale, so the cross-fade runs from 2000 to 8000 rpm.
constexpr float kHighFadeStart = 0.2f;
constexpr float kHighFadeEnd = 0.8f;

// Eases a fade in: quick at first, flat near full.
float shapeFade(float x) { return 1 - (1 - x) * (1 - x); }

}  // namespace

void audio::describe(Describe<audio>& d) {
    d.field("engineSoundStyle", &audio::engineSoundStyle,
            {{"Simple", EngineAudioOptions::Simple}, {"FourChannel", EngineAudioOptions::FourChannel}})
        .field("lowAccelClip", &audio::lowAccelClip)
        .field("lowDecelClip", &audio::lowDecelClip)
        .field("highAccelClip", &audio::highAccelClip)
        .field("highDecelClip", &audio::highDecelClip)
        .field("pitchMultiplier", &audio::pitchMultiplier)
        .field("lowPitchMin", &audio::lowPitchMin)
        .field("lowPitchMax", &audio::lowPitchMax)
        .field("highPitchMultiplier", &audio::highPitchMultiplier)
        .field("maxRolloffDistance", &audio::maxRolloffDistance)
        .field("dopplerLevel", &audio::dopplerLevel)
        .field("useDoppler", &audio::useDoppler)
        .field("m_CarController", &audio::m_CarController)
        .field("InputManager", &audio::InputManager);
}

// Does not clamp `value`: between 1 and 6, a value of 0.5 gives 3.5 and 1.2 gives 7, so the caller
// has to cap the result.
float audio::ULerp(float from, float to, float value) { return (1 - value) * from + value * to; }

void audio::onPhysicsStep() {
    const Camera* camera = mainCameraOfScene();
    // If one of these is missing, a sound already running keeps its last pitch and volumes until
    // they are back.
    if (!camera || !m_CarController || !InputManager) return;
    const float squaredDistance = (camera->transform().position() - transform().position()).lengthSquared();
    const float squaredRolloff = maxRolloffDistance * maxRolloffDistance;
    // At exactly the roll-off distance neither test fires: a running sound goes on and a silent
    // one stays silent.
    if (m_StartedSound && squaredDistance > squaredRolloff) {
        StopSound();
        return;
    }
    if (!m_StartedSound) {
        if (!(squaredDistance < squaredRolloff)) return;
        StartSound();
    }
    const float revs = m_CarController->engineRPM / m_CarController->maxRPM;
    // Revs above maxRPM would carry the interpolation past lowPitchMax, so the cap holds the pitch
    // there.
    const float pitch = std::min(lowPitchMax, ULerp(lowPitchMin, lowPitchMax, revs));
    const float level = playerEngineVolume();
    if (engineSoundStyle == EngineAudioOptions::FourChannel)
        mixFourChannels(pitch, level);
    else
        mixSimple(pitch, level);
}

// Read as the car plays, so a change on the settings canvas is heard at once; the start-up has
// already repaired a bad stored value, and the clamp keeps one written since in range.
float audio::playerEngineVolume() const {
    static const std::string key = settingKeys::engineVolume();
    // With no stored setting the engine plays at full volume.
    const int percent = engine()->store().getInt(key, PlayerSettings::kMaxVolume);
    // The cast comes before the division, since dividing integers would give 0 for every volume
    // below the maximum.
    return static_cast<float>(std::clamp(percent, 0, PlayerSettings::kMaxVolume)) / PlayerSettings::kMaxVolume;
}

void audio::StartSound() {
    sources_ = &scene()->createObject("engine sound", &object());
    // Both styles need this source; the simple one leaves the other three null.
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    m_StartedSound = true;
}

// Destroying the child object takes its sources with it. The references and the flag are cleared
// together, so the next StartSound begins from nothing.
void audio::StopSound() {
    if (sources_) scene()->destroy(*sources_);
    sources_ = nullptr;
    m_LowAccel = m_LowDecel = m_HighAccel = m_HighDecel = nullptr;
    m_StartedSound = false;
}

// Needs `sources_` to be set, which is why StartSound creates the child object first.
SoundSource* audio::SetUpEngineAudioSource(const Asset<SoundClip>& clip) {
    auto& source = sources_->addComponent<SoundSource>();
    source.clip = clip;
    // Silent until the mixer sets the real volume later in the step, so a loop does not burst in
    // at full level.
    source.volume = 0;
    source.spatialBlend = 1;
    source.loop = true;
    // Playing restarts the clip, so the random start (which keeps several cars out of phase) comes after.
    source.play();
    // Without a clip there is no length to read, so the range shrinks to 0.
    source.setTime(engine()->random().range(0.0f, clip ? clip->length() : 0.0f));
    source.minDistance = kMinDistance;
    source.maxDistance = maxRolloffDistance;
    source.dopplerLevel = 0;  // the mix sets the real level
    return &source;
}

float audio::currentDopplerLevel() const { return useDoppler ? dopplerLevel : 0; }

// Each volume is a revs weight times a throttle weight times the player's level, so the four loops
// cover every pairing of low or high revs with throttle on or off.
void audio::mixFourChannels(float pitch, float level) {
    // All four are dereferenced below, so one missing source skips the whole mix.
    if (!m_LowAccel || !m_LowDecel || !m_HighAccel || !m_HighDecel) return;
    m_LowAccel->pitch = pitch * pitchMultiplier;
    m_LowDecel->pitch = pitch * pitchMultiplier;
    m_HighAccel->pitch = pitch * highPitchMultiplier * pitchMultiplier;
    m_HighDecel->pitch = pitch * highPitchMultiplier * pitchMultiplier;

    // While the rev limiter pulls the revs down the throttle counts as released; braking is no throttle.
    const float accelFade = InputManager->vertical > 0 && !m_CarController->test ? InputManager->vertical : 0;
    const float rpmShare = m_CarController->engineRPM / kFadeRpmScale;
    // 0 up to 2000 rpm and 1 from 8000 rpm; at 5000 rpm it is (0.5 - 0.2) / 0.6 = 0.5.
    const float highFade = std::clamp((rpmShare - kHighFadeStart) / (kHighFadeEnd - kHighFadeStart), 0.0f, 1.0f);
    // The shaped weights do not add up to 1: at 5000 rpm both `high` and `low` are 1 - 0.5 * 0.5 =
    // 0.75, so neither loop drops to half in the middle of the fade.
    const float high = shapeFade(highFade);
    const float low = shapeFade(1 - highFade);
    const float accel = shapeFade(accelFade);
    const float decel = shapeFade(1 - accelFade);

    m_LowAccel->volume = low * accel * level;
    m_LowDecel->volume = low * decel * level;
    m_HighAccel->volume = high * accel * level;
    m_HighDecel->volume = high * decel * level;

    // Written again each step, so a change of useDoppler or dopplerLevel reaches sources that are
    // already playing.
    const float doppler = currentDopplerLevel();
    for (SoundSource* source : {m_HighAccel.get(), m_LowAccel.get(), m_HighDecel.get(), m_LowDecel.get()})
        source->dopplerLevel = doppler;
}

// Throttle plays no part here: revs are heard through the pitch alone, and the volume is just the
// player's level.
void audio::mixSimple(float pitch, float level) {
    if (!m_HighAccel) return;
    m_HighAccel->pitch = pitch * pitchMultiplier * highPitchMultiplier;
    m_HighAccel->dopplerLevel = currentDopplerLevel();
    m_HighAccel->volume = level;
}

// While the scene has no main camera the lookup is repeated on each call.
Camera* audio::mainCameraOfScene() {
    if (!camera_) camera_.reset(mainCamera(*scene()));
    return camera_.get();
}

}  // namespace redline
