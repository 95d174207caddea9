#pragma once
// The raw input of one frame as the devices report it, before the axis model turns it into
// named axis values. Input clears it at the start of every frame and hands it to each device.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/key.h"
#include "platform/input/touch_controls.h"

namespace redline {

class InputFrame {
public:
    void setKeyDown(Key key) { keys_.set(static_cast<std::size_t>(key)); }
    bool keyDown(Key key) const { return keys_.test(static_cast<std::size_t>(key)); }
    const std::bitset<keyCount>& keysDown() const { return keys_; }

    // When several devices report the same pad axis, the larger magnitude is kept.
    void setPadAxis(GamepadAxis axis, float value);
    float padAxis(GamepadAxis axis) const { return padAxes_[static_cast<std::size_t>(axis)]; }

    void setPadButtonDown(GamepadButton button) { padButtons_.set(static_cast<std::size_t>(button)); }
    bool padButtonDown(GamepadButton button) const { return padButtons_.test(static_cast<std::size_t>(button)); }

    // A value for a named axis that bypasses the axis model for this frame (autopilot, script).
    // The last device to write an axis wins.
    void setAxis(std::string_view name, float value);
    // The value written for the axis this frame, if any.
    std::optional<float> directAxis(std::string_view name) const;

    // A UI button clicked by its object path, for the UI layer to act on in this frame.
    void addClick(std::string objectPath) { clicks_.push_back(std::move(objectPath)); }
    const std::vector<std::string>& clicks() const { return clicks_; }

    // A finger on the screen this frame.
    void addTouch(TouchPoint touch) { touches_.push_back(touch); }
    const std::vector<TouchPoint>& touches() const { return touches_; }

    // Empties the frame for the next, keeping its room: a frame like the last costs no allocation.
    void clear();

private:
    std::bitset<keyCount> keys_;
    float padAxes_[gamepadAxisCount] = {};
    std::bitset<gamepadButtonCount> padButtons_;
    std::vector<std::pair<std::string, float>> directAxes_;  // a few at most, in the order first written
    std::vector<std::string> clicks_;
    std::vector<TouchPoint> touches_;
};

}  // namespace redline
