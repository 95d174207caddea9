/*
 * Computes grip in three pieces, a cubic rise, a smoothstep fall and a constant tail, then scales
 * it by the stiffness.
 */
#include "platform/math/friction_curve.h"

#include <cmath>

namespace redline {

float FrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    float grip = asymptoteValue;
    if (s <= extremumSlip && extremumSlip > 0) {
        // Cubic from 0 with slope extremumValue/extremumSlip, flat at the extremum.
        const float a = s / extremumSlip;
        // At half the extremum slip the factor is 0.5 + 0.25 - 0.125 = 0.625.
        grip = extremumValue * (a + a * a - a * a * a);
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        grip = extremumValue + (asymptoteValue - extremumValue) * (3 * u * u - 2 * u * u * u);
    } else if (s <= extremumSlip) {
        // Reached only at zero slip, when extremumSlip is 0 and asymptoteSlip is not above it.
        grip = extremumValue;
    }
    return grip * stiffness;
}

}  // namespace redline
