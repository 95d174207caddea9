#pragma once
// The mixer's copy of every clip a source plays: one buffer per clip, made on first use and
// released once no source holds the clip any more.
#include <memory>
#include <unordered_map>

#include "platform/audio/sound.h"

namespace redline {

class OpenAlClipBuffers {
public:
    OpenAlClipBuffers() = default;
    ~OpenAlClipBuffers();
    OpenAlClipBuffers(const OpenAlClipBuffers&) = delete;
    OpenAlClipBuffers& operator=(const OpenAlClipBuffers&) = delete;

    // The buffer name holding the clip as 16-bit mono, or 0 (no buffer) for no clip, an empty one,
    // or one the mixer refuses. A clip with a sample rate that is not positive is reported once.
    unsigned bufferFor(const std::shared_ptr<const SoundClip>& clip);
    // Releases the buffers of clips that have gone; no source may still play them.
    void releaseGone();

private:
    struct Entry {
        std::weak_ptr<const SoundClip> clip;  // tells a clip that has gone from a new one at its address
        unsigned buffer = 0;
    };
    std::unordered_map<const SoundClip*, Entry> entries_;
};

}  // namespace redline
