#pragma once
// Turning a length ratio into an element count without overflow: callers may pass absurd lengths.
#include <cmath>
#include <cstddef>

namespace redline {

// round(value) clamped into [lo, hi]; NaN gives lo.
inline std::size_t boundedRound(float value, std::size_t lo, std::size_t hi) {
    if (!(value > static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<std::size_t>(std::lround(value));
}

}  // namespace redline
