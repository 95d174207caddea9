/*
 * Drives the input system with a fake device, frame by frame, and checks the axis values that
 * result. Keys and pad buttons move a smoothed value, while a pad stick goes through the dead zone
 * directly. The reading is whichever of the two is larger in size, unless the device writes a
 * direct value for that frame.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/platform/input/fake_device.h"

namespace redline {
namespace {

using testing::addFakeDevice;

// D pushes positive, A negative, left stick x as the pad axis. At the default step of 0.1 s a
// frame of key input moves the value by 0.4 and a frame without moves it back by 0.2.
AxisBinding testAxis(bool snap = false, bool invert = false) {
    AxisBinding axis;
    axis.name = "Test";
    axis.positiveKeys = {Key::D};
    axis.negativeKeys = {Key::A};
    axis.padAxes = {{GamepadAxis::LeftX, invert}};
    axis.gravity = 2;
    axis.sensitivity = 4;
    axis.deadZone = 0.2f;
    axis.snap = snap;
    return axis;
}

struct Step {
    std::vector<Key> keys;
    float pad = 0;
    int frames = 1;
    float deltaTime = 0.1f;
};

struct AxisCase {
    const char* what;
    std::vector<Step> steps;
    float axis;
    float raw;
    bool snap = false;
    bool invert = false;
};

TEST(AxisModel, KeysAndPadFollowGravitySensitivityDeadZoneAndSnap) {
    const std::vector<Key> right = {Key::D}, left = {Key::A}, none = {};
    const AxisCase cases[] = {
        {"a key rises at the sensitivity", {{right}}, 0.4f, 1},
        {"a held key stops at 1", {{right, 0, 5}}, 1, 1},
        {"two half-length frames rise as far as one", {{right, 0, 2, 0.05f}}, 0.4f, 1},
        {"letting go falls back at the gravity", {{right, 0, 3}, {none, 0, 2}}, 0.6f, 0},
        {"the fall stops at 0", {{right}, {none, 0, 3}}, 0, 0},
        {"the opposite key without snap unwinds through the sensitivity", {{right, 0, 3}, {left}}, 0.6f, -1},
        {"the opposite key with snap starts again from 0", {{right, 0, 3}, {left}}, -0.4f, -1, true},
        {"both directions held count as none", {{right, 0, 3}, {{Key::A, Key::D}}}, 0.8f, 0},
        {"a pad reading inside the dead zone is 0", {{none, 0.15f}}, 0, 0},
        {"a pad reading past the dead zone is rescaled", {{none, 0.6f}}, 0.5f, 0.5f},
        {"full pad deflection reads 1", {{none, -1}}, -1, -1},
        {"a pad reading out of range is clamped", {{none, -1.5f}}, -1, -1},
        {"an inverted pad axis reads negated", {{none, 0.6f}}, -0.5f, -0.5f, false, true},
        {"the pad wins over a weaker key value", {{right, -0.6f}}, -0.5f, 1},
        {"the key value wins over a weaker pad", {{right}, {right, 0.6f}}, 0.8f, 1},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The smoothed value carries over between frames, so each case needs an Input of its own.
        Input input;
        input.setAxisBindings({testAxis(c.snap, c.invert)});
        auto& device = addFakeDevice(input);
        double time = 0;
        for (const Step& step : c.steps) {
            device.keys = step.keys;
            device.padAxes = {{GamepadAxis::LeftX, step.pad}};
            for (int i = 0; i < step.frames; ++i) input.beginFrame(time += double{step.deltaTime}, step.deltaTime);
        }
        EXPECT_NEAR(input.axis("Test"), c.axis, 1e-5f);
        // The raw value skips the smoothing of keys: a held key counts as 1 from its first frame,
        // and as 0 once released.
        EXPECT_NEAR(input.axisRaw("Test"), c.raw, 1e-5f);
    }
}

TEST(AxisModel, PadButtonsActAsKeys) {
    AxisBinding jump;
    jump.name = "Jump";
    jump.positiveButtons = {GamepadButton::A};
    // In a frame of 0.02 s this would move the value by 20, so the cap of 1 is reached at once.
    jump.sensitivity = 1000;
    Input input;
    input.setAxisBindings({jump});
    auto& device = addFakeDevice(input);
    device.buttons = {GamepadButton::A};
    input.beginFrame(0.02, 0.02f);
    EXPECT_EQ(input.axis("Jump"), 1);
}

TEST(AxisModel, UnknownAxisReadsZero) {
    Input input;
    input.setAxisBindings({testAxis()});
    // D is held so that a lookup matching the wrong axis would read something other than 0.
    addFakeDevice(input).keys = {Key::D};
    input.beginFrame(0.1, 0.1f);
    EXPECT_EQ(input.axis("Vertical"), 0);
    EXPECT_EQ(input.axisRaw("Vertical"), 0);
    EXPECT_EQ(input.axis("test"), 0);  // names are case-sensitive
}

TEST(AxisModel, DirectValueOverridesTheAxisForThatFrameAndSmoothingCarriesOn) {
    Input input;
    input.setAxisBindings({testAxis()});
    auto& device = addFakeDevice(input);
    device.keys = {Key::D};
    device.directAxes = {{"Test", -0.3f}, {"Unbound", 0.25f}};
    input.beginFrame(0.1, 0.1f);
    // The key alone would give 0.4, but the written value replaces both the smoothed and the raw
    // reading.
    EXPECT_EQ(input.axis("Test"), -0.3f);
    EXPECT_EQ(input.axisRaw("Test"), -0.3f);
    EXPECT_EQ(input.axis("Unbound"), 0.25f);  // an autopilot may write axes the file does not bind

    device.keys = {};
    // Written values are clamped to the range -1 to 1, for bound and unbound names alike.
    device.directAxes = {{"Test", 7}, {"Unbound", -2}};
    input.beginFrame(0.2, 0.1f);
    EXPECT_EQ(input.axis("Test"), 1);
    EXPECT_EQ(input.axis("Unbound"), -1);

    // Without the write the key model takes over from the written value, and the unbound axis is gone.
    device.directAxes = {};
    input.beginFrame(0.3, 0.1f);
    // No key is held, so the value falls by one frame of gravity from the clamped 1, not from the
    // 7 that was written: 1 - 0.2 = 0.8.
    EXPECT_NEAR(input.axis("Test"), 0.8f, 1e-5f);
    EXPECT_EQ(input.axis("Unbound"), 0);
}

}  // namespace
}  // namespace redline
