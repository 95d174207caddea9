#include "platform/audio/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "platform/audio/openal_clip_buffers.h"
#include "platform/audio/openal_voice.h"
#include "platform/audio/sound_space.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace redline {
namespace {

class SilentSoundDevice final : public SoundDevice {
public:
    bool isOpen() const override { return false; }
    void setMasterVolume(float) override {}
};

// The output and the mixing context on it, current for as long as the device lives.
struct OpenAlOutput {
    ALCdevice* device;
    ALCcontext* context;

    OpenAlOutput(ALCdevice* d, ALCcontext* c) : device(d), context(c) {}
    ~OpenAlOutput() {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;
};

class OpenAlSoundDevice final : public SoundDevice {
public:
    OpenAlSoundDevice(ALCdevice* device, ALCcontext* context) : output_(device, context) {
        // Gain falls as minDistance / distance and holds from maxDistance on.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // The mixer's Doppler shift is global; each source's own level is applied in its pitch instead.
        alDopplerFactor(0);
    }

    bool isOpen() const override { return true; }
    // Kept, not set on the listener: every frame sets the listener's gain, to this or to silence.
    void setMasterVolume(float volume) override { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

    void frameEnd(Scene& scene) override {
        const float seconds = scene.time().frameDeltaTime();
        // A destroyed component's address may come back as a new one's: drop its voice before the walk.
        std::erase_if(voices_, [](const auto& item) { return !item.second.voice->source(); });
        ++frame_;

        // Every change of the frame reaches the mixer at once.
        alcSuspendContext(output_.context);
        const Motion listener = placeListener(scene, seconds);
        alListenerf(AL_GAIN, scene.time().paused() ? 0.0f : masterVolume_);  // a paused game is silent
        for (SoundSource* source : scene.componentsOfType<SoundSource>()) {
            const SceneObject& object = source->object();
            if (object.isDestroyed() || !object.activeInHierarchy()) continue;
            if (Voiced* voiced = voiceFor(*source)) {
                voiced->seenInFrame = frame_;
                voiced->voice->mirror(listener, seconds, buffers_);
            }
        }
        // Sources on objects that went inactive or are being destroyed fall silent now.
        std::erase_if(voices_, [this](const auto& item) { return item.second.seenInFrame != frame_; });
        buffers_.releaseGone();
        alcProcessContext(output_.context);
    }

private:
    struct Voiced {
        std::unique_ptr<OpenAlVoice> voice;
        std::uint64_t seenInFrame = 0;
    };

    Motion placeListener(const Scene& scene, float seconds) {
        const Camera* camera = mainCamera(scene);
        const Vec3 position = camera ? camera->transform().position() : Vec3::zero();
        const Quat rotation = camera ? camera->transform().rotation() : Quat::identity();
        const Vec3 at = toRightHanded(rotation * Vec3::forward());
        const Vec3 up = toRightHanded(rotation * Vec3::up());
        const Vec3 al = toRightHanded(position);
        alListener3f(AL_POSITION, al.x, al.y, al.z);
        const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
        return listener_.follow(position, seconds);
    }

    Voiced* voiceFor(SoundSource& source) {
        if (auto found = voices_.find(&source); found != voices_.end()) return &found->second;
        auto voice = std::make_unique<OpenAlVoice>(source);
        if (!voice->hasMixerSource()) {
            if (!warnedOutOfSources_)
                Log::warning("sound: the mixer has no free source; some sounds play silent until others stop");
            warnedOutOfSources_ = true;
            return nullptr;
        }
        return &voices_.emplace(&source, Voiced{std::move(voice)}).first->second;
    }

    // Declared first so it goes last: sources and buffers are deleted while the context still exists.
    OpenAlOutput output_;
    OpenAlClipBuffers buffers_;
    std::unordered_map<const SoundSource*, Voiced> voices_;
    MotionTracker listener_;
    std::uint64_t frame_ = 0;
    bool warnedOutOfSources_ = false;
    float masterVolume_ = 1;  // 0..1, the player's master volume
};

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The mixer probes its back-ends in turn, and each that finds no device says so on standard error
// in lines of its own; the one warning below says it for all of them.
ALCdevice* openQuietly() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // a level the user set stays
    snd_lib_error_set_handler(ignoreAlsaError);
    ALCdevice* device = alcOpenDevice(nullptr);
    snd_lib_error_set_handler(nullptr);
    return device;
}

}  // namespace

std::unique_ptr<SoundDevice> openSoundDevice() {
    if (ALCdevice* device = openQuietly()) {
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (context && alcMakeContextCurrent(context)) return std::make_unique<OpenAlSoundDevice>(device, context);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
    }
    Log::warning("sound: no sound device could be opened; the game runs silent");
    return std::make_unique<SilentSoundDevice>();
}

}  // namespace redline
