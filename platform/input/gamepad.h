#pragma once
// Game controller axes and buttons, named by position on a standard pad, and their file names.
#include <cstddef>
#include <optional>
#include <string_view>

namespace redline {

// Sticks read −1..1 as the controller reports them: x positive right, y positive DOWN (pushing
// a stick forward gives a negative y; bindings invert it). Triggers read 0 (released) .. 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// Face buttons by position: A bottom, B right, X left, Y top.
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
};

inline constexpr std::size_t gamepadAxisCount = static_cast<std::size_t>(GamepadAxis::RightTrigger) + 1;
inline constexpr std::size_t gamepadButtonCount = static_cast<std::size_t>(GamepadButton::DPadRight) + 1;

// The enumerator's own spelling: "LeftY", "RightTrigger", "A", "DPadUp".
std::string_view gamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);
std::string_view gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);

}  // namespace redline
