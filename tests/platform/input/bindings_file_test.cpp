/*
 * Follows input bindings from JSON text to a car's controls. parseInputBindings takes literal
 * text, while loadAxisBindings and loadInputBindings read files, and a refusal from any of the
 * paths tested here arrives as an exception that names the file, the place in the JSON and the
 * reason. The last test joins both halves: it hands the shipped file to a real Input, which polls
 * a FakeDevice once a frame. No state passes between tests; each builds its own bindings,
 * directory or Input.
 */
#include <gtest/gtest.h>

#include "platform/input/axis_binding.h"
#include "platform/input/input.h"
#include "tests/platform/input/fake_device.h"
#include "tests/platform/input/temp_directory.h"

namespace redline {
namespace {

TEST(BindingsFile, ReadsEveryFieldAndFillsDefaults) {
    const InputBindings bindings = parseInputBindings(R"(
        // comments are allowed
        { "axes": [
            { "name": "Vertical", "positive": ["W", "Up"], "negative": ["S"], "negativeButtons": ["B"],
              "padAxes": [ { "axis": "LeftY", "invert": true }, { "axis": "RightTrigger" } ],
              "gravity": 0, "sensitivity": 5, "deadZone": 0.25, "snap": true },
            { "name": "Only" } ],
          "buttons": [ { "button": "X", "key": "LeftShift" } ] })",
                                                      "input.json");
    // ASSERT rather than EXPECT: with fewer than two axes the indexing below would read past the
    // end of the vector.
    ASSERT_EQ(bindings.axes.size(), 2u);
    const AxisBinding& vertical = bindings.axes[0];
    EXPECT_EQ(vertical.name, "Vertical");
    EXPECT_EQ(vertical.positiveKeys, (std::vector<Key>{Key::W, Key::Up}));
    EXPECT_EQ(vertical.negativeKeys, std::vector<Key>{Key::S});
    EXPECT_EQ(vertical.negativeButtons, std::vector<GamepadButton>{GamepadButton::B});
    ASSERT_EQ(vertical.padAxes.size(), 2u);
    EXPECT_EQ(vertical.padAxes[0].axis, GamepadAxis::LeftY);
    EXPECT_TRUE(vertical.padAxes[0].invert);
    EXPECT_EQ(vertical.padAxes[1].axis, GamepadAxis::RightTrigger);
    // The second pad axis leaves invert out, so it must come out false and not pick up the true of
    // the entry before it.
    EXPECT_FALSE(vertical.padAxes[1].invert);
    // Zero is a legal gravity and must be kept as written; only values below 0 are refused, as the
    // table in the next test shows.
    EXPECT_EQ(vertical.gravity, 0);
    EXPECT_EQ(vertical.sensitivity, 5);
    EXPECT_EQ(vertical.deadZone, 0.25f);
    EXPECT_TRUE(vertical.snap);

    // The expected values come from a default-constructed AxisBinding and not from literals, so a
    // default can change in the struct without touching this test, as long as the parser starts
    // from the same values.
    const AxisBinding defaults;
    const AxisBinding& only = bindings.axes[1];
    EXPECT_TRUE(only.positiveKeys.empty() && only.padAxes.empty());
    EXPECT_EQ(only.gravity, defaults.gravity);
    EXPECT_EQ(only.sensitivity, defaults.sensitivity);
    EXPECT_EQ(only.deadZone, defaults.deadZone);
    EXPECT_FALSE(only.snap);

    ASSERT_EQ(bindings.buttons.size(), 1u);
    EXPECT_EQ(bindings.buttons[0].button, GamepadButton::X);
    EXPECT_EQ(bindings.buttons[0].key, Key::LeftShift);
}

TEST(BindingsFile, BadFilesAreRefusedWithPathAndReason) {
    // Each row holds a bad text, the exact JSON path the error must carry and a fragment of its
    // reason. Paths join field names and zero-based indexes, so a bad gravity in the second axis
    // is axes[1].gravity. An empty path stands for the document as a whole, and a missing field is
    // reported where it would have been, as with axes[0].name.
    const struct {
        const char* text;
        const char* path;
        const char* reason;
    } cases[] = {
        {R"({ "axes": [ )", "", "parse error at line 1"},
        {R"([])", "", "must be an object"},
        {R"({})", "axes", "is required"},
        {R"({ "axes": {} })", "axes", "must be an array"},
        {R"({ "axes": [], "extra": 1 })", "extra", "unknown field"},
        {R"({ "axes": [ { "positive": ["W"] } ] })", "axes[0].name", "is required"},
        {R"({ "axes": [ { "name": "A", "gravty": 3 } ] })", "axes[0].gravty", "unknown field"},
        {R"({ "axes": [ { "name": "A" }, { "name": "B", "gravity": -1 } ] })", "axes[1].gravity", "must be at least 0"},
        {R"({ "axes": [ { "name": "A", "gravity": "3" } ] })", "axes[0].gravity", "must be a number"},
        {R"({ "axes": [ { "name": "A", "gravity": 1e300 } ] })", "axes[0].gravity", "out of range"},
        {R"({ "axes": [ { "name": "A", "sensitivity": 0 } ] })", "axes[0].sensitivity", "greater than 0"},
        {R"({ "axes": [ { "name": "A", "deadZone": 1 } ] })", "axes[0].deadZone", "less than 1"},
        {R"({ "axes": [ { "name": "A", "snap": "yes" } ] })", "axes[0].snap", "must be true or false"},
        {R"({ "axes": [ { "name": "A", "positive": "W" } ] })", "axes[0].positive", "must be an array"},
        {R"({ "axes": [ { "name": "A", "positive": ["W", "Lshift"] } ] })", "axes[0].positive[1]",
         "unknown key 'Lshift'"},
        {R"({ "axes": [ { "name": "A", "positiveButtons": ["Z"] } ] })", "axes[0].positiveButtons[0]",
         "unknown pad button 'Z'"},
        {R"({ "axes": [ { "name": "A", "padAxes": [ { "axis": "LeftZ" } ] } ] })", "axes[0].padAxes[0].axis",
         "unknown pad axis 'LeftZ'"},
        {R"({ "axes": [ { "name": "A", "padAxes": [ { "invert": true } ] } ] })", "axes[0].padAxes[0].axis",
         "is required"},
        {R"({ "axes": [ { "name": "A" }, { "name": "A" } ] })", "axes[1].name", "already bound at axes[0]"},
        {R"({ "axes": [], "buttons": [ { "button": "X", "key": 5 } ] })", "buttons[0].key", "must be a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseInputBindings(c.text, "input.json");
            // Reached only when nothing was thrown. ADD_FAILURE lets the loop go on to the
            // remaining rows, where FAIL would leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const InputFileError& error) {
            EXPECT_EQ(error.file(), "input.json");
            EXPECT_EQ(error.jsonPath(), c.path);
            // Only a fragment has to match, so the wording around it may change; file and path are
            // compared whole.
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(BindingsFile, MessageNamesFilePathAndReason) {
    const testing::TempDirectory directory;
    const auto file = directory.write("input.json", R"({ "axes": [ { "name": "A" }, { "name": "B", "gravity": -2 } ] })");
    try {
        // The bad value sits in the second axis, which is why the expected path has index 1.
        // Catching the base class shows that what() alone carries the full message.
        loadAxisBindings(file);
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ": axes[1].gravity: must be at least 0");
    }
    // A file that cannot be opened raises the same type as bad content, so callers need one
    // handler for both.
    EXPECT_THROW(loadAxisBindings(directory.path() / "missing.json"), InputFileError);
}

// The shipped bindings give the game what it reads: throttle, steering, hand brake and nitro
// from the keyboard and from a pad.
TEST(BindingsFile, ShippedBindingsDriveTheCar) {
    Input input;
    input.setBindings(loadInputBindings(std::filesystem::path(REDLINE_CONTENT_DIR) / "input.json"));
    auto& device = testing::addFakeDevice(input);
    // Overwrites all three lists, so whatever a call leaves out counts as released. time lives
    // inside the mutable lambda and survives between calls, giving frames at 1.0, 2.0, 3.0 and so
    // on.
    auto frameWith = [&, time = 0.0](std::vector<Key> keys, std::vector<std::pair<GamepadAxis, float>> pads,
                                           std::vector<GamepadButton> buttons) mutable {
        device.keys = std::move(keys);
        device.padAxes = std::move(pads);
        device.buttons = std::move(buttons);
        input.beginFrame(time += 1.0, 1.0f);  // one long frame lets every smoothed axis arrive
    };

    frameWith({Key::W, Key::D, Key::Space, Key::LeftShift}, {}, {});
    EXPECT_EQ(input.axis("Vertical"), 1);
    EXPECT_EQ(input.axis("Horizontal"), 1);
    EXPECT_NE(input.axis("Jump"), 0);
    EXPECT_NE(input.axisRaw("Nitro"), 0);

    // Uses the arrow keys instead of the letters. Both axes must cross from 1 to -1 within this
    // one frame, and dropping Space and LeftShift must bring Jump and Nitro back to 0.
    frameWith({Key::Down, Key::Left}, {}, {});
    EXPECT_EQ(input.axis("Vertical"), -1);
    EXPECT_EQ(input.axis("Horizontal"), -1);
    EXPECT_EQ(input.axis("Jump"), 0);
    EXPECT_EQ(input.axisRaw("Nitro"), 0);

    // LeftY at -1 has to give Vertical 1, so the shipped file must invert that pad axis; LeftX
    // keeps its sign.
    frameWith({}, {{GamepadAxis::LeftY, -1}, {GamepadAxis::LeftX, 1}}, {GamepadButton::A, GamepadButton::X});
    EXPECT_EQ(input.axis("Vertical"), 1);  // stick pushed forward
    EXPECT_EQ(input.axis("Horizontal"), 1);
    EXPECT_NE(input.axis("Jump"), 0);
    EXPECT_NE(input.axisRaw("Nitro"), 0);  // the pad's X

    // Both triggers feed Vertical with opposite signs: a full left trigger gives -1, a full right
    // one 1.
    frameWith({}, {{GamepadAxis::LeftTrigger, 1}}, {});
    EXPECT_EQ(input.axis("Vertical"), -1);
    frameWith({}, {{GamepadAxis::RightTrigger, 1}}, {});
    EXPECT_EQ(input.axis("Vertical"), 1);
}

}  // namespace
}  // namespace redline
