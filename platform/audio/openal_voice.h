#pragma once
// One mixer source mirroring one SoundSource: gain, pitch with the Doppler shift, loop, distances,
// where it is heard from, and play, stop and seek as the game makes them.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/audio/sound.h"
#include "platform/audio/sound_space.h"

namespace redline {

class OpenAlClipBuffers;

class OpenAlVoice {
public:
    explicit OpenAlVoice(SoundSource& source);
    ~OpenAlVoice();
    OpenAlVoice(const OpenAlVoice&) = delete;
    OpenAlVoice& operator=(const OpenAlVoice&) = delete;

    // False when the mixer had no source to give (it has a fixed number of them).
    bool hasMixerSource() const { return id_ != 0; }
    // The component it mirrors, or null once that has been destroyed.
    SoundSource* source() const { return source_.get(); }
    // Hands the live component's state to the mixer; `seconds` is the frame time the motion moved over.
    void mirror(const Motion& listener, float seconds, OpenAlClipBuffers& buffers);

private:
    void place(const SoundSource& source, const Motion& listener, float seconds);
    void followPlayback(const SoundSource& source);

    Ref<SoundSource> source_;
    unsigned id_ = 0;  // the mixer's source name
    MotionTracker motion_;
    std::shared_ptr<const SoundClip> clip_;  // held while its buffer is attached, so it cannot be released
    unsigned buffer_ = 0;
    std::optional<std::uint32_t> playbackChangesSeen_;
};

}  // namespace redline
