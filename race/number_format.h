#pragma once
// Numbers as the head-up display shows them.
#include <string>

namespace redline {

// Rounded to the nearest whole number (halves away from zero), without a decimal separator.
std::string formatWhole(float value);

}  // namespace redline
