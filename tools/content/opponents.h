#pragma once
// The race opponents: who they are, which car each drives and at what pace. An opponent holds one
// throttle from the grid to the flag and never brakes, so its pace is its throttle (how soon it is
// up to speed, and how hard its engine pulls against its wheels' damping once there) and its top
// gear (where on the engine's curve that balance falls).
#include <string>
#include <vector>

#include "tools/content/cars.h"

namespace redline::content {

struct Opponent {
    std::string carName;  // its name in the standings
    std::string car;      // the file of its template in the car line-up
    float throttle;       // the constant throttle of its driver, 0..1
    float topGearKph;     // km/h at which its top gear would meet the rev limit
    int paint;            // which of its car's paints it wears (0: the car's own)
};

// In grid order: from the back of the grid to the place just behind the player, who starts at pole.
const std::vector<Opponent>& opponents();

// The car line-up's row for `opponent`'s car; throws std::out_of_range for an unknown file.
const CarSpec& carOf(const Opponent& opponent);

// The opponent's gears: those of its car's own that its throttle pulls through the rev limiter,
// then its own top gear.
std::vector<float> opponentGearsOf(const Opponent& opponent);

// What is wrong with the opponents' table, a line per fault; empty when nothing is.
std::vector<std::string> opponentFaults();

}  // namespace redline::content
