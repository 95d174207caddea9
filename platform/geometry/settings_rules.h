#pragma once
// Range checks shared by the road and marking settings; both reject NaN and infinities.
#include <cmath>
#include <string>

namespace redline {

inline bool isAbove(float value, float minimum) { return std::isfinite(value) && value > minimum; }
inline bool isAtLeast(float value, float minimum) { return std::isfinite(value) && value >= minimum; }

struct SettingsRule {
    bool holds;
    const char* problem;
};

// The problem of the first rule that fails, or empty.
template <std::size_t N>
std::string firstProblem(const SettingsRule (&rules)[N]) {
    for (const SettingsRule& rule : rules) {
        if (!rule.holds) return rule.problem;
    }
    return {};
}

}  // namespace redline
