#pragma once
// How a named axis is made from keys, pad buttons and pad axes, and the file that binds them.
//
// The axis model, per frame of length dt seconds:
// - Digital target: +1 while any positive key or button is held, −1 for negative, 0 when none
//   or both directions are held.
// - The digital value moves towards a non-zero target at `sensitivity` units/s and falls back
//   towards 0 at `gravity` units/s when the target is 0. With `snap`, pressing the direction
//   opposite to the current value first sets the value to 0, so steering across does not have to
//   unwind through the centre.
// - Each bound pad axis reads 0 inside `deadZone` and is rescaled outside it, so that just past
//   the dead zone reads just above 0 and full deflection reads 1. Pad axes are not smoothed.
// - The axis reads whichever of the digital value and the pad axes has the larger magnitude,
//   clamped to −1..1. The raw reading does the same with the digital target instead of the value.
// - A value written directly by a device for this frame replaces all of that, is clamped to
//   −1..1, and becomes the value that the smoothing carries on from in later frames.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/input_file_error.h"
#include "platform/input/key.h"

namespace redline {

struct PadAxisBinding {
    GamepadAxis axis = GamepadAxis::LeftX;
    bool invert = false;  // negate the reading (stick y is positive down)
};

struct AxisBinding {
    std::string name;
    std::vector<Key> positiveKeys;
    std::vector<Key> negativeKeys;
    std::vector<GamepadButton> positiveButtons;  // pad buttons that act like positive keys
    std::vector<GamepadButton> negativeButtons;
    std::vector<PadAxisBinding> padAxes;
    float gravity = 3;      // units/s back to 0 with no key held; ≥ 0 (0: the value stays)
    float sensitivity = 3;  // units/s towards the held direction; > 0
    float deadZone = 0.1f;  // pad readings below this magnitude are 0; 0 ≤ deadZone < 1
    bool snap = false;      // jump to 0 when the opposite direction is pressed
};

// A pad button that also counts as a key being held (pad Start holds Return in the menus).
struct ButtonBinding {
    GamepadButton button = GamepadButton::A;
    Key key = Key::Space;
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
};

// The bindings file (content/input.json, comments allowed):
// { "axes": [ { "name": "Vertical", "positive": ["W", "Up"], "negative": ["S", "Down"],
//               "positiveButtons": [], "negativeButtons": [],
//               "padAxes": [ { "axis": "LeftY", "invert": true } ],
//               "gravity": 3, "sensitivity": 3, "deadZone": 0.1, "snap": true } ],
//   "buttons": [ { "button": "X", "key": "LeftShift" } ] }
// Only "name" is required in an axis; "buttons" may be left out. Unknown fields, unknown key,
// button or pad axis names, out-of-range numbers and repeated axis names are refused with an
// InputFileError naming the file, the JSON path and the reason.
InputBindings loadInputBindings(const std::filesystem::path& file);
// The same from text; `source` names it in errors.
InputBindings parseInputBindings(std::string_view text, const std::filesystem::path& source);
std::vector<AxisBinding> loadAxisBindings(const std::filesystem::path& file);

}  // namespace redline
