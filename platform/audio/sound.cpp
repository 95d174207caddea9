/*
 * Holds the playback state of a sound source and the samples of the clip it plays. Once attached,
 * a source is enrolled in the presentation clock, which moves it on through advance; play, stop
 * and setTime change the time directly and bump a counter.
 */
#include "platform/audio/sound.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/presentation_clock.h"
#include "platform/scene/component_registry.h"

namespace redline {

SoundClip::SoundClip(std::string clipName, int rate, std::vector<float> samples)
    : name(std::move(clipName)), sampleRate(rate), frames_(samples.size()), samples_(std::move(samples)) {}

SoundClip::SoundClip(std::string clipName, int rate, std::size_t frames, Synthesis synthesise)
    : name(std::move(clipName)), sampleRate(rate), frames_(frames), synthesise_(std::move(synthesise)) {}

const std::vector<float>& SoundClip::samples() const {
    // If the synthesis throws, synthesise_ is still set and the next call tries again.
    if (synthesise_) {
        samples_ = synthesise_();
        synthesise_ = nullptr;
        assert(samples_.size() == frames_ && "a synthesis must make exactly the frames its clip was given");
    }
    return samples_;
}

void SoundSource::play() {
    playing_ = true;
    time_ = 0;
    ++playbackChanges_;
}

void SoundSource::stop() {
    playing_ = false;
    time_ = 0;
    ++playbackChanges_;
}

void SoundSource::setTime(float seconds) {
    const float length = clip ? clip->length() : 0;
    // NaN passes through std::clamp unchanged, so it is caught first; without a clip the length is
    // 0 and so is the time.
    time_ = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0f, length);
    ++playbackChanges_;
}

void SoundSource::advance(float seconds) {
    if (!playing_ || !clip) return;
    const float length = clip->length();
    const float step = seconds * pitch;
    // Written as negations so that NaN is turned away too; a zero length would make fmod return
    // NaN.
    if (!(length > 0) || !(step > 0)) return;
    time_ += step;
    if (loop) {
        // The overshoot carries into the next round: in a 2 s clip, 1.9 s plus 0.3 s gives 0.2 s.
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        stop();
    }
}

void SoundSource::describe(Describe<SoundSource>& d) {
    d.field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch)
        .field("loop", &SoundSource::loop)
        .field("playOnAwake", &SoundSource::playOnAwake)
        .field("spatialBlend", &SoundSource::spatialBlend)
        .field("dopplerLevel", &SoundSource::dopplerLevel)
        .field("minDistance", &SoundSource::minDistance)
        .field("maxDistance", &SoundSource::maxDistance);
}

void SoundSource::onAttach() {
    if (playOnAwake) play();
    enrolInPresentationClock(*this, advanceAs<SoundSource>, ReadBy::Game);
}

void SoundSource::onDetach() { leavePresentationClock(*this); }

void SoundSource::onActiveChanged(bool activeInHierarchy) { presentationActiveChanged(*this, activeInHierarchy); }

void registerAudioComponents(ComponentRegistry& registry) { registry.add<SoundSource>("soundSource"); }

}  // namespace redline
