#pragma once
// Seedable random numbers. One generator per engine so a headless run with a fixed seed repeats.
#include <cstdint>
#include <random>

namespace redline {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) : engine_(seed) {}

    void seed(std::uint64_t value) { engine_.seed(value); }
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // An integer in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace redline
