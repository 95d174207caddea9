/*
 * Pairs each pad axis and button with its name in bindings files and answers lookups both ways
 * from two constant tables. Finding a name uses the enumerator's value as the row index, while
 * finding an enumerator compares the names row by row, with case counting. An unknown name gives
 * nullopt.
 */
#include "platform/input/gamepad.h"

#include "platform/input/detail/name_table.h"

namespace redline {
namespace {

constexpr detail::NameTable<GamepadAxis, gamepadAxisCount> axisNames({{
    {GamepadAxis::LeftX, "LeftX"}, {GamepadAxis::LeftY, "LeftY"},
    {GamepadAxis::RightX, "RightX"}, {GamepadAxis::RightY, "RightY"},
    {GamepadAxis::LeftTrigger, "LeftTrigger"}, {GamepadAxis::RightTrigger, "RightTrigger"},
}});
// name() indexes rows by enumerator value, so two swapped rows would return each other's names. A
// row left out fails here too, since the last row would then be value-initialised to enumerator 0.
static_assert(axisNames.inDeclarationOrder(), "one row per GamepadAxis, in declaration order");

constexpr detail::NameTable<GamepadButton, gamepadButtonCount> buttonNames({{
    {GamepadButton::A, "A"}, {GamepadButton::B, "B"}, {GamepadButton::X, "X"}, {GamepadButton::Y, "Y"},
    {GamepadButton::Back, "Back"}, {GamepadButton::Guide, "Guide"}, {GamepadButton::Start, "Start"},
    {GamepadButton::LeftStick, "LeftStick"}, {GamepadButton::RightStick, "RightStick"},
    {GamepadButton::LeftShoulder, "LeftShoulder"}, {GamepadButton::RightShoulder, "RightShoulder"},
    {GamepadButton::DPadUp, "DPadUp"}, {GamepadButton::DPadDown, "DPadDown"},
    {GamepadButton::DPadLeft, "DPadLeft"}, {GamepadButton::DPadRight, "DPadRight"},
}});
static_assert(buttonNames.inDeclarationOrder(), "one row per GamepadButton, in declaration order");

}  // namespace

std::string_view gamepadAxisName(GamepadAxis axis) { return axisNames.name(axis); }
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) { return axisNames.find(name); }
std::string_view gamepadButtonName(GamepadButton button) { return buttonNames.name(button); }
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) { return buttonNames.find(name); }

}  // namespace redline
