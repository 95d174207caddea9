#pragma once
// What the ground is made of, for the wheels that stand on it: static colliders carry one. The
// defaults are the road's and leave the tyre model exactly as it is without a surface.
#include <string>

namespace redline {

struct Surface {
    std::string surface = "road";  // its name, as the content's surface table has it
    float grip = 1;                // multiplies the tyre's friction, > 0
    float rollingResistance = 0;   // drag per wheel as a fraction of the wheel's load, ≥ 0
    bool dust = false;             // a slipping tyre throws dust instead of smoke
    bool skidMarks = true;         // a sliding tyre leaves marks

    friend bool operator==(const Surface&, const Surface&) = default;
};

}  // namespace redline
