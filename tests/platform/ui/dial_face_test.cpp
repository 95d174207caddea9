/*
 * Checks the geometry of a dial face: where marks, numbers and the red band stand for a given Dial
 * and rectangle. Points are turned back into angles around the face's centre and compared with the
 * needle formula, so the drawn scale and the needle cannot drift apart. A table of awkward scales
 * then checks which parts are left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/dial_face.h"
#include "platform/ui/widgets.h"

namespace redline::testing {
namespace {

// Undoes pointingAt: straight up (0, 1) gives 0 and left (-1, 0) gives 90. atan2 stays within half
// a turn, so the dial's -211 comes back as 149.
float degreesOf(Vec2 direction) { return std::atan2(-direction.x, direction.y) * 180 / 3.14159265f; }

// The same angle, whole turns apart or not.
void expectSameAngle(float got, float want, const std::string& what) {
    // The remainder is the signed distance to the nearest whole turn: 149 against -211 differs by
    // 360 and counts as 0.
    const float apart = std::remainder(got - want, 360.0f);
    EXPECT_NEAR(apart, 0, 0.01f) << what << ": " << got << " against " << want;
}

// A rev counter as the race draws it: 0 at 32°, 10000 at -211°, numbered every 1000.
Dial revCounter() {
    Dial dial;
    dial.maxValue = 10000;
    dial.startAngle = 32;
    dial.endAngle = -211;
    dial.majorStep = 1000;
    // One minor mark between numbered ones puts a mark every 500.
    dial.minorMarks = 1;
    // Turns 7000 into the printed 7.
    dial.numberScale = 0.001f;
    dial.redFrom = 7000;
    return dial;
}

TEST(DialFace, EveryMarkAndNumberStandsWhereANeedleTurnedToItsValuePoints) {
    const Dial dial = revCounter();
    const Rect rect{100, 50, 400, 300};  // wider than tall: the face is the 300 circle in the middle
    const DialFace face = dialFace(dial, rect);
    // The middle of the rectangle: 100 + 400 / 2 and 50 + 300 / 2. The radius is half the shorter
    // side.
    EXPECT_EQ(face.centre, (Vec2{300, 200}));
    EXPECT_FLOAT_EQ(face.radius, 150);
    ASSERT_EQ(face.marks.size(), 21u);  // 0, 500, ..., 10000
    ASSERT_EQ(face.numbers.size(), 11u);
    for (const DialMark& mark : face.marks) {
        // The needle formula of the race: 32 − 243 × rpm / 10000.
        const float needle = 32 - 243 * mark.value / 10000;
        expectSameAngle(degreesOf(mark.outer - face.centre), needle, "outer end at " + std::to_string(mark.value));
        expectSameAngle(degreesOf(mark.inner - face.centre), needle, "inner end at " + std::to_string(mark.value));
        EXPECT_LT(distance(Vec3{mark.inner.x, mark.inner.y, 0}, Vec3{face.centre.x, face.centre.y, 0}),
                  distance(Vec3{mark.outer.x, mark.outer.y, 0}, Vec3{face.centre.x, face.centre.y, 0}));
        // The mark exactly at 7000 is already red.
        EXPECT_EQ(mark.red, mark.value >= 7000) << mark.value;
    }
    for (std::size_t k = 0; k < face.numbers.size(); ++k) {
        EXPECT_EQ(face.numbers[k].text, std::to_string(k));
        // The scale spans 243 degrees over ten steps, so each number is 24.3 further clockwise.
        expectSameAngle(degreesOf(face.numbers[k].centre - face.centre), 32 - 24.3f * static_cast<float>(k), face.numbers[k].text);
    }
    // The red band runs along the rim from 7000 to the end of the scale.
    ASSERT_GE(face.redBand.size(), 2u);
    // 7000 is 0.7 of the scale, and 0.7 × 243 = 170.1.
    expectSameAngle(degreesOf(face.redBand.front() - face.centre), 32 - 170.1f, "red band start");
    expectSameAngle(degreesOf(face.redBand.back() - face.centre), -211, "red band end");
}

TEST(DialFace, ZeroDegreesPointsUpAndPositiveTurnsCounterClockwise) {
    const struct {
        float degrees;
        Vec2 direction;
    } cases[] = {{0, {0, 1}}, {90, {-1, 0}}, {-90, {1, 0}}, {180, {0, -1}}};
    for (const auto& c : cases) {
        const Vec2 got = pointingAt(c.degrees);
        EXPECT_NEAR(got.x, c.direction.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(got.y, c.direction.y, 1e-5f) << c.degrees;
    }
    // Past the end of the scale the angle keeps going, as the unclamped needle does.
    EXPECT_FLOAT_EQ(dialAngle(revCounter(), 12000), 32 - 243 * 1.2f);
}

TEST(DialFace, ScalesThatCannotBeDrawnGiveAPlainFace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Marks and red band are judged separately: an unusable step drops the marks but keeps the
    // band, while an empty or reversed scale drops both.
    const struct {
        const char* what;
        float minValue, maxValue, majorStep, redFrom;
        std::size_t marks;
        bool redBand;
    } cases[] = {
        {"no red zone at or past the end", 0, 10000, 1000, 10000, 21, false},
        {"a red zone from below the scale starts at its start", 0, 10000, 1000, -500, 21, true},
        {"a red zone that is not a number", 0, 10000, 1000, nan, 21, false},
        {"no step", 0, 10000, 0, 7000, 0, true},
        {"a step so small the face would be solid", 0, 10000, 1, 7000, 0, true},
        {"an empty scale", 5, 5, 1, 7000, 0, false},
        {"a scale written back to front", 10000, 0, 1000, 7000, 0, false},
    };
    for (const auto& c : cases) {
        // Fields not in the table keep the rev counter's values, which is why a usable step of
        // 1000 gives 21 marks again.
        Dial dial = revCounter();
        dial.minValue = c.minValue;
        dial.maxValue = c.maxValue;
        dial.majorStep = c.majorStep;
        dial.redFrom = c.redFrom;
        const DialFace face = dialFace(dial, {0, 0, 200, 200});
        EXPECT_EQ(face.marks.size(), c.marks) << c.what;
        EXPECT_EQ(!face.redBand.empty(), c.redBand) << c.what;
    }
}

}  // namespace
}  // namespace redline::testing
