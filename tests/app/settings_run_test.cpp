// The player's stored settings reach the next start: quality, a rebound driving key, repairs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "garage/stored_settings.h"
#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "tests/app/run_redline.h"

namespace redline::testing {
namespace {

namespace fs = std::filesystem;

fs::path freshDirectory(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("redline_settings_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Holds one key from the green light on.
fs::path holdingKey(const fs::path& dir, const std::string& key) {
    const fs::path file = dir / ("hold_" + key + ".json");
    std::ofstream(file) << R"({ "events": [ { "time": 4.0, "key": ")" << key << R"(", "down": true } ] })";
    return file;
}

double playerKph(const nlohmann::json& report) {
    for (const auto& car : report["cars"])
        if (car["tag"] == "Player") return car["KPH"].get<double>();
    ADD_FAILURE() << "no player car in the report";
    return 0;
}

TEST(SettingsRun, StoredQualityAndReboundThrottleAreInForceAtTheNextStartAndTheOldKeyNoLongerDrives) {
    const fs::path dir = freshDirectory("rebound");
    {
        LogCapture quiet;
        auto store = KeyValueStore::open(dir);
        store->setString(settingKeys::quality(), "Low");
        store->setString(settingKeys::binding(kDrivingActions[0]), "I");  // throttle
    }
    const auto drive = [&](const std::string& key) {
        const RunResult run = runRedline("--headless --scene superMarioMap --seconds 8 --report json --data-dir " +
                                         dir.string() + " --input " + holdingKey(dir, key).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return reportOf(run);
    };
    const nlohmann::json newKey = drive("I");
    EXPECT_EQ(newKey["quality"], "Low");
    EXPECT_GT(playerKph(newKey), 20) << "four seconds on the new throttle key";
    EXPECT_LT(playerKph(drive("W")), 1) << "the old throttle key is no longer bound: the car only settles on its springs";
    fs::remove_all(dir);
}

TEST(SettingsRun, BadStoredSettingsAreRepairedWithOneWarningEachAndTheStartGoesOn) {
    const fs::path dir = freshDirectory("repair");
    {
        LogCapture quiet;
        auto store = KeyValueStore::open(dir);
        store->setInt(settingKeys::masterVolume(), 700);
        store->setString(settingKeys::quality(), "Ultra");
        store->setString(settingKeys::binding(kDrivingActions[1]), "Kettle");  // brake
    }
    const RunResult run = runRedline("--headless --scene superMarioMap --seconds 1 --report json --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& [key, value] : {std::pair{settingKeys::masterVolume(), std::string("700")},
                                     std::pair{settingKeys::quality(), std::string("'Ultra'")},
                                     std::pair{settingKeys::binding(kDrivingActions[1]), std::string("'Kettle'")}}) {
        const std::string line = "stored '" + key + "' held " + value;
        const auto first = run.output.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << run.output;
        EXPECT_EQ(run.output.find(line, first + 1), std::string::npos) << "one warning for " << key;
    }
    const nlohmann::json stored = reportOf(run)["store"];
    EXPECT_EQ(stored[settingKeys::masterVolume()], 100);
    EXPECT_EQ(stored[settingKeys::quality()], "High");
    EXPECT_EQ(stored[settingKeys::binding(kDrivingActions[1])], "S");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace redline::testing
