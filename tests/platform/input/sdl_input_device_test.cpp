#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/input/sdl_input_device.h"

namespace redline {
namespace {

// Headless runs never use this device, but building one without a display must do no harm.
TEST(SdlInputDevice, WithoutAWindowReportsNothingHeld) {
    for (SdlEventPump pump : {SdlEventPump::ByWindow, SdlEventPump::BySelf}) {
        auto device = makeSdlInputDevice(pump);
        InputFrame frame;
        device->poll(frame, 0);
        for (std::size_t i = 0; i < keyCount; ++i) EXPECT_FALSE(frame.keyDown(static_cast<Key>(i)));
    }
}

SDL_Event keyEvent(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event buttonEvent(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

SDL_Event fingerEvent(SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A press and its release queued between two polls, as a tap shorter than a frame arrives. The
// state SDL keeps never shows such a tap down: only the events do.
void tap(SDL_Event press, Uint32 releaseType) {
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    press.type = releaseType;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
}

bool touchedAt(const InputFrame& frame, long long finger, float x, float y) {
    return std::any_of(frame.touches().begin(), frame.touches().end(),
                       [&](const TouchPoint& t) { return t.finger == finger && t.x == x && t.y == y; });
}

TEST(SdlInputDevice, APressAndReleaseBetweenTwoPollsIsDownInTheNextFrameAndUpInTheOneAfter) {
    struct Case {
        const char* what;
        SDL_Event press;
        Uint32 release;
        std::function<bool(const InputFrame&)> seen;
    };
    const Case cases[] = {
        {"key", keyEvent(SDL_SCANCODE_RETURN), SDL_KEYUP, [](const InputFrame& f) { return f.keyDown(Key::Return); }},
        {"pad button", buttonEvent(SDL_CONTROLLER_BUTTON_START), SDL_CONTROLLERBUTTONUP,
         [](const InputFrame& f) { return f.padButtonDown(GamepadButton::Start); }},
        {"finger", fingerEvent(7, 0.25f, 0.75f), SDL_FINGERUP, [](const InputFrame& f) { return touchedAt(f, 7, 0.25f, 0.75f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SdlEventPump pump : {SdlEventPump::ByWindow, SdlEventPump::BySelf}) {
            auto device = makeSdlInputDevice(pump);
            InputFrame frame;
            device->poll(frame, 0);
            EXPECT_FALSE(c.seen(frame)) << "before the tap";
            tap(c.press, c.release);
            frame.clear();
            device->poll(frame, 1.0 / 60);
            EXPECT_TRUE(c.seen(frame)) << "in the frame after the tap";
            frame.clear();
            device->poll(frame, 2.0 / 60);
            EXPECT_FALSE(c.seen(frame)) << "a frame later";
        }
    }
}

// What behaviours read: a tap is pressed in one frame and released in the next, a key axis ramps
// for that frame, and a pad button bound to a key presses that key (a frame after the key tapped
// before it).
TEST(SdlInputDevice, ATapIsPressedForOneFrameToBehavioursAndTheAxisModel) {
    constexpr float kFrame = 1.0f / 20;
    AxisBinding horizontal;
    horizontal.name = "Horizontal";
    horizontal.positiveKeys = {Key::Right};
    horizontal.gravity = 4;
    horizontal.sensitivity = 2;
    Input input;
    input.setBindings({.axes = {horizontal}, .buttons = {{.button = GamepadButton::A, .key = Key::Return}}});
    input.addDevice(makeSdlInputDevice());
    input.beginFrame(0, kFrame);

    tap(keyEvent(SDL_SCANCODE_RIGHT), SDL_KEYUP);
    tap(buttonEvent(SDL_CONTROLLER_BUTTON_A), SDL_CONTROLLERBUTTONUP);
    input.beginFrame(kFrame, kFrame);
    EXPECT_TRUE(input.keyPressed(Key::Right));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 2 * kFrame);
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), 1);
    EXPECT_FALSE(input.keyHeld(Key::Return));

    input.beginFrame(2 * kFrame, kFrame);
    EXPECT_TRUE(input.keyReleased(Key::Right));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    EXPECT_TRUE(input.keyPressed(Key::Return));

    input.beginFrame(3 * kFrame, kFrame);
    EXPECT_TRUE(input.keyReleased(Key::Return));
    EXPECT_FALSE(input.keyHeld(Key::Right) || input.keyPressed(Key::Right));
}

// Typed faster than the frames come: Tab, Return, Return within one frame are each seen as a
// press, in that order, one a frame and a frame apart for the same key.
TEST(SdlInputDevice, SeveralTapsWithinOneFrameArePressedOneAFrameInOrder) {
    Input input;
    input.addDevice(makeSdlInputDevice());
    input.beginFrame(0, 0);
    for (SDL_Scancode scancode : {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN})
        tap(keyEvent(scancode), SDL_KEYUP);
    std::string pressed;
    for (int frame = 0; frame < 6; ++frame) {
        input.beginFrame(frame, 0);
        pressed += input.keyPressed(Key::Tab) ? "T" : input.keyPressed(Key::Return) ? "R" : "-";
        EXPECT_LE(input.keyHeld(Key::Tab) + input.keyHeld(Key::Return), 1) << "frame " << frame;
    }
    EXPECT_EQ(pressed, "TR-R--");
}

}  // namespace
}  // namespace redline
