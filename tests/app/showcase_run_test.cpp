// The showcase scenes played headless: the rig Bolide driven, turned and braked by a timeline and
// standing on its kerb, as the report's wheel drives, struts and bolides tell it; the two AI cars
// lapping their track, as the report's aiCars tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;
using nlohmann::json;

constexpr double kHubGap = 1e-4;   // m
constexpr double kAimError = 0.5;  // degrees

std::string freshDataDir(const std::string& name) {
    const auto dir = std::filesystem::path(REDLINE_BINARY_DIR) / ("scratch-showcase-" + name);
    std::filesystem::remove_all(dir);
    return " --data-dir " + dir.string();
}

json reportFrom(const std::string& arguments) {
    const auto run = runRedline("--headless --report json " + arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.exitCode == 0 ? reportOf(run) : json::object();
}

// `timeline`: a file of tests/data/timelines, or null for a car left alone.
json rigRun(const std::string& seconds, const std::string& name, const char* timeline) {
    const std::string input = timeline ? std::string(" --input ") + REDLINE_TEST_DATA_DIR "/timelines/" + timeline : "";
    return reportFrom("--scene rigShowcase --seconds " + seconds + input + freshDataDir(name));
}

json wheel(const json& drive, const std::string& name) {
    for (const auto& w : drive["wheels"])
        if (w["name"] == name) return w;
    return nullptr;
}

// The hubs sit on their wheels and every strut points at its mate.
void expectLinkageHolds(const json& report) {
    ASSERT_EQ(report["bolides"].size(), 1u);
    EXPECT_LT(report["bolides"][0]["maxHubGap"].get<double>(), kHubGap);
    ASSERT_EQ(report["struts"].size(), 24u);
    for (const auto& strut : report["struts"]) EXPECT_LT(strut["aimErrorDeg"].get<double>(), kAimError) << strut["pair"];
}

TEST(ShowcaseRuns, TheRigCarDrivesTurnsAndStopsOnItsRearBrakes) {
    const json start = rigRun("0.1", "rig-start", "rig_drive_turn_brake.json");
    const json braking = rigRun("6", "rig-braking", "rig_drive_turn_brake.json");
    const json end = rigRun("9", "rig-end", "rig_drive_turn_brake.json");
    ASSERT_EQ(start["wheelDrives"].size(), 1u);
    ASSERT_EQ(braking["wheelDrives"].size(), 1u);
    ASSERT_EQ(end["wheelDrives"].size(), 1u);
    const json& from = start["wheelDrives"][0];
    const json& held = braking["wheelDrives"][0];
    const json& to = end["wheelDrives"][0];

    const double moved = std::hypot(to["position"][0].get<double>() - from["position"][0].get<double>(),
                                    to["position"][2].get<double>() - from["position"][2].get<double>());
    EXPECT_GT(moved, 10);
    EXPECT_GT(std::abs(to["yaw"].get<double>() - from["yaw"].get<double>()), 20);
    EXPECT_LT(to["speed"].get<double>(), 0.5);

    // X brakes the rear wheels only while it is held.
    ASSERT_EQ(held["wheels"].size(), 4u);
    for (const char* rear : {"a1l", "a1r"}) {
        EXPECT_GT(wheel(held, rear)["brakeTorque"].get<double>(), 0) << rear;
        EXPECT_EQ(wheel(to, rear)["brakeTorque"].get<double>(), 0) << rear;
    }
    for (const char* front : {"a0l", "a0r"}) EXPECT_EQ(wheel(held, front)["brakeTorque"].get<double>(), 0) << front;

    expectLinkageHolds(braking);
    expectLinkageHolds(end);
}

TEST(ShowcaseRuns, OnTheKerbTheTwistedCarStretchesItsStruts) {
    const json report = rigRun("2", "rig-kerb", nullptr);
    ASSERT_EQ(report["wheelDrives"].size(), 1u);
    EXPECT_LT(report["wheelDrives"][0]["speed"].get<double>(), 0.05);
    expectLinkageHolds(report);
    const auto& struts = report["struts"];
    const bool stretched = std::any_of(struts.begin(), struts.end(), [](const json& strut) {
        const double scale = strut["scale"].get<double>();
        return scale < 0.98 || scale > 1.02;
    });
    EXPECT_TRUE(stretched) << struts.dump();
}

std::pair<double, double> strutScaleRange(const json& report) {
    double low = 1, high = 1;
    for (const auto& strut : report["struts"]) {
        low = std::min(low, strut["scale"].get<double>());
        high = std::max(high, strut["scale"].get<double>());
    }
    return {low, high};
}

// Standing on the kerb sets how far the struts reach at rest; crossing the bumps, some stretch well
// past that and some close up well inside it, and every one still points at its mate.
TEST(ShowcaseRuns, OverTheBumpsTheStrutsStretchAndCompressWhilePointingAtTheirMounts) {
    const auto [restLow, restHigh] = strutScaleRange(rigRun("0.5", "rig-rest", "rig_straight_over_the_bumps.json"));
    double lowest = restLow, highest = restHigh;
    for (const char* seconds : {"4", "4.5"}) {
        const json report = rigRun(seconds, std::string("rig-bumps-") + seconds, "rig_straight_over_the_bumps.json");
        SCOPED_TRACE(std::string("at ") + seconds + " s");
        expectLinkageHolds(report);
        const auto [low, high] = strutScaleRange(report);
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    }
    EXPECT_GT(highest, restHigh + 0.03) << "stretched over a bump";
    EXPECT_LT(lowest, restLow - 0.01) << "compressed over a bump";
}

// Sampled every 30 s over two minutes: each car moves on by fewer than half a lap's nodes between
// samples, so the nodes it has passed add up across the finish line, and in 120 s they come to more
// than a lap's worth; all the while it is out of first gear, at speed and beside the centre line.
TEST(ShowcaseRuns, BothAiCarsLapTheirTrackOnTheRoadOutOfFirstGear) {
    constexpr double kOffRoad = 12;  // m from the nearest node: nodes lie 12 m apart on the centre line
    std::map<std::string, int> lastNode;
    std::map<std::string, int> nodesPassed;
    int nodeCount = 0;
    for (const char* seconds : {"30", "60", "90", "120"}) {
        const json report = reportFrom(std::string("--scene aiCarShowcase --seconds ") + seconds + freshDataDir(std::string("ai-") + seconds));
        ASSERT_EQ(report["aiCars"].size(), 2u) << seconds;
        for (const auto& car : report["aiCars"]) {
            const std::string name = car["object"];
            SCOPED_TRACE(name + " at " + seconds + " s");
            EXPECT_EQ(car["tag"], "AI");
            ASSERT_FALSE(car["nearestNode"].is_null());
            nodeCount = car["nodeCount"];
            ASSERT_GT(nodeCount, 0);
            const int node = car["nearestNode"];
            const int moved = (node - lastNode[name] + nodeCount) % nodeCount;
            EXPECT_GT(moved, 0) << "it moves on";
            EXPECT_LT(moved, nodeCount / 2) << "never so far between samples that the count could be wrong";
            nodesPassed[name] += moved;
            lastNode[name] = node;
            EXPECT_GE(car["gearNum"].get<int>(), 1);
            EXPECT_GT(car["KPH"].get<double>(), 40);
            EXPECT_LT(car["nearestNodeDistance"].get<double>(), kOffRoad);
        }
    }
    for (const auto& [name, passed] : nodesPassed) EXPECT_GT(passed, nodeCount) << name << " covers more than a lap";
}

}  // namespace
