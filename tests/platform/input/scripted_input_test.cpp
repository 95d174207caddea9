/*
 * Plays scripted timelines into Input and checks what a game would read from it. parseTimeline
 * turns JSON text into events, ScriptedInput acts as a device that applies them once their time
 * has come, and beginFrame moves the time on; the tests then look at keys, axes and clicks frame
 * by frame. The remaining tests cover how bad text is refused and how a timeline is loaded from
 * disk.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "tests/platform/input/temp_directory.h"

namespace redline {
namespace {

// The axis names the parser accepts. An event for another name is refused, with these listed in
// the reason.
const std::vector<std::string> boundAxes = {"Horizontal", "Vertical"};

// No axis bindings are set here, so the axis values a test reads come from the timeline alone. Bad
// text makes parseTimeline throw, which fails the calling test.
Input inputWithTimeline(std::string_view timeline) {
    Input input;
    input.addDevice(std::make_unique<ScriptedInput>(parseTimeline(timeline, "timeline.json", boundAxes)));
    return input;
}

// The comments are part of the JSON text, so the parser has to skip them. The press at 4 s is
// listed after the click at 5 s but must still play before it.
constexpr std::string_view sampleTimeline = R"({ "events": [
    { "time": 0.0, "axis": "Vertical", "value": 1.0 },   // hold the axis from now
    { "time": 2.0, "key": "LeftShift", "down": true },
    { "time": 3.0, "key": "LeftShift", "down": false },
    { "time": 5.0, "click": "Canvas/BuyButton" },
    { "time": 4.0, "press": "E" }                        // out of order on purpose
] })";

// Frame numbers (at 60 frames/s, game time summed frame by frame) in which something happened.
struct Seen {
    std::vector<int> shiftHeld, shiftPressed, ePressed, eHeld, clicks;
    // Collects only the exceptions: the axis is set at 0 s and not changed again, so a correct run
    // leaves this empty.
    std::vector<int> verticalNotOne;
};

TEST(ScriptedInput, EventsFallDueAtTheirExactGameTime) {
    Input input = inputWithTimeline(sampleTimeline);
    Seen seen;
    double time = 0;
    const double step = 1.0 / 60;
    // Adding 1/60 again and again can miss a whole second by a rounding error, yet an event at 2 s
    // must land in frame 120 (120 / 60 = 2) and not one frame later. Running to frame 360 leaves a
    // second after the last event, in which a repeat would show up.
    for (int frame = 0; frame <= 360; ++frame, time += step) {
        input.beginFrame(time, static_cast<float>(step));
        if (input.keyHeld(Key::LeftShift)) seen.shiftHeld.push_back(frame);
        if (input.keyPressed(Key::LeftShift)) seen.shiftPressed.push_back(frame);
        if (input.keyPressed(Key::E)) seen.ePressed.push_back(frame);
        if (input.keyHeld(Key::E)) seen.eHeld.push_back(frame);
        for (const auto& click : input.clicksThisFrame()) {
            EXPECT_EQ(click, "Canvas/BuyButton");
            seen.clicks.push_back(frame);
        }
        if (input.axis("Vertical") != 1) seen.verticalNotOne.push_back(frame);
    }
    EXPECT_TRUE(seen.verticalNotOne.empty());
    // Down at 2 s and up at 3 s covers frames 120 to 179, which is 60 frames; in frame 180 the key
    // is already up. The size is asserted first because front and back need a vector that is not
    // empty.
    ASSERT_EQ(seen.shiftHeld.size(), 60u);
    EXPECT_EQ(seen.shiftHeld.front(), 120);
    EXPECT_EQ(seen.shiftHeld.back(), 179);
    EXPECT_EQ(seen.shiftPressed, std::vector<int>{120});
    // The press at 4 s falls in frame 4 * 60 = 240.
    EXPECT_EQ(seen.ePressed, std::vector<int>{240});
    EXPECT_EQ(seen.eHeld, std::vector<int>{240});  // a press lasts one frame
    EXPECT_EQ(seen.clicks, std::vector<int>{300});
}

TEST(ScriptedInput, AFrameThatSkipsOverEventsAppliesEachOnceInOrder) {
    Input input = inputWithTimeline(sampleTimeline);
    input.beginFrame(0, 0.02f);
    EXPECT_FALSE(input.keyHeld(Key::LeftShift));
    // Jumps from 0 s to 10 s, so the four events after the first all fall due in this one frame.
    input.beginFrame(10, 10);
    EXPECT_FALSE(input.keyHeld(Key::LeftShift));  // went down at 2 s and up again at 3 s
    // Being six seconds late does not lose the press: E is down for this frame and up in the next.
    EXPECT_TRUE(input.keyPressed(Key::E));
    EXPECT_EQ(input.clicksThisFrame(), std::vector<std::string>{"Canvas/BuyButton"});
    input.beginFrame(10.02, 0.02f);
    EXPECT_FALSE(input.keyHeld(Key::E));
    EXPECT_TRUE(input.clicksThisFrame().empty());
    // An axis value has no end of its own, so the 1 set at 0 s outlasts the jump.
    EXPECT_EQ(input.axis("Vertical"), 1);
}

TEST(ScriptedInput, PressesOfOneKeyDueTogetherAreSeenAsSeparatePresses) {
    // A key is either up or down in a frame, so two presses of Q at the same time cannot both show
    // at once. The second has to wait until Q has been seen up: down at 1.0, up at 1.02, down at
    // 1.04, up at 1.06.
    Input input = inputWithTimeline(R"({ "events": [
        { "time": 1.0, "press": "Q" }, { "time": 1.0, "press": "Q" }, { "time": 1.0, "press": "X" } ] })");
    std::vector<bool> qPressed, xPressed;
    for (double time : {1.0, 1.02, 1.04, 1.06}) {
        input.beginFrame(time, 0.02f);
        qPressed.push_back(input.keyPressed(Key::Q));
        xPressed.push_back(input.keyPressed(Key::X));
    }
    EXPECT_EQ(qPressed, (std::vector<bool>{true, false, true, false}));
    // X is listed after both presses of Q but does not queue behind the waiting one; it goes down
    // in the first frame.
    EXPECT_EQ(xPressed, (std::vector<bool>{true, false, false, false}));
}

TEST(ScriptedInput, AxisValuesHoldUntilTheNextAndAreClamped) {
    Input input = inputWithTimeline(R"({ "events": [
        { "time": 0.5, "axis": "Horizontal", "value": -0.25 }, { "time": 1.0, "axis": "Horizontal", "value": 3 } ] })");
    // A scripted value is reached in the very frame it falls due, with no ramp. At 0.9 s no new
    // event has come, so -0.25 still holds, and the 3 set at 1.0 s is cut to 1.
    const struct {
        double time;
        float horizontal;
    } frames[] = {{0.0, 0}, {0.5, -0.25f}, {0.9, -0.25f}, {1.0, 1}, {5.0, 1}};
    for (const auto& frame : frames) {
        input.beginFrame(frame.time, 0.1f);
        EXPECT_EQ(input.axis("Horizontal"), frame.horizontal) << "at " << frame.time;
    }
}

TEST(ScriptedInput, BadTimelinesAreRefusedWithPathAndReason) {
    // A wrong choice of action is reported at the event itself, a wrong field at the field's own
    // path. Which fields an event may have depends on its action: down is required beside key but
    // unknown beside press.
    const struct {
        const char* text;
        const char* path;
        const char* reason;
    } cases[] = {
        {R"({ "events": [], "event": [] })", "event", "unknown field"},
        {R"({ "events": {} })", "events", "must be an array"},
        {R"({ "events": [ 3 ] })", "events[0]", "must be an object"},
        {R"({ "events": [ { "press": "E" } ] })", "events[0].time", "is required"},
        {R"({ "events": [ { "time": -1, "press": "E" } ] })", "events[0].time", "must be at least 0"},
        {R"({ "events": [ { "time": "soon", "press": "E" } ] })", "events[0].time", "must be a number"},
        {R"({ "events": [ { "time": 1 } ] })", "events[0]", "needs exactly one of"},
        {R"({ "events": [ { "time": 1, "press": "E", "key": "E" } ] })", "events[0]", "needs exactly one of"},
        {R"({ "events": [ { "time": 1, "press": "Enter" } ] })", "events[0].press", "unknown key 'Enter'"},
        {R"({ "events": [ { "time": 1, "key": "E" } ] })", "events[0].down", "is required"},
        {R"({ "events": [ { "time": 1, "key": "E", "down": 1 } ] })", "events[0].down", "must be true or false"},
        {R"({ "events": [ { "time": 1, "press": "E", "down": true } ] })", "events[0].down", "unknown field"},
        {R"({ "events": [ { "time": 1, "axis": "Vertical" } ] })", "events[0].value", "is required"},
        {R"({ "events": [ { "time": 1, "axis": "", "value": 1 } ] })", "events[0].axis", "must not be empty"},
        // A misspelt axis would be written and never read.
        {R"({ "events": [ { "time": 1, "axis": "Verticl", "value": 1 } ] })", "events[0].axis",
         "unknown axis 'Verticl' (axes: Horizontal, Vertical)"},
        {R"({ "events": [ { "time": 0, "click": "A" }, { "time": 1, "click": 7 } ] })", "events[1].click",
         "must be a string"},
        {R"({ "events": [ { "time": 1, "touch": 1, "x": 0.5, "y": 0.5 } ] })", "events[0].down", "is required"},
        {R"({ "events": [ { "time": 1, "touch": 1, "y": 0.5, "down": true } ] })", "events[0].x", "is required"},
        // Window fractions, not pixels: a point off the window could never be a finger.
        {R"({ "events": [ { "time": 1, "touch": 1, "x": 640, "y": 0.5, "down": true } ] })", "events[0].x",
         "must be a window fraction"},
        {R"({ "events": [ { "time": 1, "touch": 1, "x": 0.5, "y": -0.1, "down": true } ] })", "events[0].y",
         "must be a window fraction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The axis list has to be passed, since the row with the misspelt axis is refused by
            // comparing against it.
            parseTimeline(c.text, "timeline.json", boundAxes);
            ADD_FAILURE() << "accepted";
        } catch (const InputFileError& error) {
            EXPECT_EQ(error.file(), "timeline.json");
            EXPECT_EQ(error.jsonPath(), c.path);
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(ScriptedInput, LoadsFromAFileAndNamesAMissingOne) {
    const testing::TempDirectory directory;
    Input input;
    // write runs first, as its result is the argument, and its stream is closed before it returns,
    // so loadTimeline finds the full text on disk.
    input.addDevice(loadTimeline(directory.write("timeline.json", sampleTimeline), boundAxes));
    input.beginFrame(0, 0.02f);
    EXPECT_EQ(input.axis("Vertical"), 1);

    const auto missing = directory.path() / "no-such-timeline.json";
    try {
        loadTimeline(missing);
        ADD_FAILURE() << "accepted";
    } catch (const InputFileError& error) {
        // With no document there is no place in it to name, so the message has only file and
        // reason, without a path between them.
        EXPECT_EQ(std::string(error.what()), missing.string() + ": cannot be opened");
    }
}

}  // namespace
}  // namespace redline
