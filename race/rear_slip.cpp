/*
 * Folds both rear contacts into one verdict, which starts from the caller's drift factor.
 */
#include "race/rear_slip.h"

#include <cmath>

namespace redline {
namespace {

constexpr float kSmokingSlip = 0.3f;

bool smokes(float slip) { return slip >= kSmokingSlip || slip <= -kSmokingSlip; }

}  // namespace

RearSlipVerdict judgeRearSlips(const std::array<std::optional<WheelHit>, 2>& rear, float horizontal,
                               float driftFactor) {
    RearSlipVerdict verdict{false, driftFactor};
    for (const auto& hit : rear) {
        const float forwardSlip = hit ? hit->forwardSlip : 0;
        const float sidewaysSlip = hit ? hit->sidewaysSlip : 0;
        // Assigned, not or-ed, so a smoking left wheel is forgotten when the right one grips.
        verdict.smoke = smokes(sidewaysSlip) || smokes(forwardSlip);
        // With steering 0.5, a slip of -0.4 gives 0.5 * 0.4 = 0.2 and +0.4 gives 1.5 * 0.4 = 0.6.
        if (sidewaysSlip < 0)
            verdict.driftFactor = (1 - horizontal) * std::fabs(sidewaysSlip);
        else if (sidewaysSlip > 0)
            verdict.driftFactor = (horizontal + 1) * std::fabs(sidewaysSlip);
    }
    return verdict;
}

}  // namespace redline
