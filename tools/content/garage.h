#pragma once
// The garage scene "awakeScene": turntable, camera marks and the four canvases.
#include "tools/content/ui.h"

namespace redline::content {

Json garageScene();

}  // namespace redline::content
