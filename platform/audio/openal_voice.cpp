#include "platform/audio/openal_voice.h"

#include <AL/al.h>

#include <cassert>

#include "platform/audio/openal_clip_buffers.h"
#include "platform/scene/transform.h"

namespace redline {
namespace {

// The mixer takes any pitch above zero; the game's pitch 0 (standing still) becomes the slowest step.
constexpr float kMinPitch = 1.0f / 1024;

// `value`, or `lowest` when it is below it or not a number.
float atLeast(float value, float lowest) { return value > lowest ? value : lowest; }

}  // namespace

OpenAlVoice::OpenAlVoice(SoundSource& source) : source_(&source) {
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() == AL_NO_ERROR) id_ = id;
}

OpenAlVoice::~OpenAlVoice() {
    if (id_ != 0) alDeleteSources(1, &id_);
}

void OpenAlVoice::mirror(const Motion& listener, float seconds, OpenAlClipBuffers& buffers) {
    const SoundSource* source = source_.get();
    assert(source && id_ != 0 && "mirror only voices that hold a mixer source for a live component");
    alSourcef(id_, AL_GAIN, atLeast(source->volume, 0));
    alSourcei(id_, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
    const float reference = atLeast(source->minDistance, 0);
    alSourcef(id_, AL_REFERENCE_DISTANCE, reference);
    alSourcef(id_, AL_MAX_DISTANCE, atLeast(source->maxDistance, reference));
    place(*source, listener, seconds);

    const std::shared_ptr<const SoundClip>& clip = source->clip.shared();
    if (clip != clip_) {
        // A buffer is only swapped on a stopped source; the playback restarts below at the game's time.
        alSourceStop(id_);
        buffer_ = buffers.bufferFor(clip);
        alSourcei(id_, AL_BUFFER, static_cast<ALint>(buffer_));
        clip_ = clip;
        playbackChangesSeen_.reset();
    }
    if (playbackChangesSeen_ != source->playbackChanges()) {
        playbackChangesSeen_ = source->playbackChanges();
        followPlayback(*source);
    }
}

void OpenAlVoice::place(const SoundSource& source, const Motion& listener, float seconds) {
    const Motion own = motion_.follow(source.transform().position(), seconds);
    const Motion heard = heardMotion(listener, own, source.spatialBlend);
    alSourcef(id_, AL_PITCH, atLeast(source.pitch * dopplerFactor(listener, heard, source.dopplerLevel), kMinPitch));
    if (source.spatialBlend > 0) {
        const Vec3 at = toRightHanded(heard.position);
        alSourcei(id_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(id_, AL_POSITION, at.x, at.y, at.z);
    } else {
        // Flat: on the listener wherever it goes, so neither panned nor attenuated.
        alSourcei(id_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id_, AL_POSITION, 0, 0, 0);
    }
}

void OpenAlVoice::followPlayback(const SoundSource& source) {
    // Stopping first also clears any offset left from before, so the one set here is the one played.
    alSourceStop(id_);
    if (!source.isPlaying() || buffer_ == 0) return;
    const float length = clip_->length();
    const float time = source.time();
    if (!(time < length) && !source.loop) return;
    alSourcef(id_, AL_SEC_OFFSET, time < length ? time : 0.0f);
    alSourcePlay(id_);
}

}  // namespace redline
