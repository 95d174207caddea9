#pragma once
// Where the sound device hears things from: motion measured from positions frame by frame, the
// spatial blend between listener and source, the Doppler shift, and the turn from the game's
// left-handed frame (z forward) into the mixer's right-handed one (−z forward).
#include "platform/math/vec.h"

namespace redline {

struct Motion {
    Vec3 position;  // m, world
    Vec3 velocity;  // m/s
};

// Velocity by finite differences of the positions it is shown, one per frame.
class MotionTracker {
public:
    // The motion at `position`, reached `seconds` after the previous one; standing still on first sight.
    Motion follow(Vec3 position, float seconds);

private:
    Vec3 last_;
    bool seen_ = false;
};

constexpr Vec3 toRightHanded(Vec3 v) { return {v.x, v.y, -v.z}; }

// Where a source is heard from: at the listener when flat (blend 0), at the source when positional
// (blend 1), on the line between them in between.
Motion heardMotion(const Motion& listener, const Motion& source, float spatialBlend);

// The factor a sound's pitch is scaled by as listener and source close in on (above 1) or draw
// away from (below 1) each other, with the speeds along the line between them scaled by
// `dopplerLevel` (0: no shift, 1: physical).
float dopplerFactor(const Motion& listener, const Motion& heard, float dopplerLevel);

}  // namespace redline
