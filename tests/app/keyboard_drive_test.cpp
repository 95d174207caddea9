// Driving superMarioMap's long right-hander from the keyboard alone, throttle held and the steering
// keys tapped, at 120 km/h and more: short taps keep the car on the road, while the same drive with
// one tap held for a second throws it off.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/road_centre.h"
#include "tests/app/run_redline.h"

namespace redline::testing {
namespace {

nlohmann::json playerAfter(const std::string& timeline, double seconds) {
    const auto run = runRedline("--headless --scene superMarioMap --report json --data-dir " REDLINE_BINARY_DIR
                                "/scratch-keyboard-drive --seconds " + std::to_string(seconds) +
                                " --input " REDLINE_TEST_DATA_DIR "/timelines/" + timeline);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return playerOf(reportOf(run));
}

double offTheCentre(const nlohmann::json& car) {
    return distanceToPolyline(roadCentre(), car["position"][0].get<double>(), car["position"][2].get<double>());
}

TEST(KeyboardDrive, TappedKeysTakeTheCarThroughTheFastBendOnTheRoad) {
    for (const double seconds : {16.0, 22.0, 27.0}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        const auto car = playerAfter("keys_through_the_fast_bend.json", seconds);
        EXPECT_LT(offTheCentre(car), kOnTheRoad) << car["position"].dump();
        EXPECT_GT(car["KPH"].get<double>(), 110);
        EXPECT_LT(car["race"]["maxBodySlipDeg"].get<double>(), 6);
    }
}

TEST(KeyboardDrive, TheSameDriveWithOneTapHeldForASecondLeavesTheRoad) {
    const auto car = playerAfter("keys_through_the_fast_bend_held_too_long.json", 27);
    EXPECT_GT(offTheCentre(car), kOnTheRoad) << car["position"].dump();
}

}  // namespace
}  // namespace redline::testing
