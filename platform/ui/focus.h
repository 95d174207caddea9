#pragma once
// Which button keyboard and gamepad players act on. Moves are worked out from the buttons' screen
// rectangles: Next and Previous go in reading order (top to bottom, then left to right); the arrows
// go to the nearest button whose centre lies within 45° of that way, preferring ones straight
// ahead.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/ui/layout.h"

namespace redline {

enum class FocusMove { Next, Previous, Left, Right, Up, Down };

// The rectangle of each focusable button, in the caller's order; `current` indexes it.
// Returns the index to focus, or none when there is nothing to move to. Without a current focus,
// any move lands on the first button in reading order.
std::optional<std::size_t> moveFocus(std::span<const Rect> buttons, std::optional<std::size_t> current, FocusMove move);

// The button whose centre is nearest the centre of `place`; among buttons at the same distance the
// last, which is drawn on top. None when there are no buttons.
std::optional<std::size_t> nearestTo(std::span<const Rect> buttons, const Rect& place);

}  // namespace redline
