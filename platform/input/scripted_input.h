#pragma once
// A device that replays a timeline of input at given game times, for headless runs and tests.
//
// Timeline file (JSON, comments allowed):
// { "events": [
//   { "time": 0.0, "axis": "Vertical", "value": 1.0 },  // write the axis directly from now on
//   { "time": 2.0, "key": "LeftShift", "down": true },  // hold a key from now on
//   { "time": 3.0, "key": "LeftShift", "down": false },
//   { "time": 4.0, "press": "E" },                      // down for exactly one frame
//   { "time": 5.0, "click": "Canvas/BuyButton" },       // a UI click, in clicksThisFrame()
//   { "time": 6.0, "touch": 1, "x": 0.9, "y": 0.4, "down": true },  // finger 1 on the screen from
//   { "time": 7.0, "touch": 1, "down": false }          // now on (x, y: window fractions from top left)
// ] }
// An event falls due in the first frame whose game time has reached its time, exactly once, even
// when a long frame skips over several events; events that fall due together apply in file order.
// Presses of one key that fall due together or in consecutive frames are spread one frame apart,
// so each is seen as its own press; a press of a key the timeline holds down cannot show and is
// dropped. Bad entries, unknown keys and axes among them, are refused with an InputFileError.
#include <bitset>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_device.h"
#include "platform/input/input_file_error.h"
#include "platform/input/key.h"
#include "platform/input/touch_controls.h"

namespace redline {

struct TimelineEvent {
    enum class Kind { Axis, KeyDown, KeyUp, Press, Click, TouchDown, TouchUp };

    double time = 0;  // game time, s; ≥ 0
    Kind kind = Kind::Axis;
    std::string name;  // the axis name (Axis) or the clicked object path (Click)
    Key key = Key::Space;  // KeyDown, KeyUp, Press
    float value = 0;       // Axis; clamped to −1..1 when read
    TouchPoint touch{};    // TouchDown, TouchUp (finger only)
};

class ScriptedInput : public InputDevice {
public:
    explicit ScriptedInput(std::vector<TimelineEvent> events);

    void poll(InputFrame& frame, double gameTime) override;

private:
    void apply(const TimelineEvent& event, InputFrame& frame);

    std::vector<TimelineEvent> events_;  // by time, file order among equal times
    std::size_t next_ = 0;
    std::map<std::string, float, std::less<>> heldAxes_;
    std::bitset<keyCount> heldKeys_;
    std::deque<Key> pendingPresses_;
    std::bitset<keyCount> pressedLastPoll_;
    std::map<long long, TouchPoint> heldTouches_;
};

// `axes` are the names an axis event may write (those the bindings define); any other is refused
// as a misspelling, since the game would never read it.
std::vector<TimelineEvent> parseTimeline(std::string_view text, const std::filesystem::path& source,
                                         const std::vector<std::string>& axes = {});
std::unique_ptr<ScriptedInput> loadTimeline(const std::filesystem::path& file, const std::vector<std::string>& axes = {});

}  // namespace redline
