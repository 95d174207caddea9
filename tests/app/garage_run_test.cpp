// The garage across two runs of the game with one data directory: what the first run buys, the
// second shows, the race clones, and the store file holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;

std::string timeline(const char* name) { return std::string(REDLINE_TEST_DATA_DIR "/timelines/") + name; }

TEST(GarageRuns, WhatTheFirstRunBuysTheSecondShowsAndTheRaceClones) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-garage";
    std::filesystem::remove_all(dataDir);
    const std::string store = " --data-dir " + dataDir.string();

    const auto first = runRedline("--headless --scene awakeScene --seconds 5 --report json --input " +
                                  timeline("garage_buy_and_race.json") + store);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto race = reportOf(first);
    ASSERT_EQ(race["scene"], "ComunityMap");
    nlohmann::json player;
    for (const auto& car : race["cars"])
        if (car["tag"] == "Player") player = car;
    ASSERT_FALSE(player.is_null());
    EXPECT_EQ(player["name"], "Roadster");
    EXPECT_EQ(player["upgrades"]["levels"]["engineUpgrade"], 1);
    EXPECT_EQ(player["upgrades"]["spoiler"], 2);                  // the tall wing stands
    EXPECT_NEAR(player["upgrades"]["paint"][1].get<double>(), 0.7, 1e-3);  // the green paint
    EXPECT_EQ(race["store"]["pointer"], 1);
    EXPECT_EQ(race["store"]["Roadster"], "Roadster");
    EXPECT_EQ(race["store"]["RoadsterengineUpgrade"], 1);
    EXPECT_EQ(race["store"]["RoadsterspoilerUpgrade"], 2);
    EXPECT_EQ(race["store"]["RoadstercolorUpgrade"], 2);
    const int spent = 9000000 - race["store"]["currency"].get<int>();
    EXPECT_GT(spent, 150000);  // the car and its parts were paid for

    // The store file read with the command-line client holds what the game reported.
    const auto sqlite = runCommand("sqlite3 -json " + (dataDir / "progress.db").string() +
                                              " 'SELECT key, integer_value, text_value FROM entries ORDER BY key'");
    ASSERT_EQ(sqlite.exitCode, 0) << sqlite.output;
    const auto rows = nlohmann::json::parse(sqlite.output);
    ASSERT_EQ(rows.size(), race["store"].size());
    for (const auto& row : rows) {
        const auto& reported = race["store"][row["key"].get<std::string>()];
        if (row["integer_value"].is_null())
            EXPECT_EQ(row["text_value"], reported) << row.dump();
        else
            EXPECT_EQ(row["integer_value"], reported) << row.dump();
    }

    const auto second = runRedline("--headless --scene awakeScene --seconds 1 --report json --input " +
                                   timeline("garage_look_at_engine_levels.json") + store);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto garage = reportOf(second)["garage"];
    EXPECT_EQ(garage["shownCar"], "Roadster");
    EXPECT_EQ(garage["labels"]["Car selection/car info"], "Owned");
    EXPECT_EQ(garage["labels"]["Upgrades/levels/#1/price"], "selected");
    EXPECT_EQ(garage["shownCarUpgrades"]["spoiler"], 2);
}

}  // namespace

namespace {

using namespace redline::testing;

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
