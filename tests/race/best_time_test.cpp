/*
 * Follows a race time from seconds to stored milliseconds and on to display text. A finish is
 * offered to a store, kept under a key made of map and car if it beats what is there, and read
 * back for display. Each test works on its own in-memory store, so no best time carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "race/best_time.h"

namespace redline::testing {
namespace {

TEST(RaceTime, ShowsMinutesSecondsAndHundredthsCutNotRounded) {
    const struct {
        double seconds;
        // Times below zero show as zero. Values such as 66.21 have no exact binary form, so a bare
        // cut could lose a hundredth.
        const char* text;
    } cases[] = {{0, "0:00.00"}, {-0.5, "0:00.00"}, {5.999, "0:05.99"}, {66.21, "1:06.21"}, {60, "1:00.00"}, {725.04, "12:05.04"}};
    for (const auto& c : cases) EXPECT_EQ(formatRaceTime(c.seconds), c.text) << c.seconds;
}

TEST(BestTime, OnlyAFasterFinishIsKeptAndEachMapAndCarHasItsOwn) {
    auto store = KeyValueStore::inMemory();
    EXPECT_EQ(bestTimeText(*store, "superMarioMap", "Hyper"), "No time yet");
    EXPECT_TRUE(offerBestTime(*store, "superMarioMap", "Hyper", 66.214));
    EXPECT_FALSE(offerBestTime(*store, "superMarioMap", "Hyper", 70));
    // An equal time is not faster and is refused.
    EXPECT_FALSE(offerBestTime(*store, "superMarioMap", "Hyper", 66.214));
    // Stored as whole milliseconds, 66.214 * 1000, so the thousandths survive although the text
    // drops them.
    EXPECT_EQ(store->getInt("bestTime/superMarioMap/Hyper"), 66214);
    EXPECT_EQ(bestTimeText(*store, "superMarioMap", "Hyper"), "Best 1:06.21");
    EXPECT_TRUE(offerBestTime(*store, "superMarioMap", "Hyper", 64.5));
    EXPECT_EQ(bestTimeText(*store, "superMarioMap", "Hyper"), "Best 1:04.50");
    EXPECT_EQ(bestTimeText(*store, "ComunityMap", "Hyper"), "No time yet");
    EXPECT_EQ(bestTimeText(*store, "superMarioMap", "Roadster"), "No time yet");
}

TEST(BestTime, AStoredValueThatIsNoTimeIsIgnoredWithOneWarningAndBeatenByTheNextFinish) {
    const struct {
        const char* car;  // one key each: the warning is said once per key
        bool asText;
        // The largest value fits the integer but is over 555 hours, too long for a race.
        std::int32_t ms;
    } cases[] = {{"Negative", false, -5000}, {"Zero", false, 0}, {"Absurd", false, 2000000000}, {"Text", true, 0}};
    for (const auto& c : cases) {
        auto store = KeyValueStore::inMemory();
        const std::string key = bestTimeKey("superMarioMap", c.car);
        if (c.asText)
            store->setString(key, "fast");
        else
            store->setInt(key, c.ms);
        const LogCapture log;
        EXPECT_FALSE(readBestTime(*store, "superMarioMap", c.car)) << c.car;
        EXPECT_EQ(bestTimeText(*store, "superMarioMap", c.car), "No time yet");
        // Two reads have happened by now, and they must share one warning.
        ASSERT_EQ(log.lines().size(), 1u) << c.car << ": " << log.joined();
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.contains(key)) << log.joined();
        // The bad value, even text, must not block a finish: 70 seconds replaces it as 70000.
        EXPECT_TRUE(offerBestTime(*store, "superMarioMap", c.car, 70)) << c.car;
        EXPECT_EQ(store->getInt(key), 70000) << c.car;
    }
}

}  // namespace
}  // namespace redline::testing
