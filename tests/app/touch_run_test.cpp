// Driving by touch: the on-screen controls appear with the first touch or with --touch, and a
// timeline of presses on them drives the player's car round the first bend of superMarioMap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/road_centre.h"
#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;
namespace fs = std::filesystem;

const fs::path kScratch = fs::path(REDLINE_BINARY_DIR) / "scratch-touch";
const std::string kTimelines = REDLINE_TEST_DATA_DIR "/timelines/";

nlohmann::json reportAfter(const std::string& arguments, double seconds) {
    const auto run = runRedline("--headless --scene superMarioMap --report json --data-dir " + kScratch.string() +
                                " --seconds " + std::to_string(seconds) + " " + arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return reportOf(run);
}

TEST(TouchRun, TheControlsAppearWithTheFirstTouchOrWithTheOptionAndNotBefore) {
    const struct {
        const char* arguments;
        double seconds;
        bool shown;
    } cases[] = {
        {"", 1, false},
        {"--input touch_at_two_seconds.json", 1.5, false},  // its finger comes down at 2 s
        {"--input touch_at_two_seconds.json", 2.5, true},
        {"--touch", 0.1, true},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        if (const auto at = arguments.find("--input "); at != std::string::npos) arguments.insert(at + 8, kTimelines);
        SCOPED_TRACE(arguments + " for " + std::to_string(c.seconds) + " s");
        EXPECT_EQ(reportAfter(arguments, c.seconds)["touchControls"], c.shown);
    }
}

TEST(TouchRun, PressesOnTheControlsDriveThePlayersCarRoundTheFirstBend) {
    const auto centre = roadCentre();
    ASSERT_GT(centre.size(), 10u);
    const std::string input = "--input " + kTimelines + "touch_round_the_first_bend.json";
    for (const double seconds : {10.0, 16.0, 22.0, 28.0}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        const auto car = playerOf(reportAfter(input, seconds));
        const double x = car["position"][0].get<double>(), z = car["position"][2].get<double>();
        EXPECT_LT(distanceToPolyline(centre, x, z), kOnTheRoad) << car["position"].dump();
        EXPECT_GT(car["KPH"].get<double>(), 30);
        // By 28 s the car is over the top of the bend, which turns it from north to east at x 470.
        if (seconds == 28.0) {
            EXPECT_GT(x, 470) << car["position"].dump();
        }
    }
}

}  // namespace
