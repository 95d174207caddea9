/*
 * Checks that two equally seeded Random generators agree draw for draw within the asked range, and
 * that a LogCapture records logged lines with their level and text.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace redline {
namespace {

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.range(-2.0f, 3.0f);
        EXPECT_EQ(f, b.range(-2.0f, 3.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const int n = a.range(0, 4);
        EXPECT_EQ(n, b.range(0, 4));
        EXPECT_GE(n, 0);
        // The integer range excludes its upper end, so 4 must not appear, while the float range
        // may reach 3.
        EXPECT_LT(n, 4);
    }
    // Equal ends return that value, even for integers.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(7.0f, 7.0f), 7.0f);
}

TEST(Log, CaptureSeesLinesAtOrAboveTheMinimumLevel) {
    LogCapture capture;
    Log::info("Quit");
    Log::debug("hidden at the default level");
    Log::error("store: disk full");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "Quit");
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Error);
    EXPECT_TRUE(capture.contains("disk full"));
}

}  // namespace
}  // namespace redline
