/*
 * Converts a clip's samples into an OpenAL buffer once and hands out the same buffer name while
 * the clip lives. Entries are keyed by clip address, with a weak pointer to show whether the clip
 * is still there. A name of 0 means no buffer throughout, and it is cached like any other result.
 */
#include "platform/audio/openal_clip_buffers.h"

#include <AL/al.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace redline {
namespace {

// Lets deleteBuffer pass the address of a plain unsigned to OpenAL.
static_assert(std::is_same_v<ALuint, unsigned>);

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i];
        // Beyond full scale clips; a non-number is silence rather than an undefined conversion.
        const float bounded = std::isnan(s) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, s));
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5
        // rounds to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(bounded * 32767.0f));
    }
    return pcm;
}

unsigned makeBuffer(const SoundClip& clip) {
    if (clip.frameCount() == 0) return 0;
    if (clip.sampleRate <= 0) {
        Log::warning(fmt::format("sound: clip '{}' has a sample rate of {} Hz; it plays silent", clip.name,
                                 clip.sampleRate));
        return 0;
    }
    const std::vector<std::int16_t> pcm = toPcm16(clip.samples());
    // OpenAL keeps an error until it is read, so an older one is cleared here and not blamed on
    // the calls below.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes, and OpenAL copies the data, so pcm may go afterwards.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::warning(fmt::format("sound: clip '{}' ({} samples) could not be handed to the mixer; it plays silent",
                                 clip.name, clip.frameCount()));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void deleteBuffer(unsigned buffer) {
    if (buffer != 0) alDeleteBuffers(1, &buffer);
}

}  // namespace

// OpenAL refuses to delete a buffer still attached to a source, so the sources must let go first.
OpenAlClipBuffers::~OpenAlClipBuffers() {
    for (const auto& [clip, entry] : entries_) deleteBuffer(entry.buffer);
}

unsigned OpenAlClipBuffers::bufferFor(const std::shared_ptr<const SoundClip>& clip) {
    if (!clip) return 0;
    auto found = entries_.find(clip.get());
    if (found != entries_.end() && !found->second.clip.expired()) return found->second.buffer;
    if (found != entries_.end()) {
        deleteBuffer(found->second.buffer);
        // emplace leaves an existing key untouched, so the stale entry has to go first.
        entries_.erase(found);
    }
    // A 0 is stored too, so a failed clip is neither retried nor reported again while it lives.
    return entries_.emplace(clip.get(), Entry{clip, makeBuffer(*clip)}).first->second.buffer;
}

void OpenAlClipBuffers::releaseGone() {
    std::erase_if(entries_, [](const auto& item) {
        if (!item.second.clip.expired()) return false;
        deleteBuffer(item.second.buffer);
        return true;
    });
}

}  // namespace redline
