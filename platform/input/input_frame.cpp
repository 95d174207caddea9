#include "platform/input/input_frame.h"

#include <cmath>

namespace redline {

void InputFrame::setPadAxis(GamepadAxis axis, float value) {
    float& slot = padAxes_[static_cast<std::size_t>(axis)];
    if (std::abs(value) > std::abs(slot)) slot = value;
}

void InputFrame::setAxis(std::string_view name, float value) {
    const auto found = directAxes_.find(name);
    if (found != directAxes_.end())
        found->second = value;
    else
        directAxes_.emplace(std::string(name), value);
}

void InputFrame::clear() { *this = InputFrame{}; }

}  // namespace redline
