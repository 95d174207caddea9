// The garage across two runs of the game with one data directory: what the first run buys, the
// second shows and adds to, the race clones, and the store file holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;

// The macro must expand to a string literal, as it is joined to the next one at compile time.
std::string timeline(const char* name) { return std::string(REDLINE_TEST_DATA_DIR "/timelines/") + name; }

// The Roadster's prices, as the content tool sets them.
constexpr int kRoadster = 150000;
// Each constant is the price of that one level, not a running total: level 2 of the spoiler costs
// 80000 by itself.
constexpr int kEngineLevel1 = 50000;
constexpr int kSpoilerLevel2 = 80000;
constexpr int kPaintLevel2 = 30000;
constexpr int kNitroLevel1 = 60000;

// Both runs are separate processes, so whatever the second one knows of the first has come through
// the data directory.
TEST(GarageRuns, WhatTheFirstRunBuysTheSecondShowsAndTheRaceClones) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-garage";
    // Entries left by an earlier test run would upset the prices and the row count, so the
    // directory is emptied first.
    std::filesystem::remove_all(dataDir);
    const std::string store = " --data-dir " + dataDir.string();

    const auto first = runRedline("--headless --scene awakeScene --seconds 5 --report json --input " +
                                  timeline("garage_buy_and_race.json") + store);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto race = reportOf(first);
    ASSERT_EQ(race["scene"], "ComunityMap");
    // A default-constructed json is null, so it stays null if no car carries the Player tag, and
    // the assertion below stops the test before the fields are read.
    nlohmann::json player;
    for (const auto& car : race["cars"])
        if (car["tag"] == "Player") player = car;
    ASSERT_FALSE(player.is_null());
    EXPECT_EQ(player["name"], "Roadster");
    EXPECT_EQ(player["upgrades"]["levels"]["engineUpgrade"], 1);
    EXPECT_EQ(player["upgrades"]["spoiler"], 2);                  // the tall wing stands
    EXPECT_NEAR(player["upgrades"]["paint"][1].get<double>(), 0.7, 1e-3);  // the green paint
    EXPECT_EQ(race["store"]["pointer"], 1);
    // An owned car is stored under its own name, and its upgrades under the name followed by the
    // upgrade type.
    EXPECT_EQ(race["store"]["Roadster"], "Roadster");
    EXPECT_EQ(race["store"]["RoadsterengineUpgrade"], 1);
    EXPECT_EQ(race["store"]["RoadsterspoilerUpgrade"], 2);
    EXPECT_EQ(race["store"]["RoadstercolorUpgrade"], 2);
    // The purchases add up to 310000, so the store should report 8690000 left.
    EXPECT_EQ(9000000 - race["store"]["currency"].get<int>(), kRoadster + kEngineLevel1 + kSpoilerLevel2 + kPaintLevel2);

    // The store file read with the command-line client holds what the game reported.
    const auto sqlite = runCommand("sqlite3 -json " + (dataDir / "progress.db").string() +
                                              " 'SELECT key, integer_value, text_value FROM entries ORDER BY key'");
    ASSERT_EQ(sqlite.exitCode, 0) << sqlite.output;
    const auto rows = nlohmann::json::parse(sqlite.output);
    // The loop below walks only the rows of the file, so an entry reported but never written would
    // escape it; comparing the counts closes that gap.
    ASSERT_EQ(rows.size(), race["store"].size());
    for (const auto& row : rows) {
        const auto& reported = race["store"][row["key"].get<std::string>()];
        // A null integer column marks a text entry, so the value is compared with the column that
        // holds it.
        if (row["integer_value"].is_null())
            EXPECT_EQ(row["text_value"], reported) << row.dump();
        else
            EXPECT_EQ(row["integer_value"], reported) << row.dump();
    }

    // The second run buys another type; every level of the first stays, and only the nitro is paid.
    const auto second = runRedline("--headless --scene awakeScene --seconds 2 --report json --input " +
                                   timeline("garage_buy_nitro_then_look.json") + store);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto report = reportOf(second);
    const auto& garage = report["garage"];
    EXPECT_EQ(garage["shownCar"], "Roadster");
    EXPECT_EQ(garage["labels"]["Car selection/car info"], "Owned");
    EXPECT_EQ(garage["labels"]["Upgrades/levels/#1/price"], "selected");
    EXPECT_EQ(garage["labels"]["Main canvas/store notice"], "") << "a healthy store says nothing";
    EXPECT_EQ(garage["shownCarUpgrades"]["spoiler"], 2);
    EXPECT_EQ(garage["shownCarUpgrades"]["levels"]["nitrusUpgrade"], 1);
    // The first three levels come from the first run and the last from this one, showing that a
    // new purchase leaves the older entries in place.
    const nlohmann::json levels = {{"RoadsterengineUpgrade", 1}, {"RoadsterspoilerUpgrade", 2}, {"RoadstercolorUpgrade", 2},
                                   {"RoadsternitrusUpgrade", 1}};
    for (const auto& [key, level] : levels.items()) EXPECT_EQ(report["store"][key], level) << key;
    // Only the nitro's 60000 is missing from 9000000, so this run is expected to start from the
    // full amount and not from the 8690000 the first one ended with.
    EXPECT_EQ(9000000 - report["store"]["currency"].get<int>(), kNitroLevel1);
}

}  // namespace

namespace {

using namespace redline::testing;

// A data directory of its own keeps this test apart from the purchases of the one above. The
// timeline has to get from the opening scene into the race within the four seconds simulated.
TEST(GarageRuns, TheKeyboardAloneTakesThePlayerFromTheTitleToARace) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-garage-keys";
    std::filesystem::remove_all(dataDir);
    const auto run = runRedline("--headless --scene awakeScene --seconds 4 --report json --data-dir " + dataDir.string() +
                                " --input " REDLINE_TEST_DATA_DIR "/timelines/garage_to_race_by_keys.json");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = reportOf(run);
    EXPECT_EQ(report["scene"], "superMarioMap");
    ASSERT_EQ(report["cars"].size(), 6u);
}

}  // namespace
