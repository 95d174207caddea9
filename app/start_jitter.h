#pragma once
// A developer's way to see how much a race's results scatter: every car starts a tenth of a
// millimetre away from its grid place, in a horizontal direction drawn from a seed, so a set of
// seeds gives a set of races that differ only in the last bits of their start.
#include <cstdint>

namespace redline {
class Scene;
}

namespace redline::app {

inline constexpr float kStartJitterMetres = 1e-4f;

// Moves every car ("Player" and "AI" objects with a rigid body) of `scene`; call it before the
// first physics step, while the cars have not yet been placed in the physics world.
void jitterStartPositions(Scene& scene, std::uint64_t seed);

}  // namespace redline::app
