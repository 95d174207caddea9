// The level mode played headless from the command line, each run on its own fresh data directory:
// exits that load the next level and raise "levelNum", the menu that unlocks by it, the picker, a
// door, the car and the wandering agents, as the report tells them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;
using nlohmann::json;

// Build index the report gives once levelMenu is the loaded scene; the garage test checks the
// index and the scene name together.
constexpr int kMenuIndex = 10;
// The expected lists in the progress test hold this many entries, so a change here has to be made
// there too.
constexpr int kLevelButtons = 8;

// Each call empties the directory, and a directory that does not exist yet is no error. Runs that
// must share progress therefore call this once and reuse the returned string. The leading space
// lets the result be appended straight to other arguments.
std::string freshDataDir(const std::string& name) {
    const auto dir = std::filesystem::path(REDLINE_BINARY_DIR) / ("scratch-levels-" + name);
    std::filesystem::remove_all(dir);
    return " --data-dir " + dir.string();
}

// REDLINE_TEST_DATA_DIR has to be a string literal, since it is joined to "/timelines/" at compile
// time.
std::string timeline(const char* name) { return std::string(" --input ") + REDLINE_TEST_DATA_DIR "/timelines/" + name; }

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed run is
// recorded with its output and yields an empty object, so its output is never parsed as a report.
json reportFrom(const std::string& arguments) {
    const auto run = runRedline("--headless --report json " + arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.exitCode == 0 ? reportOf(run) : json::object();
}

// The object at a path of names ("House 1/Door leaf") in the report's object tree.
json objectAt(const json& objects, const std::string& path) {
    // "House 1/Door leaf" splits at 7: "House 1" is matched here and "Door leaf" is looked up
    // among its children. Without a slash, substr takes the whole path and the match itself is
    // returned. Only the first object of a given name is followed, so a later sibling with the
    // same name is not searched.
    const auto slash = path.find('/');
    const std::string name = path.substr(0, slash);
    for (const auto& object : objects)
        if (object["name"] == name)
            return slash == std::string::npos ? object : objectAt(object.value("children", json::array()), path.substr(slash + 1));
    return nullptr;
}

// Returns a copy of the first entry whose key equals the value, or JSON null when there is none,
// so the result may outlive the report it came from. Every entry up to the match must have the
// key.
json entryWith(const json& list, const char* key, const std::string& value) {
    for (const auto& entry : list)
        if (entry[key] == value) return entry;
    return nullptr;
}

// Uses elements 0 and 2 and leaves out the height in element 1, so points at different heights can
// still count as the same place.
double planarDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

// Which of the menu's level buttons can be pressed, in order.
std::vector<bool> unlocked(const json& report) {
    std::vector<bool> usable;
    for (int j = 0; j < kLevelButtons; ++j) {
        // Button names count from 1, so j = 0 looks up "Menu canvas/Level 1". A button that is not
        // in the report counts as locked, which keeps the list at its full length.
        const json button = entryWith(report["buttons"], "path", "Menu canvas/Level " + std::to_string(j + 1));
        usable.push_back(!button.is_null() && button["interactable"].get<bool>());
    }
    return usable;
}

TEST(LevelRuns, AnExitLoadsTheNextLevelRaisesLevelNumAndTheMenuUnlocksIt) {
    // One directory for all three runs: the level run must find it after the first menu run and
    // before the second, which reads the progress it saved.
    const std::string store = freshDataDir("progress");
    const json before = reportFrom("--scene levelMenu --frames 3" + store);
    EXPECT_EQ(unlocked(before), std::vector<bool>({true, false, false, false, false, false, false, false}));

    // Leaving build index 2 loads 3 and stores levelNum 3, which the menu below shows as two
    // usable buttons instead of one.
    const json left = reportFrom("--scene 2 --seconds 5" + timeline("level_pick_and_walk_to_exit.json") + store);
    EXPECT_EQ(left["buildIndex"], 3);
    EXPECT_EQ(left["store"]["levelNum"], 3);

    const json after = reportFrom("--scene levelMenu --frames 3" + store);
    EXPECT_EQ(unlocked(after), std::vector<bool>({true, true, false, false, false, false, false, false}));
}

TEST(LevelRuns, OnlyTheExitOfBuildIndexSixSaysYas) {
    // Calls runRedline directly because the log line is looked for in the raw output, which
    // reportFrom does not hand back.
    const auto six = runRedline("--headless --report json --scene 6 --seconds 5" + timeline("level_walk_to_exit.json") + freshDataDir("yas"));
    ASSERT_EQ(six.exitCode, 0) << six.output;
    EXPECT_NE(six.output.find("[info] Yas"), std::string::npos);
    EXPECT_EQ(reportOf(six)["buildIndex"], 7);

    // This run ends in build index 6, so it also shows that merely arriving there does not print
    // the word.
    const auto five = runRedline("--headless --report json --scene 5 --seconds 5" + timeline("level_pick_and_walk_to_exit.json") + freshDataDir("no-yas"));
    ASSERT_EQ(five.exitCode, 0) << five.output;
    EXPECT_EQ(five.output.find("Yas"), std::string::npos);
    EXPECT_EQ(reportOf(five)["buildIndex"], 6);
}

TEST(LevelRuns, TheGaragesLevelsButtonReachesTheMenuByKeys) {
    const json report = reportFrom("--scene awakeScene --seconds 3" + timeline("garage_to_levels_by_keys.json") + freshDataDir("garage"));
    EXPECT_EQ(report["buildIndex"], kMenuIndex);
    EXPECT_EQ(report["scene"], "levelMenu");
}

TEST(LevelRuns, ThePickerPlacesTheChosenWalkerSetsTheQualityAndTheKeysLeave) {
    // Stops at 0.8 s, while the level is still loaded; the same timeline run to 2 s below ends in
    // build index 0.
    const json picked = reportFrom("--scene 2 --seconds 0.8" + timeline("level_picker_low_player3.json") + freshDataDir("picker"));
    ASSERT_EQ(picked["players"].size(), 1u);
    EXPECT_EQ(picked["players"][0]["name"], "Cy");  // the third of the line-up
    EXPECT_LT(planarDistance(picked["players"][0]["position"], objectAt(picked["objects"], "Spawn")["position"]), 0.1);
    EXPECT_EQ(picked["quality"], "Low");
    EXPECT_FALSE(objectAt(picked["objects"], "Picker camera pivot/Picker camera")["active"].get<bool>());
    EXPECT_FALSE(objectAt(picked["objects"], "Picker canvas")["active"].get<bool>());
    EXPECT_TRUE(objectAt(picked["objects"], "Level canvas")["active"].get<bool>());

    const json left = reportFrom("--scene 2 --seconds 2" + timeline("level_picker_low_player3.json") + freshDataDir("picker-exit"));
    EXPECT_EQ(left["buildIndex"], 0);
}

// Degrees from a to b the short way round, so 359.9 reads as 0.1 from 0.
double angleBetween(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(LevelRuns, EOpensTheDoorAheadAndASecondPressClosesIt) {
    // The same timeline is stopped at two moments, 3.4 s with the door open and 5.5 s with it shut
    // again, each run starting from an empty store.
    const json open = entryWith(reportFrom("--scene 6 --seconds 3.4" + timeline("level_door_open_close.json") + freshDataDir("door-open"))["doors"],
                                "path", "House 1/Door leaf");
    EXPECT_TRUE(open["isOpen"].get<bool>());
    EXPECT_LT(angleBetween(open["yaw"].get<double>(), 90), 3.0) << "the first house's door opens inwards";
    const json shut = entryWith(reportFrom("--scene 6 --seconds 5.5" + timeline("level_door_open_close.json") + freshDataDir("door-shut"))["doors"],
                                "path", "House 1/Door leaf");
    EXPECT_FALSE(shut["isOpen"].get<bool>());
    EXPECT_LT(angleBetween(shut["yaw"].get<double>(), 0), 3.0);
}

TEST(LevelRuns, TheWalkerGetsIntoTheCarDrivesItAndGetsOut) {
    // A single frame without input gives the parked position that the drive is measured from.
    const json start = reportFrom("--scene 6 --frames 1" + freshDataDir("car-start"));
    const json parked = objectAt(start["objects"], "car")["position"];

    const json driving = reportFrom("--scene 6 --seconds 4" + timeline("level_car_in_drive_out.json") + freshDataDir("car-in"));
    const json& ride = driving["rides"][0];
    EXPECT_TRUE(ride["inCarl"].get<bool>());
    EXPECT_FALSE(ride["playerActive"].get<bool>());
    EXPECT_EQ(ride["playerParent"], "car");
    EXPECT_TRUE(driving["seats"][0]["occupied"].get<bool>());

    // Replays the same timeline from the start for 9 s, long enough to cover the ride and getting
    // out again.
    const json out = reportFrom("--scene 6 --seconds 9" + timeline("level_car_in_drive_out.json") + freshDataDir("car-out"));
    const json walker = entryWith(out["players"], "name", "Walker");
    const json& seat = out["seats"][0];
    EXPECT_GT(planarDistance(seat["position"], parked), 5.0) << "driven more than 5 m";
    EXPECT_FALSE(seat["occupied"].get<bool>());
    EXPECT_LT(seat["speed"].get<double>(), 1.0) << "an empty seat brakes the car";
    EXPECT_TRUE(walker["active"].get<bool>());
    EXPECT_TRUE(walker["parent"].is_null());
    EXPECT_LT(planarDistance(walker["position"], seat["position"]), 3.5) << "the walker stands where the car took it";
}

// Allows 1 cm along the ground, since the reported coordinates need not match a point exactly.
bool isOneOf(const json& point, const json& points) {
    for (const json& candidate : points)
        if (planarDistance(point, candidate) < 0.01) return true;
    return false;
}

// Each agent is sent to one of its points in its first frame; a new point is drawn only once it is
// reached, so a different destination later means it got there.
TEST(LevelRuns, EveryAgentReachesItsPointsAndWalksOnToTheNext) {
    // Both runs use the same seed, so that a changed destination comes from the longer walk and
    // not from a different first draw.
    const json start = reportFrom("--scene 6 --frames 2 --seed 7" + freshDataDir("agents-start"));
    const json later = reportFrom("--scene 6 --seconds 20 --seed 7" + freshDataDir("agents"));
    ASSERT_GE(start["agents"].size(), 2u);
    // Agents are paired by index below, so the two lists must be equally long before the loop
    // reads them.
    ASSERT_EQ(later["agents"].size(), start["agents"].size());
    for (std::size_t i = 0; i < start["agents"].size(); ++i) {
        const json& before = start["agents"][i];
        const json& after = later["agents"][i];
        const std::string name = before["path"].get<std::string>();
        EXPECT_TRUE(before["onMesh"].get<bool>()) << name;
        EXPECT_TRUE(isOneOf(before["destination"], before["points"])) << name;
        EXPECT_TRUE(isOneOf(after["destination"], after["points"])) << name;
        EXPECT_GT(planarDistance(before["destination"], after["destination"]), 0.01) << name << " reached its first point";
        EXPECT_GT(planarDistance(after["position"], before["position"]), 2.0) << name;
    }
}

}  // namespace
