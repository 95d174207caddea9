#include "platform/audio/sound.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_registry.h"

namespace redline {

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
    time_ = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0f, length);
    ++playbackChanges_;
}

void SoundSource::advance(float seconds) {
    if (!playing_ || !clip) return;
    const float length = clip->length();
    const float step = seconds * pitch;
    if (!(length > 0) || !(step > 0)) return;
    time_ += step;
    if (loop) {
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
}

void registerAudioComponents(ComponentRegistry& registry) { registry.add<SoundSource>("soundSource"); }

}  // namespace redline
