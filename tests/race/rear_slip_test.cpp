// What the rear tyres' slips say about smoke and drift.
#include <gtest/gtest.h>

#include "race/rear_slip.h"

namespace redline {
namespace {

// Sets only the two slips and leaves the rest of the hit at its defaults. The optional return lets
// a case put std::nullopt in the same place for a wheel that touches nothing.
std::optional<WheelHit> slipping(float forward, float sideways) {
    WheelHit hit;
    hit.forwardSlip = forward;
    hit.sidewaysSlip = sideways;
    return hit;
}

TEST(RearSlip, SmokeAtAThirdOfSlipEitherWayAndTheRightRearWheelDecides) {
    struct Case {
        const char* what;
        std::optional<WheelHit> left, right;
        bool smoke;
    };
    // The limit is inclusive and ignores sign: 0.3 or -0.3 on either axis smokes, while 0.299 on
    // both does not, so the two slips are not added together. A left slip of 0.9 changes nothing,
    // even with the right wheel in the air.
    const Case cases[] = {
        {"sideways 0.3 on the right", slipping(0, 0), slipping(0, 0.3f), true},
        {"sideways -0.3 on the right", slipping(0, 0), slipping(0, -0.3f), true},
        {"forward 0.3 on the right", slipping(0, 0), slipping(0.3f, 0), true},
        {"forward -0.3 on the right", slipping(0, 0), slipping(-0.3f, 0), true},
        {"just under", slipping(0, 0), slipping(0.299f, -0.299f), false},
        {"only the left slides", slipping(0.9f, 0.9f), slipping(0.1f, 0.1f), false},
        {"right wheel in the air", slipping(0.9f, 0.9f), std::nullopt, false},
    };
    for (const Case& c : cases) EXPECT_EQ(judgeRearSlips({c.left, c.right}, 0, 0).smoke, c.smoke) << c.what;
}

TEST(RearSlip, DriftFactorGrowsWithSideSlipAndSteeringIntoIt) {
    struct Case {
        const char* what;
        std::optional<WheelHit> left, right;
        float horizontal, factor;
    };
    // Differs from every factor computed below, so a result of 0.7 can only be the previous factor
    // handed back.
    constexpr float kBefore = 0.7f;
    // The expected factors fit side slip size times one plus steering into the slide: 0.2 with
    // steering 1 gives 0.2 * (1 + 1) = 0.4, and with -1 gives 0. For a slide of -0.2, steering -1
    // is the doubling side. A right wheel without side slip does not override the left, hence 0.25
    // in the seventh case.
    const Case cases[] = {
        {"no side slip keeps the last factor", slipping(0.5f, 0), slipping(0.5f, 0), 1, kBefore},
        {"both wheels in the air keep it", std::nullopt, std::nullopt, 1, kBefore},
        {"right slide, steering right doubles", slipping(0, 0), slipping(0, 0.2f), 1, 0.4f},
        {"right slide, steering left cancels", slipping(0, 0), slipping(0, 0.2f), -1, 0},
        {"left slide, steering left doubles", slipping(0, 0), slipping(0, -0.2f), -1, 0.4f},
        {"left slide, no steering", slipping(0, 0), slipping(0, -0.2f), 0, 0.2f},
        {"only the left wheel slides", slipping(0, 0.25f), slipping(0, 0), 0, 0.25f},
        {"the right wheel overrides the left", slipping(0, 0.25f), slipping(0, -0.1f), 0, 0.1f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(judgeRearSlips({c.left, c.right}, c.horizontal, kBefore).driftFactor, c.factor, 1e-6f) << c.what;
}

}  // namespace
}  // namespace redline
