#include <gtest/gtest.h>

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

}  // namespace
}  // namespace redline
