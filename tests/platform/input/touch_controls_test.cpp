// Fingers on the on-screen controls hold the keyboard's driving keys, so the named axes move as
// they do under the keys; the controls drive only once shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace redline {
namespace {

// The centre of a control as a window fraction from the top left, as a finger reports it.
TouchPoint on(TouchControl control, Vec2 screen, long long finger) {
    // The rectangles are indexed by the enum value of the control. They depend on the screen size,
    // so a test must give Input the same size or the finger lands somewhere else.
    const TouchRect rect = touchControlRects(screen)[static_cast<std::size_t>(control)];
    // Rectangles are in pixels with y growing upwards, while a finger reports fractions with y
    // growing downwards, hence the division and the 1 minus. A rectangle from y 100 to 200 on a
    // screen 720 high has its centre at 150, which gives 1 - 150 / 720, about 0.79.
    return {finger, (rect.min.x + rect.max.x) / 2 / screen.x, 1 - (rect.min.y + rect.max.y) / 2 / screen.y};
}

// Leaves the screen size and the device to the caller. Nitro gets no axis here, so tests read it
// as the held key LeftShift.
Input drivingInput() {
    Input input;
    const auto axis = [](const char* name, std::vector<Key> positive, std::vector<Key> negative) {
        AxisBinding binding;
        binding.name = name;
        binding.positiveKeys = std::move(positive);
        binding.negativeKeys = std::move(negative);
        // At 1000 a second, a frame of 0.1 s allows a change of 100, far more than the 1 an axis
        // needs.
        binding.sensitivity = binding.gravity = 1000;  // full value in one frame
        return binding;
    };
    // The keyboard's driving keys, as content/input.json binds them.
    input.setAxisBindings({axis("Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}),
                           axis("Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}), axis("Jump", {Key::Space}, {})});
    return input;
}

// Reports the same fingers at each poll until the test changes the list, as if they stayed down.
struct TouchDevice final : InputDevice {
    std::vector<TouchPoint> touches;
    void poll(InputFrame& frame, double) override {
        for (const TouchPoint& touch : touches) frame.addTouch(touch);
    }
};

TEST(TouchControls, EachControlDrivesItsAxisOrKeyAndSeveralFingersDriveAtOnce) {
    // Each row lists the controls under a finger and the full state expected, zeros included, so a
    // control that also moves a neighbour's axis fails too. The last two rows put down several
    // fingers at once.
    const struct {
        const char* what;
        std::vector<TouchControl> held;
        float vertical, horizontal, jump;
        bool nitro;
    } cases[] = {
        {"throttle", {TouchControl::Throttle}, 1, 0, 0, false},
        {"brake", {TouchControl::Brake}, -1, 0, 0, false},
        {"steer left", {TouchControl::SteerLeft}, 0, -1, 0, false},
        {"hand brake", {TouchControl::HandBrake}, 0, 0, 1, false},
        {"nitro", {TouchControl::Nitro}, 0, 0, 0, true},
        {"steering right on the throttle", {TouchControl::SteerRight, TouchControl::Throttle}, 1, 1, 0, false},
        {"throttle, nitro and steering", {TouchControl::Throttle, TouchControl::Nitro, TouchControl::SteerLeft}, 1, -1, 0, true},
    };
    // Two landscape sizes and a portrait one, because the layout is worked out from the screen
    // size.
    for (const Vec2 screen : {Vec2{640, 360}, Vec2{1280, 720}, Vec2{1080, 1920}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            Input input = drivingInput();
            input.setScreenSize(screen);
            auto device = std::make_unique<TouchDevice>();
            // The index serves as finger id, which keeps the fingers of one row distinct.
            for (std::size_t i = 0; i < c.held.size(); ++i) device->touches.push_back(on(c.held[i], screen, static_cast<long long>(i)));
            input.addDevice(std::move(device));
            // One frame is enough: the touch that makes the controls appear already drives them in
            // the same frame.
            input.beginFrame(0, 0.1f);
            EXPECT_FLOAT_EQ(input.axis("Vertical"), c.vertical);
            EXPECT_FLOAT_EQ(input.axis("Horizontal"), c.horizontal);
            EXPECT_FLOAT_EQ(input.axis("Jump"), c.jump);
            EXPECT_EQ(input.keyHeld(Key::LeftShift), c.nitro);
        }
    }
}

// After a rebinding the controls hold the player's keys: the hand brake on H, no longer Space.
TEST(TouchControls, EachControlHoldsTheKeyItIsGiven) {
    const Vec2 screen{1280, 720};
    Input input = drivingInput();
    // Axis bindings and touch keys are set separately. Both have to name H here, or the finger
    // would hold a key that Jump does not listen to.
    input.setAxisBindings({[] {
        AxisBinding jump;
        jump.name = "Jump";
        jump.positiveKeys = {Key::H};
        jump.sensitivity = jump.gravity = 1000;
        return jump;
    }()});
    TouchKeys keys = defaultTouchKeys();
    // Starting from the defaults and changing one entry leaves the other controls on their usual
    // keys.
    keys[static_cast<std::size_t>(TouchControl::HandBrake)] = Key::H;
    input.setTouchKeys(keys);
    input.setScreenSize(screen);
    auto device = std::make_unique<TouchDevice>();
    device->touches.push_back(on(TouchControl::HandBrake, screen, 1));
    input.addDevice(std::move(device));
    input.beginFrame(0, 0.1f);
    EXPECT_TRUE(input.keyHeld(Key::H));
    EXPECT_FALSE(input.keyHeld(Key::Space));
    EXPECT_FLOAT_EQ(input.axis("Jump"), 1);
}

TEST(TouchControls, ATimelineTouchShowsTheControlsAndHoldsUntilTheFingerLifts) {
    const Vec2 screen{1280, 720};
    const TouchPoint gas = on(TouchControl::Throttle, screen, 1);
    // to_string writes six decimals, so the parsed point is slightly off the centre, by less than
    // a thousandth of a pixel at this size. The lift needs only the finger's number, not a
    // position.
    const std::string timeline = R"({ "events": [ { "time": 1, "touch": 1, "x": )" + std::to_string(gas.x) +
                                 R"(, "y": )" + std::to_string(gas.y) + R"(, "down": true },
                                                   { "time": 2, "touch": 1, "down": false },
                                                   { "time": 3, "touch": 2, "x": 0.5, "y": 0.1, "down": true } ] })";
    Input input = drivingInput();
    input.addDevice(std::make_unique<ScriptedInput>(parseTimeline(timeline, "timeline.json")));
    // The frame at 1.9 s has no event of its own and shows that the finger stays down between
    // events. From 2.0 s on the controls remain shown although the finger has gone.
    const struct {
        double time;
        bool shown;
        float vertical;
    } frames[] = {
        {0.5, false, 0},  // no touch seen yet: nothing is drawn and nothing drives
        {1.0, true, 1},
        {1.9, true, 1},
        {2.0, true, 0},   // lifted
        {3.0, true, 0},   // a finger beside every control drives nothing
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.time);
        input.beginFrame(f.time, 0.1f);
        EXPECT_EQ(input.touchControlsShown(), f.shown);
        EXPECT_FLOAT_EQ(input.axis("Vertical"), f.vertical);
    }
}

TEST(TouchControls, NoTwoControlsShareAPoint) {
    for (const Vec2 screen : {Vec2{640, 360}, Vec2{1920, 1080}, Vec2{1080, 1920}}) {
        const auto rects = touchControlRects(screen);
        // Starting j after i compares each pair once and no rectangle with itself.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // Two rectangles are apart when one ends before the other begins, in x or in y.
                // The comparison is strict, so a shared edge counts as a shared point: one ending
                // at x = 100 and another starting there, at the same height, would fail.
                const bool apart = rects[i].max.x < rects[j].min.x || rects[j].max.x < rects[i].min.x ||
                                   rects[i].max.y < rects[j].min.y || rects[j].max.y < rects[i].min.y;
                EXPECT_TRUE(apart) << rects[i].label << " and " << rects[j].label << " on " << screen.x << "x" << screen.y;
            }
    }
}

}  // namespace
}  // namespace redline
