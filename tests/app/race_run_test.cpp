// Whole races, headless, through the executable: the player's car on autopilot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;

class RaceRun : public ::testing::TestWithParam<const char*> {
protected:
    RaceRun() : dataDir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-race" / GetParam()) {
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
};

TEST_P(RaceRun, ThePlayerFinishesAndEveryOpponentGoesRound) {
    const auto run = runRedline(std::string("--headless --scene ") + GetParam() + " --autopilot --seconds 300 --report json --data-dir " +
                             dataDir.string());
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
    EXPECT_EQ(rows.size(), 6u);  // the finishing list is shown, a row per car
    EXPECT_NE(report["hud"]["currentPosition"].get<std::string>().find("/6"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceRun, ::testing::Values("superMarioMap", "ComunityMap"));

}  // namespace
