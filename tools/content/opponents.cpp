#include "tools/content/opponents.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace redline::content {
namespace {

constexpr float kRpmPerGearAndMetrePerSecond = 101.1f;  // 3.6 × 60 / (2π · 0.34 m)
constexpr float kIdleRpm = 1000;
constexpr float kKph = 3.6f;  // km/h per m/s
// At its rev limit a car's engine pulls what holds the car at its top speed, so at a throttle t it
// drives through the limiter of a gear only if that gear meets the limit below t × top speed: then
// it shifts up. A gear meeting the limit above that would hold it just under the limiter, where a
// knock tips it onto the limiter and its faster pull there. The car's own gears are kept up to
// this share of that speed.
constexpr float kPulledThrough = 0.95f;

float limitKph(const CarSpec& car, float ratio) { return (car.maxRPM - kIdleRpm) / (kRpmPerGearAndMetrePerSecond * ratio) * kKph; }

const CarSpec* findCar(const std::string& file) {
    const auto& cars = carLineUp();
    const auto found = std::find_if(cars.begin(), cars.end(), [&](const CarSpec& car) { return car.file == file; });
    return found == cars.end() ? nullptr : &*found;
}

}  // namespace

const std::vector<Opponent>& opponents() {
    // Hypers all: their wheels' heavy damping is what lets a light throttle get them to 60 km/h in
    // 5 to 7 s and still settle at 120 to 160 km/h, which the bends hold. The other cars, at a
    // throttle that brings them to 60 km/h within 8 s, cruise faster than the bends allow or sit
    // a few revs under their limiter. A tall top gear keeps each one below its limiter, so its
    // speed is its throttle's. Each place nearer the player is quicker away and faster, so none
    // catches the car ahead; the one just behind the player finishes a few seconds after it with
    // the free car on autopilot, the last some 20 s after that.
    static const std::vector<Opponent> field = {
        {"Blaze", "hyper", 0.30f, 185, 3},       // orange, the back marker: 60 km/h in 6.8 s, about 122 km/h
        {"Comet", "hyper", 0.31f, 185, 2},       // green
        {"Viper", "hyper", 0.32f, 180, 0},       // white
        {"Nova", "hyper", 0.34f, 180, 1},        // black
        {"Drift King", "hyper", 0.36f, 175, 0},  // white, the player's rival: 60 km/h in 5.1 s, about 157 km/h
    };
    return field;
}

const CarSpec& carOf(const Opponent& opponent) {
    const CarSpec* car = findCar(opponent.car);
    if (!car) throw std::out_of_range("opponent " + opponent.carName + ": no car '" + opponent.car + "' in the line-up");
    return *car;
}

std::vector<float> opponentGearsOf(const Opponent& opponent) {
    const CarSpec& car = carOf(opponent);
    std::vector<float> gears;
    for (float ratio : car.gears)
        if (limitKph(car, ratio) < kPulledThrough * opponent.throttle * car.topSpeed) gears.push_back(ratio);
    gears.push_back((car.maxRPM - kIdleRpm) / (kRpmPerGearAndMetrePerSecond * opponent.topGearKph / kKph));
    return gears;
}

std::vector<std::string> opponentFaults() {
    std::vector<std::string> faults;
    const auto fault = [&faults](const Opponent& opponent, const std::string& what) { faults.push_back("opponent " + opponent.carName + ": " + what); };
    for (const Opponent& opponent : opponents()) {
        if (!findCar(opponent.car)) {
            fault(opponent, "no car '" + opponent.car + "' in the line-up");
            continue;
        }
        const CarSpec& car = carOf(opponent);
        if (opponent.paint < 0 || static_cast<std::size_t>(opponent.paint) >= paints(car).size())
            fault(opponent, "no paint " + std::to_string(opponent.paint) + " for the " + car.carName);
        const auto gears = opponentGearsOf(opponent);
        if (gears.size() < 2) {
            fault(opponent, "its throttle pulls through none of its car's gears: it would start in its top gear");
            continue;
        }
        for (std::size_t i = 0; i + 1 < gears.size(); ++i) {
            // After a shift the engine turns gears[i + 1] / gears[i] as fast; below minRPM it shifts back at once.
            const float after = kIdleRpm + (car.maxRPM - kIdleRpm) * gears[i + 1] / gears[i];
            if (after <= car.minRPM || gears[i + 1] >= gears[i]) {
                char text[160];
                std::snprintf(text, sizeof text, "the shift from ratio %.2f to %.2f leaves %.0f rpm, not above minRPM %.0f",
                              static_cast<double>(gears[i]), static_cast<double>(gears[i + 1]), static_cast<double>(after),
                              static_cast<double>(car.minRPM));
                fault(opponent, text);
            }
        }
    }
    return faults;
}

}  // namespace redline::content
