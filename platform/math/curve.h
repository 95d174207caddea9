#pragma once
// A keyframed float curve (engine power over rpm, ...): cubic Hermite between keys, held flat
// beyond the first and last key.
#include <vector>

namespace redline {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    // Keys are sorted by time; tangents are kept as given.
    explicit Curve(std::vector<CurveKey> keys);
    // Keys from (time, value) points with smooth tangents: the slope between the neighbours,
    // one-sided at the ends.
    static Curve smooth(const std::vector<std::pair<float, float>>& points);

    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace redline
