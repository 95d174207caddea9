/*
 * Chooses a button index from rectangle centres alone and keeps no state between calls. moveFocus
 * sends Next and Previous to cycle, which steps through a sorted list of indices, and the arrows
 * to nearestToward, which scores candidates by direction. nearestTo ignores direction and compares
 * plain distance.
 */
#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace redline {
namespace {

Vec2 centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Reading order: higher on the screen first (y grows upwards), then further left.
std::vector<std::size_t> readingOrder(std::span<const Rect> buttons) {
    std::vector<std::size_t> order(buttons.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, not rectangles, so results still refer to the caller's order; buttons with
    // equal centres keep that order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Vec2 ca = centre(buttons[a]);
        const Vec2 cb = centre(buttons[b]);
        return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
    });
    return order;
}

std::optional<std::size_t> cycle(std::span<const Rect> buttons, std::size_t current, bool forward) {
    const auto order = readingOrder(buttons);
    // Relies on current being a valid index, which moveFocus checks first, so the search finds it.
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), current) - order.begin());
    const std::size_t n = order.size();
    // Wraps at both ends. Adding n before subtracting keeps the unsigned value from underflowing:
    // with three buttons, Previous from position 0 gives (0 + 3 - 1) % 3 = 2. A lone button
    // returns itself.
    return order[forward ? (at + 1) % n : (at + n - 1) % n];
}

std::optional<std::size_t> nearestToward(std::span<const Rect> buttons, std::size_t current, Vec2 direction) {
    const Vec2 from = centre(buttons[current]);
    std::optional<std::size_t> best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i == current) continue;
        const Vec2 offset = centre(buttons[i]) - from;
        const float ahead = offset.x * direction.x + offset.y * direction.y;
        // With a unit direction, ahead is the distance along it and aside the distance across it,
        // both in pixels. Pressing Right, an offset of (100, 20) scores 100 + 3 * 20 = 160 and
        // beats the nearer (80, 40), which scores 200.
        const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
        // Only buttons within 45° of the way pressed; sideways distance counts three times, so a
        // button straight ahead wins over a nearer one off to the side.
        if (ahead <= 0.5f || aside > ahead) continue;
        const float score = ahead + 3 * aside;
        // Strict comparison, so the lowest index wins a tie, unlike in nearestTo.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace

std::optional<std::size_t> nearestTo(std::span<const Rect> buttons, const Rect& place) {
    const Vec2 from = centre(place);
    std::optional<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Vec2 offset = centre(buttons[i]) - from;
        // Squared distance orders the same as distance, so no square root is needed.
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

std::optional<std::size_t> moveFocus(std::span<const Rect> buttons, std::optional<std::size_t> current, FocusMove move) {
    if (buttons.empty()) return std::nullopt;
    // An index past the end, as after the list has shrunk, counts as no focus.
    if (!current || *current >= buttons.size()) return readingOrder(buttons).front();
    switch (move) {
    case FocusMove::Next:
        return cycle(buttons, *current, true);
    case FocusMove::Previous:
        return cycle(buttons, *current, false);
    case FocusMove::Left:
        return nearestToward(buttons, *current, {-1, 0});
    case FocusMove::Right:
        return nearestToward(buttons, *current, {1, 0});
    case FocusMove::Up:
        return nearestToward(buttons, *current, {0, 1});
    case FocusMove::Down:
        return nearestToward(buttons, *current, {0, -1});
    }
    return std::nullopt;
}

}  // namespace redline
