/*
 * Lays out the on-screen driving controls for any screen size and turns finger positions into the
 * keys those controls stand for. One table in reference pixels gives each control its corner,
 * rectangle and default key; touchedKeys() scales it to the screen on each call and tests the
 * touches against it.
 */
#include "platform/input/touch_controls.h"

#include <algorithm>

namespace redline {
namespace {

constexpr Vec2 kReference{1920, 1080};

struct Placement {
    TouchControl control;
    std::string_view label;
    Key defaultKey;
    float cornerX;  // 0: measured from the left edge, 1: from the right edge
    Vec2 min;       // reference pixels from that bottom corner, x inwards-positive on the left
    Vec2 max;
};

// The nitro bar fills the bottom left up to y 175 and the rev counter the bottom right up to y 470.
constexpr std::array<Placement, touchControlCount> kPlacements = {{
    {TouchControl::SteerLeft, "<", Key::Left, 0, {40, 230}, {260, 450}},
    {TouchControl::SteerRight, ">", Key::Right, 0, {300, 230}, {520, 450}},
    {TouchControl::Throttle, "GAS", Key::Up, 1, {-260, 500}, {-40, 780}},
    {TouchControl::Brake, "BRAKE", Key::Down, 1, {-500, 500}, {-290, 710}},
    {TouchControl::HandBrake, "HAND", Key::Space, 1, {-500, 740}, {-290, 950}},
    {TouchControl::Nitro, "NITRO", Key::LeftShift, 0, {40, 490}, {260, 710}},
}};

// Row i must hold control i: defaultTouchKeys() fills keys by row, while touchedKeys() looks them
// up by control.
constexpr bool inControlOrder() {
    for (std::size_t i = 0; i < kPlacements.size(); ++i)
        if (static_cast<std::size_t>(kPlacements[i].control) != i) return false;
    return true;
}
static_assert(inControlOrder());

}  // namespace

TouchKeys defaultTouchKeys() {
    TouchKeys keys{};
    for (std::size_t i = 0; i < kPlacements.size(); ++i) keys[i] = kPlacements[i].defaultKey;
    return keys;
}

// Comparing short side with short side makes the scale independent of orientation: 1920x1080 and
// 1080x1920 both give 1, and 2400x1080 gives min(1, 1.25) = 1.
float touchControlScale(Vec2 screen) {
    const float shorter = std::min(screen.x, screen.y), longer = std::max(screen.x, screen.y);
    return std::min(shorter / kReference.y, longer / kReference.x);
}

std::array<TouchRect, touchControlCount> touchControlRects(Vec2 screen) {
    const float scale = touchControlScale(screen);
    std::array<TouchRect, touchControlCount> rects;
    for (std::size_t i = 0; i < kPlacements.size(); ++i) {
        const Placement& p = kPlacements[i];
        // Only the origin follows the screen width. At 960x540 the scale is 0.5, so Throttle spans
        // x 960 - 130 = 830 to 940 and y 250 to 390.
        const float originX = p.cornerX * screen.x;
        rects[i] = {p.control, p.label, {originX + p.min.x * scale, p.min.y * scale},
                    {originX + p.max.x * scale, p.max.y * scale}};
    }
    return rects;
}

std::vector<Key> touchedKeys(const std::vector<TouchPoint>& touches, Vec2 screen, const TouchKeys& keys) {
    std::vector<Key> held;
    const auto rects = touchControlRects(screen);
    for (const TouchPoint& touch : touches) {
        // Touches measure y from the top and the rectangles from the bottom, hence the flip: 0.25
        // on a 1080 high screen becomes 810.
        const Vec2 point{touch.x * screen.x, (1 - touch.y) * screen.y};
        // Two fingers on one control list its key twice, and a finger outside the controls adds
        // nothing.
        for (const TouchRect& rect : rects)
            if (rect.contains(point)) held.push_back(keys[static_cast<std::size_t>(rect.control)]);
    }
    return held;
}

}  // namespace redline
