#pragma once
// Moves presentation state on by each frame's time in headless runs: particle emitters emit and
// age, sound sources advance their playback. The renderer and the sound device will do the same
// work in windowed runs. Objects inactive in the hierarchy are neither drawn nor heard, so their
// emitters and sources stand still until they are active again.
#include "platform/engine/engine.h"

namespace redline {

class PresentationClock : public EngineSystem {
public:
    void frameEnd(Scene& scene) override;
};

}  // namespace redline
