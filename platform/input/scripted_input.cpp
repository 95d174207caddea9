/*
 * Turns a JSON timeline into checked events and replays them into the input frame. parseTimeline()
 * validates the entries, the constructor sorts them by time, and poll() applies those that have
 * fallen due. Axis, key and touch events change held state, which is written out again on each
 * poll because the frame starts empty; presses wait in a queue, and clicks go directly to the
 * frame. Events are consumed by an index that only moves forward, so polling with an earlier time
 * replays nothing.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <array>

#include "platform/input/detail/json_object.h"

namespace redline {
namespace {

using detail::Json;
using detail::JsonObject;

// Game time summed from frame lengths drifts by far less than this; without it an event at 2.0 s
// could wait a frame for a clock that reads 1.9999999999999996.
constexpr double dueTolerance = 1e-6;

// With an empty axes list, the default in parseTimeline(), any axis event is refused. The function
// has no return after fail(), so it relies on fail() throwing.
std::string knownAxis(JsonObject& object, const std::vector<std::string>& axes) {
    std::string name = object.string("axis");
    if (std::find(axes.begin(), axes.end(), name) != axes.end()) return name;
    std::string known;
    for (const std::string& axis : axes) known += (known.empty() ? "" : ", ") + axis;
    object.fail("axis", "unknown axis '" + name + "' (axes: " + (known.empty() ? "none are bound" : known) + ")");
}

TimelineEvent readEvent(const Json& value, std::string path, const std::filesystem::path& source,
                        const std::vector<std::string>& axes) {
    JsonObject object(value, std::move(path), source);
    TimelineEvent event;
    event.time = object.number("time");
    if (event.time < 0) object.fail("time", "must be at least 0");

    constexpr std::array<std::string_view, 5> kinds = {"axis", "key", "press", "click", "touch"};
    const auto given = std::count_if(kinds.begin(), kinds.end(), [&](std::string_view k) { return object.has(k); });
    // The branches below take the first kind they find and treat whatever is left as a click, so
    // an entry with no kind or with two must be stopped here. The error names the whole entry, as
    // no single member is at fault.
    if (given != 1)
        throw InputFileError(source, object.path(), "needs exactly one of \"axis\", \"key\", \"press\", \"click\" or \"touch\"");

    if (object.has("axis")) {
        event.kind = TimelineEvent::Kind::Axis;
        event.name = knownAxis(object, axes);
        event.value = static_cast<float>(object.number("value"));
    } else if (object.has("key")) {
        event.key = object.name<Key>("key", keyFromName, "key");
        const auto down = object.optionalBool("down");
        if (!down) object.fail("down", "is required");
        event.kind = *down ? TimelineEvent::Kind::KeyDown : TimelineEvent::Kind::KeyUp;
    } else if (object.has("press")) {
        event.kind = TimelineEvent::Kind::Press;
        event.key = object.name<Key>("press", keyFromName, "key");
    } else if (object.has("touch")) {
        event.touch.finger = static_cast<long long>(object.number("touch"));
        const auto down = object.optionalBool("down");
        if (!down) object.fail("down", "is required");
        event.kind = *down ? TimelineEvent::Kind::TouchDown : TimelineEvent::Kind::TouchUp;
        // A finger going up needs only its id, because apply() erases the held touch by finger.
        if (*down) {
            event.touch.x = static_cast<float>(object.number("x"));
            event.touch.y = static_cast<float>(object.number("y"));
            if (event.touch.x < 0 || event.touch.x > 1) object.fail("x", "must be a window fraction, 0..1");
            if (event.touch.y < 0 || event.touch.y > 1) object.fail("y", "must be a window fraction, 0..1");
        }
    } else {
        event.kind = TimelineEvent::Kind::Click;
        event.name = object.string("click");
    }
    object.finish();
    return event;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<TimelineEvent> events) : events_(std::move(events)) {
    // poll() stops at the first event that is not yet due, so an unsorted list would hold back
    // later entries. The stable sort keeps a key's down before its up when both have the same
    // time.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
}

// All due events are applied before any held state is written, so of two values for one axis due
// together only the later shows, and a key's down and up due together leave it up.
void ScriptedInput::poll(InputFrame& frame, double gameTime) {
    while (next_ < events_.size() && events_[next_].time <= gameTime + dueTolerance) apply(events_[next_++], frame);

    // A press shows as a new press only if its key was up in the previous frame.
    std::bitset<keyCount> pressedNow;
    // Two presses of E due in one poll: the first is shown now and the second stays queued because
    // pressedNow has E. The next poll skips it because pressedLastPoll_ has E, and the one after
    // shows it. Presses of other keys further back in the queue are not held up meanwhile.
    for (auto it = pendingPresses_.begin(); it != pendingPresses_.end();) {
        const auto key = static_cast<std::size_t>(*it);
        if (heldKeys_.test(key)) {
            it = pendingPresses_.erase(it);  // a held key cannot go down again; the press is absorbed
        } else if (pressedLastPoll_.test(key) || pressedNow.test(key)) {
            ++it;
        } else {
            pressedNow.set(key);
            it = pendingPresses_.erase(it);
        }
    }
    pressedLastPoll_ = pressedNow;

    const std::bitset<keyCount> down = heldKeys_ | pressedNow;
    for (std::size_t i = 0; i < keyCount; ++i)
        if (down.test(i)) frame.setKeyDown(static_cast<Key>(i));
    // No event releases an axis, so once written it is set on every later poll until another event
    // changes its value.
    for (const auto& [name, value] : heldAxes_) frame.setAxis(name, value);
    for (const auto& [finger, touch] : heldTouches_) frame.addTouch(touch);
}

void ScriptedInput::apply(const TimelineEvent& event, InputFrame& frame) {
    switch (event.kind) {
    case TimelineEvent::Kind::Axis: heldAxes_.insert_or_assign(event.name, event.value); break;
    case TimelineEvent::Kind::KeyDown: heldKeys_.set(static_cast<std::size_t>(event.key)); break;
    case TimelineEvent::Kind::KeyUp: heldKeys_.reset(static_cast<std::size_t>(event.key)); break;
    case TimelineEvent::Kind::Press: pendingPresses_.push_back(event.key); break;
    // Written straight to the frame and kept nowhere else, so the click is reported in this poll
    // alone.
    case TimelineEvent::Kind::Click: frame.addClick(event.name); break;
    case TimelineEvent::Kind::TouchDown: heldTouches_.insert_or_assign(event.touch.finger, event.touch); break;
    case TimelineEvent::Kind::TouchUp: heldTouches_.erase(event.touch.finger); break;
    }
}

// A bad entry throws out of the loop, so the caller gets the whole timeline or none of it. Entries
// are returned in file order; sorting is left to ScriptedInput.
std::vector<TimelineEvent> parseTimeline(std::string_view text, const std::filesystem::path& source,
                                         const std::vector<std::string>& axes) {
    const Json root = detail::parseInputJson(text, source);
    JsonObject object(root, "", source);
    const Json& list = object.array("events");
    object.finish();
    std::vector<TimelineEvent> events;
    for (std::size_t i = 0; i < list.size(); ++i)
        events.push_back(readEvent(list[i], detail::indexPath("events", i), source, axes));
    return events;
}

std::unique_ptr<ScriptedInput> loadTimeline(const std::filesystem::path& file, const std::vector<std::string>& axes) {
    // The events own their strings, so nothing in the result refers back to the file's text once
    // parsing ends.
    return std::make_unique<ScriptedInput>(parseTimeline(detail::readInputFile(file), file, axes));
}

}  // namespace redline
