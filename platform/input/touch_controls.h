#pragma once
// The on-screen driving controls of a touch screen: where each sits and which key it holds while a
// finger is on it. They hold the keys the keyboard drives with (the player's own, once rebound), so
// the axis model smooths a touch exactly as it smooths a key and the game cannot tell who drives.
//
// Laid out in reference pixels of a 1920×1080 screen, scaled by the smaller of shorter side / 1080
// and longer side / 1920, so they stay square on any window shape and keep their size upright. Each is at least 200 reference pixels a
// side: about 12 mm on a phone whose 1080 pixels span 68 mm, above the ~9 mm a fingertip needs.
// They keep clear of the HUD: steering and nitro sit above the nitro bar on the left; throttle,
// brake and hand brake above the rev counter on the right.
#include <array>
#include <string_view>
#include <vector>

#include "platform/input/key.h"
#include "platform/math/vec.h"

namespace redline {

// A finger on the screen, as a fraction of the window from its top-left corner (0..1 each way).
struct TouchPoint {
    long long finger = 0;
    float x = 0;
    float y = 0;
};

enum class TouchControl { SteerLeft, SteerRight, Throttle, Brake, HandBrake, Nitro };
constexpr std::size_t touchControlCount = 6;

// The key each control holds, in TouchControl order.
using TouchKeys = std::array<Key, touchControlCount>;
// The keys of the default bindings: the arrows, Space and left Shift.
TouchKeys defaultTouchKeys();

struct TouchRect {
    TouchControl control = TouchControl::SteerLeft;
    std::string_view label;
    Vec2 min{};           // screen pixels from the bottom-left corner, y up
    Vec2 max{};
    bool contains(Vec2 point) const { return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y; }
};

// Screen pixels per reference pixel of the controls.
float touchControlScale(Vec2 screen);

// Where the controls are on a screen of this many pixels.
std::array<TouchRect, touchControlCount> touchControlRects(Vec2 screen);

// The keys the fingers hold on a screen of this size, each control holding its key of `keys`;
// several fingers hold several controls at once.
std::vector<Key> touchedKeys(const std::vector<TouchPoint>& touches, Vec2 screen, const TouchKeys& keys = defaultTouchKeys());

}  // namespace redline
