/*
 * Merges the reports of several devices into one frame, so each setter has to respect what an
 * earlier device left there.
 */
#include "platform/input/input_frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace redline {

// After 0.5, a report of -0.8 replaces it and a later 0.6 does not; on equal magnitudes the first
// report stays.
void InputFrame::setPadAxis(GamepadAxis axis, float value) {
    float& slot = padAxes_[static_cast<std::size_t>(axis)];
    if (std::abs(value) > std::abs(slot)) slot = value;
}

void InputFrame::setAxis(std::string_view name, float value) {
    for (auto& [axis, written] : directAxes_)
        if (axis == name) {
            written = value;
            return;
        }
    directAxes_.emplace_back(std::string(name), value);
}

// An axis written as 0 returns 0, not nullopt, so a device can hold an axis at rest.
std::optional<float> InputFrame::directAxis(std::string_view name) const {
    for (const auto& [axis, written] : directAxes_)
        if (axis == name) return written;
    return std::nullopt;
}

void InputFrame::clear() {
    keys_.reset();
    std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
    padButtons_.reset();
    directAxes_.clear();
    clicks_.clear();
    touches_.clear();
}

}  // namespace redline
