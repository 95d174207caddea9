/*
 * Checks how device reports turn into key state, and that keys and their names map one to one. A
 * test sets what its FakeDevice reports, calls beginFrame and then reads held, pressed and
 * released for that frame. Pressed and released depend on the frame before, so the order of the
 * frames matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/input/input.h"
#include "tests/platform/input/fake_device.h"

namespace redline {
namespace {

using testing::addFakeDevice;

TEST(Keys, PressedAndReleasedOnlyInTheFrameOfTheChange) {
    Input input;
    auto& device = addFakeDevice(input);
    const struct {
        bool down, held, pressed, released;
    } frames[] = {
        {false, false, false, false},
        {true, true, true, false},  // went down
        {true, true, false, false},  // still down: no second press
        {false, false, false, true},  // went up
        {false, false, false, false},
    };
    double time = 0;
    for (const auto& frame : frames) {
        // The device repeats its list at each poll, so the key has to be taken out for it to count
        // as up.
        device.keys.clear();
        if (frame.down) device.keys = {Key::E};
        input.beginFrame(time += 0.02, 0.02f);
        EXPECT_EQ(input.keyHeld(Key::E), frame.held) << "at " << time;
        EXPECT_EQ(input.keyPressed(Key::E), frame.pressed) << "at " << time;
        EXPECT_EQ(input.keyReleased(Key::E), frame.released) << "at " << time;
        EXPECT_FALSE(input.keyHeld(Key::Q));
    }
}

TEST(Keys, BoundPadButtonHoldsItsKey) {
    Input input;
    input.setButtonBindings({{GamepadButton::X, Key::LeftShift}});
    auto& device = addFakeDevice(input);
    device.buttons = {GamepadButton::X};
    input.beginFrame(0.02, 0.02f);
    EXPECT_TRUE(input.keyPressed(Key::LeftShift));
    // The keyboard holding the same key does not make a second press.
    device.keys = {Key::LeftShift};
    // The pad's X is still in the report, so two sources now hold LeftShift at once.
    input.beginFrame(0.04, 0.02f);
    EXPECT_TRUE(input.keyHeld(Key::LeftShift));
    EXPECT_FALSE(input.keyPressed(Key::LeftShift));
}

TEST(Keys, EveryKeyHasItsOwnNameThatReadsBack) {
    std::set<std::string_view> names;
    // Needs the Key values to run from 0 to keyCount - 1 without gaps.
    for (std::size_t i = 0; i < keyCount; ++i) {
        const auto key = static_cast<Key>(i);
        const std::string_view name = keyName(key);
        EXPECT_FALSE(name.empty()) << i;
        // insert reports false for a name already in the set, which catches two keys sharing one.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    EXPECT_EQ(keyName(Key::LeftShift), "LeftShift");
    EXPECT_EQ(keyName(Key::Num1), "Num1");
    // Names must match exactly: "e" and "LShift" are refused although E and LeftShift exist.
    for (const char* unknown : {"", "e", "Shift", "LShift", "F13"}) EXPECT_FALSE(keyFromName(unknown)) << unknown;
}

}  // namespace
}  // namespace redline
