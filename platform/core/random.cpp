#include "platform/core/random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace redline {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    // The distribution is half-open; widening by one ulp makes max itself reachable.
    std::uniform_real_distribution<float> pick(min, std::nextafter(max, std::numeric_limits<float>::max()));
    return std::min(pick(engine_), max);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
    return pick(engine_);
}

}  // namespace redline
