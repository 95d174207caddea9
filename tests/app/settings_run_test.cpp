// The player's stored settings reach the next start: quality, a rebound driving key, repairs; and
// the settings canvas, driven by timeline clicks and keys, changes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "garage/stored_settings.h"
#include "platform/core/log.h"
#include "platform/input/touch_controls.h"
#include "platform/store/key_value_store.h"
#include "tests/app/run_redline.h"

namespace redline::testing {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running at the same time apart, and remove_all clears what
// an earlier process with the same id left. Each test removes its directory as its last step, so a
// failed ASSERT, which returns early, leaves it behind.
fs::path freshDirectory(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("redline_settings_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Holds one key from the green light on.
fs::path holdingKey(const fs::path& dir, const std::string& key) {
    const fs::path file = dir / ("hold_" + key + ".json");
    // No event lets the key go, so it stays down until the run ends.
    std::ofstream(file) << R"({ "events": [ { "time": 4.0, "key": ")" << key << R"(", "down": true } ] })";
    return file;
}

// A timeline of the given events, one every 0.2 s of game time from 0.2 s on.
fs::path timeline(const fs::path& dir, const std::string& name, const std::vector<std::string>& events) {
    // The stream closes when the function returns, so the file is complete before the caller
    // starts the game with it.
    const fs::path file = dir / (name + ".json");
    std::ofstream out(file);
    out << R"({ "events": [)";
    // Each entry of `events` is a bare field such as "press": "I"; the time and the braces are
    // added here. Three events land at 0.2, 0.4 and 0.6 s. Their order in the list is thus their
    // order in the game.
    for (std::size_t i = 0; i < events.size(); ++i)
        out << (i ? ", " : "") << R"({ "time": )" << 0.2 * static_cast<double>(i + 1) << ", " << events[i] << " }";
    out << "] }";
    return file;
}

// These two give a field without braces, ready for timeline() to wrap.
std::string click(const std::string& path) { return R"("click": ")" + path + R"(")"; }
std::string press(const std::string& key) { return R"("press": ")" + key + R"(")"; }

// The garage, with the settings canvas worked by `events`, up to a report.
nlohmann::json inTheGarage(const fs::path& dir, const std::string& name, const std::vector<std::string>& events) {
    // Two steps more than there are events, so the last one has 0.4 s to take effect: nine events
    // end at 1.8 s and the run at 2.2 s.
    const RunResult run = runRedline("--headless --scene awakeScene --seconds " + std::to_string(0.2 * static_cast<double>(events.size() + 2)) +
                                     " --report json --data-dir " + dir.string() + " --input " + timeline(dir, name, events).string());
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return reportOf(run);
}

std::string settingsLabel(const nlohmann::json& report, const std::string& path) {
    // Labels are keyed by their whole path as one string, not nested. An absent label gives "(no
    // label)", so a comparison fails with readable text instead of an exception.
    return report["garage"]["labels"].value("Settings/panel/" + path, std::string("(no label)"));
}

// With no player car the 0 returned would satisfy the "less than 1" check below, so the failure is
// recorded here first.
double playerKph(const nlohmann::json& report) {
    for (const auto& car : report["cars"])
        if (car["tag"] == "Player") return car["KPH"].get<double>();
    ADD_FAILURE() << "no player car in the report";
    return 0;
}

// The race at the next start runs at quality Low, and the throttle is on I: W no longer drives.
void expectLowQualityAndThrottleOnI(const fs::path& dir) {
    // Runs the race for 8 s with one key held from 4 s on. Both calls use the same directory, so
    // they differ in nothing but the key.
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
}

TEST(SettingsRun, StoredQualityAndReboundThrottleAreInForceAtTheNextStartAndTheOldKeyNoLongerDrives) {
    const fs::path dir = freshDirectory("rebound");
    {
        LogCapture quiet;
        // The inner block drops this process's hold on the store before the executable starts on
        // the same directory.
        auto store = KeyValueStore::open(dir);
        store->setString(settingKeys::quality(), "Low");
        store->setString(settingKeys::binding(kDrivingActions[0]), "I");  // throttle
    }
    expectLowQualityAndThrottleOnI(dir);
    fs::remove_all(dir);
}

TEST(SettingsRun, BadStoredSettingsAreRepairedWithOneWarningEachAndTheStartGoesOn) {
    const fs::path dir = freshDirectory("repair");
    {
        LogCapture quiet;
        auto store = KeyValueStore::open(dir);
        // Written straight to the store, past the settings canvas, which is how values that the
        // game would not offer get in.
        store->setInt(settingKeys::masterVolume(), 700);
        store->setString(settingKeys::quality(), "Ultra");
        store->setString(settingKeys::binding(kDrivingActions[1]), "Kettle");  // brake
    }
    const RunResult run = runRedline("--headless --scene superMarioMap --seconds 1 --report json --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The expected text follows the stored type: a number stands bare and a string stands in
    // quotes.
    for (const auto& [key, value] : {std::pair{settingKeys::masterVolume(), std::string("700")},
                                     std::pair{settingKeys::quality(), std::string("'Ultra'")},
                                     std::pair{settingKeys::binding(kDrivingActions[1]), std::string("'Kettle'")}}) {
        const std::string line = "stored '" + key + "' held " + value;
        const auto first = run.output.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << run.output;
        // Searching again from one past the first match proves there is no second. If the first
        // search found nothing, npos + 1 wraps to 0 and this one finds nothing either, so only the
        // check above fails.
        EXPECT_EQ(run.output.find(line, first + 1), std::string::npos) << "one warning for " << key;
    }
    // The report shows the store after the repair, so the good values must have replaced the bad
    // ones there and not just been used for this run.
    const nlohmann::json stored = reportOf(run)["store"];
    EXPECT_EQ(stored[settingKeys::masterVolume()], 100);
    EXPECT_EQ(stored[settingKeys::quality()], "High");
    EXPECT_EQ(stored[settingKeys::binding(kDrivingActions[1])], "S");
    fs::remove_all(dir);
}

TEST(SettingsRun, ChangesOnTheSettingsCanvasAreStoredAtOnceAndTheReboundThrottleDrivesTheNextRace) {
    const fs::path dir = freshDirectory("canvas");
    const nlohmann::json garage = inTheGarage(dir, "change", {click("Main canvas/Settings"), click("Settings/panel/quality"),
                                                              click("Settings/panel/master volume down"), click("Settings/panel/master volume down"),
                                                              click("Settings/panel/engine volume down"), click("Settings/panel/fullscreen"),
                                                              click("Settings/panel/key throttle"), press("I"), click("Settings/panel/Back")});
    const nlohmann::json& stored = garage["store"];
    EXPECT_EQ(stored[settingKeys::quality()], "Low");
    // The volumes fit a start of 100 and 10 a click: two clicks down give 80 for master, one gives
    // 90 for engine.
    EXPECT_EQ(stored[settingKeys::masterVolume()], 80);
    EXPECT_EQ(stored[settingKeys::engineVolume()], 90);
    // Stored as the number 1, not as true.
    EXPECT_EQ(stored[settingKeys::fullscreen()], 1);
    EXPECT_EQ(stored[settingKeys::binding(kDrivingActions[0])], "I");
    EXPECT_EQ(garage["quality"], "Low") << "applied at once";
    EXPECT_EQ(settingsLabel(garage, "key throttle/label"), "I");
    EXPECT_EQ(settingsLabel(garage, "master volume"), "80 %");
    EXPECT_EQ(garage["garage"]["canvases"]["Settings"], false) << "Back closes it";
    EXPECT_EQ(garage["garage"]["canvases"]["Main canvas"], true) << "and shows the main canvas again";

    // A new process on the same directory, so it can know the changes only from what the garage
    // run stored.
    expectLowQualityAndThrottleOnI(dir);
    fs::remove_all(dir);
}

TEST(SettingsRun, AKeyOfAnotherActionIsRefusedByNameUntilEscapeCancelsTheCapture) {
    const fs::path dir = freshDirectory("conflict");
    // Opens the settings, starts the capture for the brake and presses the given keys 0.2 s apart.
    // `name` keeps the timeline files apart in the shared directory.
    const auto capture = [&](const std::string& name, std::vector<std::string> keys) {
        std::vector<std::string> events = {click("Main canvas/Settings"), click("Settings/panel/key brake")};
        for (const std::string& key : keys) events.push_back(press(key));
        return inTheGarage(dir, name, events);
    };
    const struct {
        const char* key;
        const char* message;
    } refused[] = {
        {"W", "W is already bound to Throttle"},
        {"Up", "Up is already bound to Throttle"},  // the arrows drive too
        {"LeftShift", "LeftShift is already bound to Nitro"},
        {"Return", "Return is kept for the menus"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.key);
        // The rows can share one directory because a refused key stores nothing: each run starts
        // with the brake still on S.
        const nlohmann::json report = capture(std::string("refuse_") + c.key, {c.key});
        EXPECT_NE(settingsLabel(report, "message").find(c.message), std::string::npos) << settingsLabel(report, "message");
        EXPECT_EQ(settingsLabel(report, "key brake/label"), "...") << "still waiting for a key";
        // Checks that the entry is absent, not that it holds S: a default binding is not written
        // to the store.
        EXPECT_FALSE(report["store"].contains(settingKeys::binding(kDrivingActions[1])));
    }
    // W is refused first, so the Escape after it also shows that a refusal leaves the capture
    // open.
    const nlohmann::json cancelled = capture("cancel", {"W", "Escape"});
    EXPECT_EQ(settingsLabel(cancelled, "message"), "Brake stays on S");
    EXPECT_EQ(settingsLabel(cancelled, "key brake/label"), "S");
    EXPECT_EQ(cancelled["garage"]["canvases"]["Settings"], true) << "Escape ends the capture, not the canvas";
    EXPECT_FALSE(cancelled["store"].contains(settingKeys::binding(kDrivingActions[1])));
    fs::remove_all(dir);
}

// Nitro rebound off left Shift: the new key burns it, Shift no longer does, and the touch control,
// which held Shift before, follows the new key.
TEST(SettingsRun, ReboundNitroBurnsOnItsNewKeyAndOnTheTouchControl) {
    const fs::path dir = freshDirectory("nitro");
    const nlohmann::json garage = inTheGarage(dir, "bind", {click("Main canvas/Settings"), click("Settings/panel/key nitro"), press("N")});
    // The runs below mean nothing unless the binding was stored, so a failure stops the test here.
    ASSERT_EQ(garage["store"][settingKeys::binding(kDrivingActions[5])], "N");

    // Holds one input from 4.5 s to the end at 6 s and reads whether nitro burns in the final
    // report. `hold` is a bare field or several, a key or a touch, since both take the same
    // "down".
    const auto burning = [&](const std::string& name, const std::string& hold, const std::string& options) {
        const fs::path file = dir / (name + ".json");
        std::ofstream(file) << R"({ "events": [ { "time": 4.5, )" << hold << R"(, "down": true } ] })";
        const RunResult run = runRedline("--headless --scene superMarioMap --seconds 6 --report json --data-dir " + dir.string() +
                                         " --input " + file.string() + " " + options);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return playerOf(reportOf(run))["nitro"].get<bool>();
    };
    const Vec2 screen{1280, 720};  // the window a headless run keeps
    const TouchRect nitro = touchControlRects(screen)[static_cast<std::size_t>(TouchControl::Nitro)];
    // The touch goes to the middle of the control, as fractions of the screen. The rectangles and
    // the timeline count y from opposite edges, hence the 1 minus: a middle at y 180 of 720 would
    // be written as 0.75.
    const std::string touch = R"("touch": 1, "x": )" + std::to_string((nitro.min.x + nitro.max.x) / 2 / screen.x) +
                              R"(, "y": )" + std::to_string(1 - (nitro.min.y + nitro.max.y) / 2 / screen.y);
    EXPECT_TRUE(burning("new_key", R"("key": "N")", ""));
    // Shift must do nothing now; a rebind that merely added N would pass the check above but not
    // this one.
    EXPECT_FALSE(burning("old_key", R"("key": "LeftShift")", ""));
    EXPECT_TRUE(burning("touch", touch, "--touch"));
    fs::remove_all(dir);
}

// Escape goes back from the settings canvas to the pause menu and leaves the race paused; a quality
// chosen there is in force at once.
TEST(SettingsRun, ThePauseMenuOpensSettingsAndEscapeGoesBackToItStillPaused) {
    const fs::path dir = freshDirectory("pause");
    const fs::path file = dir / "pause.json";
    // The clicks come after the first Escape has paused the race, so event times have to run on
    // while the game stands still.
    std::ofstream(file) << R"({ "events": [ { "time": 4.5, "press": "Escape" },
                                            { "time": 4.7, "click": "HUD/Pause menu/Settings button" },
                                            { "time": 4.9, "click": "HUD/Settings/panel/quality" },
                                            { "time": 5.1, "press": "Escape" } ] })";
    // Ends 0.4 s after the last event, so the report shows what the second Escape did.
    const RunResult run = runRedline("--headless --scene superMarioMap --seconds 5.5 --report json --data-dir " + dir.string() +
                                     " --input " + file.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json report = reportOf(run);
    // Escape both pauses and goes back, so the second press must close the settings alone. The
    // three checks together tell that apart from a press that also resumed the race.
    EXPECT_TRUE(report["paused"].get<bool>());
    EXPECT_EQ(report["hud"]["menus"]["Pause menu"], true);
    EXPECT_EQ(report["hud"]["menus"]["Settings"], false);
    EXPECT_EQ(report["quality"], "Low");
    EXPECT_EQ(report["store"][settingKeys::quality()], "Low");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace redline::testing
