#pragma once
// One car's line in the standings.
#include <cstdint>
#include <string>

namespace redline {

struct vehicle {
    std::int32_t node = 0;  // the car's nearest track node: its progress
    std::string name;       // its carName
    bool hasFinished = false;
    double finishSeconds = -1;  // on the race clock, once through the finish

    vehicle(std::int32_t progress, std::string carName, bool finished);
};

}  // namespace redline
