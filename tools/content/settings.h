#pragma once
// The settings canvas "Settings": graphics quality, volumes, fullscreen and the driving keys, run
// by its settingsMenu. The garage and every race map's HUD carry one.
#include <string>

#include "tools/content/ui.h"

namespace redline::content {

// The canvas at scene path `path`; Back shows the object at `returnTo` again.
Json settingsCanvas(const std::string& path, const std::string& returnTo);
// A click that opens the settings canvas at `path`.
Json openSettings(const std::string& path);

}  // namespace redline::content
