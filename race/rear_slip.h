#pragma once
// What the rear tyres' slips say about smoke and drift. The rear wheels are judged in turn, left then
// right, and a later wheel overrides an earlier one, so the right rear wheel has the last word.
#include <array>
#include <optional>

#include "platform/physics/wheel_collider.h"

namespace redline {

struct RearSlipVerdict {
    bool smoke = false;
    float driftFactor = 0;
};

// `rear` holds the ground contacts of the two rear wheels; a wheel in the air counts as not slipping.
// `horizontal` is the steering input; steering into a slide doubles its drift factor, steering against
// it cancels it. A wheel that does not slide sideways leaves the drift factor as it was.
RearSlipVerdict judgeRearSlips(const std::array<std::optional<WheelHit>, 2>& rear, float horizontal,
                               float driftFactor);

}  // namespace redline
