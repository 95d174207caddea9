#include "race/smoothing.h"

#include <algorithm>

namespace redline {

float smoothDamp(float current, float target, float& rate, float smoothTime, float deltaTime) {
    const float omega = 2 / std::max(0.0001f, smoothTime);
    const float x = omega * deltaTime;
    // A cheap fit of exp(-x), good to well under a percent for the steps games take.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float offset = current - target;
    const float pull = (rate + omega * offset) * deltaTime;
    rate = (rate - omega * pull) * decay;
    const float result = target + (offset + pull) * decay;
    const bool overshot = offset < 0 ? result > target : result < target;
    if (overshot) {
        rate = 0;
        return target;
    }
    return result;
}

}  // namespace redline
