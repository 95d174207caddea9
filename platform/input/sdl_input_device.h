#pragma once
// The keyboard, touch screen and the first game controller, read through SDL2. What is down is
// read as state (what is down now); SDL refreshes that state whenever its event queue is pumped: a
// windowed run's window code already pumps it once per frame (SDL_PollEvent) before
// Input::beginFrame, so the device only reads; a run without window code asks the device to pump
// for itself. Presses are also taken from the events as they are queued, so a key, button or
// finger pressed and released between two polls is down in the frame that follows and up in the
// next, as if held for that one frame. Presses of keys and buttons are shown one a frame in the
// order they came, a frame apart for the same one, so quick taps in a row are each seen.
//
// Constructing it needs no window or display: it starts SDL's game-controller subsystem if nobody
// has, and without it reads only the keyboard (which stays all up when there is no window).
// Controllers plugged in later are picked up on the next poll; an unplugged one is let go.
#include <memory>

#include "platform/input/input_device.h"

namespace redline {

enum class SdlEventPump {
    ByWindow,  // the window code pumps SDL events every frame
    BySelf,    // the device pumps SDL events in every poll
};

std::unique_ptr<InputDevice> makeSdlInputDevice(SdlEventPump pump = SdlEventPump::ByWindow);

}  // namespace redline
