#pragma once
// A device whose report for the next frame a test sets by hand.
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/input_device.h"

namespace redline::testing {

struct FakeDevice final : InputDevice {
    std::vector<Key> keys;
    std::vector<std::pair<GamepadAxis, float>> padAxes;
    std::vector<GamepadButton> buttons;
    std::vector<std::pair<std::string, float>> directAxes;

    void poll(InputFrame& frame, double) override {
        for (Key key : keys) frame.setKeyDown(key);
        for (auto [axis, value] : padAxes) frame.setPadAxis(axis, value);
        for (GamepadButton button : buttons) frame.setPadButtonDown(button);
        for (const auto& [name, value] : directAxes) frame.setAxis(name, value);
    }
};

// Adds a FakeDevice to the input and returns it for the test to drive.
inline FakeDevice& addFakeDevice(Input& input) {
    auto device = std::make_unique<FakeDevice>();
    FakeDevice& handle = *device;
    input.addDevice(std::move(device));
    return handle;
}

}  // namespace redline::testing
