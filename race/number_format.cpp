/*
 * Rounds through lround, so 2.5 gives "3" and -0.4 gives "0".
 */
#include "race/number_format.h"

#include <cmath>

namespace redline {

std::string formatWhole(float value) { return std::to_string(std::lround(value)); }

}  // namespace redline
