// The executable end to end: headless runs of the demo scene sharing one data directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;

class RedlineRun : public ::testing::Test {
protected:
    RedlineRun() : dataDir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-app" /
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
};

TEST_F(RedlineRun, DemoSpinsOnTimedLoopsAndCountsRunsAcrossRuns) {
    const std::string args = "--headless --scene demo --seconds 2 --report json --data-dir " + dataDir.string();
    const RunResult first = runRedline(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("demo: run 1"), std::string::npos) << first.output;
    const auto report = reportOf(first);
    EXPECT_EQ(report["scene"], "demo");
    EXPECT_EQ(report["frames"], 120);
    EXPECT_NEAR(report["simulatedSeconds"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(report["store"]["demoRuns"], 1);
    // "Steady" turns 45° every 0.5 s: four turns in two seconds.
    const auto& turntables = report["objects"][1]["children"];
    EXPECT_EQ(turntables[1]["name"], "Steady");
    EXPECT_NEAR(turntables[1]["eulerAngles"][1].get<double>(), 180.0, 1e-3);

    const RunResult second = runRedline(args);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(reportOf(second)["store"]["demoRuns"], 2);
}

TEST_F(RedlineRun, UnknownSceneAndBadOptionsAreRefusedClearly) {
    const RunResult unknown = runRedline("--headless --frames 3 --scene awakeScen --data-dir " + dataDir.string());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("scene 'awakeScen' is not in the build list"), std::string::npos) << unknown.output;

    const RunResult bad = runRedline("--headless --report xml");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("--report"), std::string::npos) << bad.output;

    const RunResult help = runRedline("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
}

TEST_F(RedlineRun, ScriptedTimelineIsReadAndAFaultyOneRefused) {
    std::filesystem::create_directories(dataDir);
    const auto timeline = dataDir / "timeline.json";
    FILE* file = std::fopen(timeline.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(R"({ "events": [ { "time": 0.5, "axis": "Vertical", "value": 1 }, { "time": 0.1, "press": "E" } ] })", file);
    std::fclose(file);
    const RunResult run = runRedline("--headless --frames 60 --input " + timeline.string() + " --data-dir " + dataDir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;

    std::FILE* broken = std::fopen(timeline.c_str(), "w");
    std::fputs(R"({ "events": [ { "time": "soon", "press": "E" } ] })", broken);
    std::fclose(broken);
    const RunResult refused = runRedline("--headless --frames 10 --input " + timeline.string() + " --data-dir " + dataDir.string());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("timeline.json"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("events[0].time"), std::string::npos) << refused.output;
}

}  // namespace
