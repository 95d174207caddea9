#pragma once
// The race maps' head-up display: speed and gear, the rev counter, the nitro gauge, the place, the
// countdown, the finishing list and the buttons out of the race.
#include "tools/content/ui.h"

namespace redline::content {

// The canvas "HUD" of a race map whose build index is `buildIndex` (its Restart button loads it again).
Json hud(int buildIndex);

}  // namespace redline::content
