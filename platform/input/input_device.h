#pragma once
// A source of raw input (keyboard and pad, a scripted timeline, the autopilot). Input polls every
// device once per frame, in the order they were added, into one shared InputFrame.
#include "platform/input/input_frame.h"

namespace redline {

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Report what is down, pad axes and buttons, direct axis values and clicks for the frame
    // that starts at gameTime (seconds). Devices only add to the frame; they never clear it.
    virtual void poll(InputFrame& frame, double gameTime) = 0;
};

}  // namespace redline
