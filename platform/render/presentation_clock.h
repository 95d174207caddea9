#pragma once
// Moves presentation state on by each frame's time, headless or windowed: particle emitters emit
// and age, trails lay and retire points, sound sources advance their playback. The renderer only
// reads this state, so a headless run keeps exactly what a windowed one would draw. Objects
// inactive in the hierarchy are neither drawn nor heard, so their emitters, trails and sources
// stand still until they are active again.
#include "platform/engine/engine.h"

namespace redline {

class PresentationClock : public EngineSystem {
public:
    void frameEnd(Scene& scene) override;
};

}  // namespace redline
