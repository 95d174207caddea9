// The smoothing step and the display's number format.
#include <gtest/gtest.h>

#include "race/number_format.h"
#include "race/smoothing.h"

namespace redline {
namespace {

// Fraction of the gap to the target left after one step from rest.
float remaining(float smoothTime, float deltaTime) { return smoothFromRest(1, 0, smoothTime, deltaTime); }

TEST(Smoothing, LeavesTheKnownFractionOfTheGapPerStep) {
    struct Case {
        const char* what;
        float smoothTime, deltaTime, fraction;
    };
    const Case cases[] = {
        {"engine rpm at 60 Hz", 0.09f, 1.0f / 60, 0.9463f},
        {"drift grip at 60 Hz", 0.7f / 60, 1.0f / 60, 0.29096f},
        {"drift grip at 20 Hz", 0.7f / 20, 1.0f / 20, 0.29096f},
        {"zero-length step", 0.09f, 0, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(remaining(c.smoothTime, c.deltaTime), c.fraction, 5e-5f) << c.what;
    // The same from either side of the target.
    EXPECT_NEAR(smoothFromRest(1000, 3000, 0.09f, 1.0f / 60), 3000 - 2000 * 0.9463f, 0.1f);
}

TEST(Smoothing, AStepThatWouldPassTheTargetStopsOnItAtRest) {
    float rate = -500;  // already rushing down towards 0
    EXPECT_EQ(smoothDamp(1, 0, rate, 0.09f, 1.0f / 60), 0);
    EXPECT_EQ(rate, 0);
    rate = 500;
    EXPECT_EQ(smoothDamp(-1, 0, rate, 0.09f, 1.0f / 60), 0);
}

TEST(NumberFormat, RoundsToTheNearestWholeNumberHalvesUp) {
    const std::pair<float, const char*> cases[] = {{0, "0"}, {3.98f, "4"}, {3.49f, "3"}, {2.5f, "3"},
                                                   {1.01f, "1"}, {55.5f, "56"}, {123.4f, "123"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(formatWhole(value), text) << value;
}

}  // namespace
}  // namespace redline
