// Whole races, headless, through the executable: the player's car on autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;

// A fingerprint of how the race ended: every car's node, finished flag, speed, revs and position,
// each number exactly (as hexadecimal floating point). Wall time and the store are left out, so two
// builds that simulate the same race give the same digest.
std::string resultsDigest(const nlohmann::json& report) {
    std::string text;
    const auto exactly = [&](double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%a;", value);
        text += buffer;
    };
    for (const auto& car : report["cars"]) {
        text += car["name"].get<std::string>() + ";" + std::to_string(car["currentNode"].get<int>()) + ";" +
                (car["hasFinished"].get<bool>() ? "finished;" : "racing;");
        exactly(car["KPH"].get<double>());
        exactly(car["engineRPM"].get<double>());
        for (const auto& coordinate : car["position"]) exactly(coordinate.get<double>());
    }
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016" PRIx64, hash);
    return digest;
}

// The results of the 300 s autopilot race on each map. A change meant only to be faster must leave
// them as they are; a change that alters the race on purpose records the new digest here and says why.
const std::map<std::string, std::string> kRecordedResults = {
    {"superMarioMap", "5453253e60b7c6e8"},
    {"ComunityMap", "3fa1b80712b67b66"},
};

// What makes a race of it, for the free Hatchback on autopilot against the field.
constexpr double kFastestOpponentWithin = 5;   // s from the player's finish, either side
constexpr double kLeastFieldSpread = 10;       // s from the first opponent home to the last
constexpr double kMostFieldSpread = 25;
constexpr double kOpponentTo60Within = 8;      // s from the green light to 60 km/h
// An opponent that keeps its line never drops far below the speed it reached: one slower than this
// once under way has stalled or stopped, one that slides or turns this far has spun.
constexpr double kOpponentLeastKph = 40;
constexpr double kOpponentMostSlipDeg = 20;
constexpr double kOpponentMostHeadingErrorDeg = 45;

constexpr double kCountdown = 4;   // s from the start of a race scene to the green light
constexpr int kWholeRace = 300;    // s of game time: every car is home well before this

// The opponents' finishing times in seconds from the green light, earliest first; a car that has not
// finished by the end of a run of `runSeconds` counts as finishing then.
std::vector<double> opponentFinishes(const nlohmann::json& report, double runSeconds) {
    std::vector<double> times;
    for (const auto& car : report["cars"])
        if (car["tag"] == "AI")
            times.push_back(car["race"]["finishSeconds"].is_null() ? runSeconds - kCountdown : car["race"]["finishSeconds"].get<double>());
    std::sort(times.begin(), times.end());
    return times;
}

// A race clock's "m:ss.cc" in seconds; -1 for anything else.
double secondsOf(const std::string& clock) {
    unsigned minutes = 0, seconds = 0, hundredths = 0;
    char end = 0;
    if (std::sscanf(clock.c_str(), "%u:%2u.%2u%c", &minutes, &seconds, &hundredths, &end) != 3) return -1;
    return minutes * 60.0 + seconds + hundredths / 100.0;
}

class RaceRun : public ::testing::TestWithParam<const char*> {
protected:
    RaceRun() : dataDir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / GetParam()) {
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
};

TEST_P(RaceRun, ThePlayerFinishesEveryOpponentGoesRoundAndTheResultsAreTheRecordedOnes) {
    const auto run = runRedline(std::string("--headless --scene ") + GetParam() + " --autopilot --seconds " + std::to_string(kWholeRace) +
                                " --report json --data-dir " + dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = reportOf(run);
    EXPECT_EQ(report["scene"], GetParam());
    ASSERT_EQ(report["cars"].size(), 6u);
    for (const auto& car : report["cars"]) {
        EXPECT_TRUE(car["hasFinished"].get<bool>()) << car.dump();
        for (const auto& coordinate : car["position"]) EXPECT_TRUE(std::isfinite(coordinate.get<double>()));
        EXPECT_GT(car["position"][1].get<double>(), -1.0) << "fell off the world: " << car.dump();
        EXPECT_TRUE(std::isfinite(car["KPH"].get<double>()) && std::isfinite(car["engineRPM"].get<double>()));
    }
    const auto& rows = report["hud"]["finishingList"];
    ASSERT_EQ(rows.size(), 6u);  // the finishing list is shown, a row per car
    // The player's place is its row in the finishing list.
    const std::string position = report["hud"]["currentPosition"];
    ASSERT_EQ(position.substr(1), "/6");
    EXPECT_EQ(rows[static_cast<std::size_t>(position[0] - '1')]["vehicle name"], playerOf(report)["name"]) << rows.dump();
    EXPECT_EQ(resultsDigest(report), kRecordedResults.at(GetParam())) << "the race ended differently:\n" << report["cars"].dump(1);

    // The field races the player: the fastest opponent comes home close to the player, the rest
    // spread out behind it, and every one is soon up to speed and keeps going without a spin.
    const auto& playerRace = playerOf(report)["race"];
    ASSERT_FALSE(playerRace["finishSeconds"].is_null()) << playerRace.dump();
    const double playerFinish = playerRace["finishSeconds"].get<double>();
    const auto finishes = opponentFinishes(report, kWholeRace);
    ASSERT_EQ(finishes.size(), 5u);
    EXPECT_NEAR(finishes.front(), playerFinish, kFastestOpponentWithin) << report["cars"].dump(1);
    EXPECT_GE(finishes.back() - finishes.front(), kLeastFieldSpread);
    EXPECT_LE(finishes.back() - finishes.front(), kMostFieldSpread);
    for (const auto& car : report["cars"]) {
        if (car["tag"] != "AI") continue;
        const auto& race = car["race"];
        ASSERT_FALSE(race["reached60Seconds"].is_null()) << car.dump();
        EXPECT_LE(race["reached60Seconds"].get<double>(), kOpponentTo60Within) << car.dump();
        EXPECT_GE(race["lowestKPH"].get<double>(), kOpponentLeastKph) << car.dump();
        EXPECT_LE(race["maxBodySlipDeg"].get<double>(), kOpponentMostSlipDeg) << car.dump();
        EXPECT_LE(race["maxHeadingErrorDeg"].get<double>(), kOpponentMostHeadingErrorDeg) << car.dump();
    }

    // The race clock stopped at the player's finish; each finished row carries its car's time, the
    // player's the clock's; the store keeps it as the best on this map in this car.
    const std::string clock = report["hud"]["raceClock"];
    EXPECT_NEAR(secondsOf(clock), playerFinish, 0.03) << clock;
    double previous = 0;
    for (const auto& row : rows) {
        const double seconds = secondsOf(row["vehicle time"]);
        EXPECT_EQ(row["vehicle node"], "finished") << rows.dump();
        EXPECT_GE(seconds, previous) << rows.dump();
        previous = seconds;
        if (row["vehicle name"] == playerOf(report)["name"]) {
            EXPECT_EQ(row["vehicle time"], clock);
        }
    }
    const std::string key = "bestTime/" + std::string(GetParam()) + "/" + playerOf(report)["name"].get<std::string>();
    ASSERT_TRUE(report["store"].contains(key)) << report["store"].dump();
    EXPECT_NEAR(report["store"][key].get<int>() / 1000.0, secondsOf(clock), 0.01);

    // The next run of the game shows it in the garage's map selection, and no time for the other map.
    const auto garage = runRedline("--headless --scene awakeScene --seconds 1 --report json --data-dir " + dataDir.string() +
                                   " --input " REDLINE_TEST_DATA_DIR "/timelines/garage_to_map_selection.json");
    ASSERT_EQ(garage.exitCode, 0) << garage.output;
    const auto garageReport = reportOf(garage);
    const auto& labels = garageReport["garage"]["labels"];
    const std::string other = std::string(GetParam()) == "superMarioMap" ? "ComunityMap" : "superMarioMap";
    EXPECT_EQ(labels["Map selection/" + std::string(GetParam()) + " best"], "Best " + clock) << labels.dump(1);
    EXPECT_EQ(labels["Map selection/" + other + " best"], "No time yet") << labels.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceRun, ::testing::Values("superMarioMap", "ComunityMap"));

// A car well above the free one wins clearly: the field is tuned to the Hatchback, not to the car
// the player drives.
constexpr int kHyper = 4;                // its place in the garage's line-up
constexpr double kClearWin = 10;         // s ahead of the fastest opponent
constexpr double kLongEnough = 90;       // s of game time: the Hyper is home well before this

TEST(FasterCarRace, TheHyperOnAutopilotBeatsTheFieldClearly) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / "hyper";
    std::filesystem::remove_all(dataDir);
    const std::string store = " --data-dir " + dataDir.string();
    // A first run makes the store; the garage's choice of car is then written into it.
    ASSERT_EQ(runRedline("--headless --scene awakeScene --frames 1" + store).exitCode, 0);
    const auto chosen = runCommand("sqlite3 " + (dataDir / "progress.db").string() +
                                   " \"INSERT OR REPLACE INTO entries(key, integer_value) VALUES('pointer', " + std::to_string(kHyper) + ")\"");
    ASSERT_EQ(chosen.exitCode, 0) << chosen.output;

    const auto run = runRedline("--headless --scene superMarioMap --autopilot --report json --seconds " + std::to_string(kLongEnough) + store);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = reportOf(run);
    const auto& player = playerOf(report);
    ASSERT_EQ(player["name"], "Hyper");
    ASSERT_FALSE(player["race"]["finishSeconds"].is_null()) << player.dump();
    const auto finishes = opponentFinishes(report, kLongEnough);
    ASSERT_EQ(finishes.size(), 5u);
    EXPECT_GE(finishes.front() - player["race"]["finishSeconds"].get<double>(), kClearWin) << report["cars"].dump(1);
}

}  // namespace

namespace {

using namespace redline::testing;

// The player's car at the end of a scripted run on superMarioMap, with or without a timeline.
nlohmann::json playerAfter(double seconds, const std::string& timeline, const std::filesystem::path& dataDir) {
    std::string arguments = "--headless --scene superMarioMap --autopilot --report json --seconds " + std::to_string(seconds) +
                            " --data-dir " + dataDir.string();
    if (!timeline.empty()) arguments += std::string(" --input ") + REDLINE_TEST_DATA_DIR "/timelines/" + timeline;
    const auto run = runRedline(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return playerOf(reportOf(run));
}

// Every car as the run ends: node, speed and position, exactly.
std::string carsOf(const nlohmann::json& report) {
    std::string text;
    for (const auto& car : report["cars"])
        text += car["name"].dump() + car["currentNode"].dump() + car["KPH"].dump() + car["position"].dump() + "\n";
    return text;
}

TEST(ScriptedRace, PauseFreezesTheRaceAndEscapeAgainRacesOn) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / "pause";
    const auto race = [&](double seconds, const char* timeline) {
        char exactly[32];  // all the digits, so a run stopped at a frame's time stops at that frame
        std::snprintf(exactly, sizeof exactly, "%.17g", seconds);
        std::string arguments = "--headless --scene superMarioMap --autopilot --report json --data-dir " + dataDir.string() +
                                " --seconds " + exactly;
        if (timeline) arguments += std::string(" --input ") + REDLINE_TEST_DATA_DIR "/timelines/" + timeline;
        const auto run = runRedline(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return reportOf(run);
    };
    // Escape at 7 s, two seconds of pause: the game time stands at the press.
    const auto paused = race(9, "race_pause_2s.json");
    EXPECT_TRUE(paused["paused"].get<bool>());
    const double pressedAt = paused["simulatedSeconds"].get<double>();
    EXPECT_NEAR(pressedAt, 7.0, 0.02);
    EXPECT_GT(playerOf(paused)["KPH"].get<double>(), 20.0) << "under way when paused";
    // Every car stands exactly where, and as fast as, a run stopped at the press leaves it.
    const auto stopped = race(pressedAt, nullptr);
    EXPECT_EQ(stopped["simulatedSeconds"], paused["simulatedSeconds"]);
    EXPECT_EQ(carsOf(paused), carsOf(stopped));
    EXPECT_EQ(paused["hud"]["raceClock"], stopped["hud"]["raceClock"]);

    // Escape again two seconds later: the race goes on from there.
    const auto resumed = race(11, "race_pause_and_resume.json");
    EXPECT_FALSE(resumed["paused"].get<bool>());
    EXPECT_NEAR(resumed["simulatedSeconds"].get<double>(), 9.0, 0.05);
    EXPECT_GT(playerOf(resumed)["currentNode"].get<int>(), playerOf(paused)["currentNode"].get<int>());
    EXPECT_GT(secondsOf(resumed["hud"]["raceClock"]), secondsOf(paused["hud"]["raceClock"]) + 1.9);
}

TEST(ScriptedRace, NitroOnAStraightMakesTheCarFaster) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / "nitro";
    const auto plain = playerAfter(12, "", dataDir);
    const auto boosted = playerAfter(12, "nitro_on_the_first_straight.json", dataDir);
    EXPECT_GT(boosted["KPH"].get<double>(), plain["KPH"].get<double>() + 30);  // 5000 N for four seconds
    EXPECT_LT(boosted["nitrusValue"].get<double>(), 0.1);                        // the reserve is spent
    EXPECT_GT(plain["nitrusValue"].get<double>(), 5.9);                          // refilled at 0.5 a second
}

TEST(ScriptedRace, TheHandBrakeInABendMakesTheRearSlideWithSmokeAndMarks) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / "drift";
    // 0.9 s into the pull the rear is well out and smoking; soon after, the car catches the slide by itself.
    const auto gripping = playerAfter(42.9, "", dataDir);
    const auto drifting = playerAfter(42.9, "hand_brake_in_a_bend.json", dataDir);
    EXPECT_GT(std::fabs(drifting["yawRate"].get<double>()), 2 * std::fabs(gripping["yawRate"].get<double>()));
    EXPECT_TRUE(drifting["smoke"].get<bool>());
    EXPECT_TRUE(drifting["skidMarks"].get<bool>());
    EXPECT_FALSE(gripping["skidMarks"].get<bool>());
}

}  // namespace

namespace {

using namespace redline::testing;

TEST(ScriptedRace, TheRestartButtonLoadsTheMapAgainBehindTheLoadingPanel) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / "restart";
    const auto run = runRedline("--headless --scene ComunityMap --autopilot --seconds 8 --report json --input " REDLINE_TEST_DATA_DIR
                                "/timelines/race_restart.json --data-dir " + dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = reportOf(run);
    EXPECT_EQ(report["scene"], "ComunityMap");
    // Three seconds after the press the new race's countdown still runs and the cars stand on the grid.
    EXPECT_EQ(report["hud"]["timeLeftText"], "1");
    for (const auto& car : report["cars"]) EXPECT_LT(car["KPH"].get<double>(), 1.0) << car.dump();
}

}  // namespace

namespace {

using namespace redline::testing;

// Every car's position on the grid, by name, while the countdown holds the cars still.
std::map<std::string, std::vector<double>> gridPositions(const std::string& jitter, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    const auto run = runRedline("--headless --scene superMarioMap --autopilot --seconds 1 --report json --data-dir " + dataDir.string() + jitter);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto report = reportOf(run);
    std::map<std::string, std::vector<double>> positions;
    for (const auto& car : report["cars"]) positions[car["name"]] = car["position"].get<std::vector<double>>();
    return positions;
}

TEST(StartJitter, EveryCarStartsATenthOfAMillimetreAwayAlongTheGroundInADirectionOfItsOwn) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / "jitter";
    const auto grid = gridPositions("", dataDir);
    const auto first = gridPositions(" --start-jitter-seed 1", dataDir);
    const auto second = gridPositions(" --start-jitter-seed 2", dataDir);
    ASSERT_EQ(grid.size(), 6u);
    ASSERT_EQ(first.size(), grid.size());
    ASSERT_EQ(second.size(), grid.size());
    EXPECT_EQ(gridPositions(" --start-jitter-seed 1", dataDir), first) << "the same seed starts the same race";
    std::set<std::pair<double, double>> offsets;
    for (const auto& [name, place] : grid) {
        for (const auto* jittered : {&first, &second}) {
            const auto& moved = jittered->at(name);
            const double dx = moved[0] - place[0], dz = moved[2] - place[2];
            EXPECT_EQ(moved[1], place[1]) << name << " left the ground's height";
            // 0.1 mm, give or take the rounding of a float some tens of metres from the origin.
            EXPECT_NEAR(std::hypot(dx, dz), 1e-4, 2e-5) << name;
            offsets.emplace(dx, dz);
        }
        EXPECT_NE(first.at(name), second.at(name)) << name << ": another seed is another member of the ensemble";
    }
    EXPECT_EQ(offsets.size(), 2 * grid.size()) << "each car is moved its own way";
}

}  // namespace
