// The executable end to end: headless runs of the demo scene sharing one data directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/run_redline.h"

namespace {

using namespace redline::testing;

// Googletest builds a new fixture object for each test, so the directory is named after the test
// and emptied before its body runs. Nothing removes it afterwards: the last run's files stay under
// scratch-app until that test starts again.
class RedlineRun : public ::testing::Test {
protected:
    RedlineRun() : dataDir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-app" /
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        // Without this, a count stored by an earlier run would still be there and "demo: run 1"
        // would not be printed. The directory is not made again here, so a test that writes into
        // it has to create it first.
        std::filesystem::remove_all(dataDir);
    }
    // Goes unquoted into shell command lines, so the build directory's path must hold no spaces.
    std::filesystem::path dataDir;
};

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next run reads it. An existing file is replaced.
    std::ofstream(file) << text;
}

// A file that cannot be opened gives an empty string, not an error, so the caller sees it as text
// that was not found.
std::string readFile(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST_F(RedlineRun, DemoSpinsOnTimedLoopsAndCountsRunsAcrossRuns) {
    const std::string args = "--headless --scene demo --seconds 2 --report json --data-dir " + dataDir.string();
    // Both runs take the same arguments and so the same data directory; the second must find the
    // count the first one stored.
    const RunResult first = runRedline(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("demo: run 1"), std::string::npos) << first.output;
    const auto report = reportOf(first);
    EXPECT_EQ(report["scene"], "demo");
    // Two seconds come out as 120 frames, so a headless frame lasts 1/60 s when no --frame-time is
    // given.
    EXPECT_EQ(report["frames"], 120);
    EXPECT_NEAR(report["simulatedSeconds"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(report["store"]["demoRuns"], 1);
    // "Steady" turns 45° every 0.5 s: four turns in two seconds.
    const auto& turntables = report["objects"][1]["children"];
    // The angle below is picked by position in the scene, so the name is checked too: a reordered
    // demo scene then shows up as such and not just as a wrong angle.
    EXPECT_EQ(turntables[1]["name"], "Steady");
    EXPECT_NEAR(turntables[1]["eulerAngles"][1].get<double>(), 180.0, 1e-3);

    const RunResult second = runRedline(args);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(reportOf(second)["store"]["demoRuns"], 2);
}

TEST_F(RedlineRun, UnknownSceneAndBadOptionsAreRefusedClearly) {
    // One letter short of awakeScene, so a near miss must be refused and not matched to the
    // closest name.
    const RunResult unknown = runRedline("--headless --frames 3 --scene awakeScen --data-dir " + dataDir.string());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("scene 'awakeScen' is not in the build list"), std::string::npos) << unknown.output;

    const RunResult help = runRedline("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
}

TEST_F(RedlineRun, BadOptionValuesAreRefusedInWordsWithExitCodeTwo) {
    // Each row's arguments are added to the same headless command line, and its message need only
    // be part of the output. A value is refused, not adjusted: 2.5 frames do not become 2, nor
    // does a width of 10 become 64.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        // Not numbers at all: a run to NaN seconds never ended, NaN-long frames reported nulls.
        {"--seconds nan", "--seconds: expected a finite number above 0, got 'nan'"},
        {"--seconds inf", "--seconds: expected a finite number above 0, got 'inf'"},
        {"--frame-time nan", "--frame-time: expected a finite number from 0.001 to 0.25, got 'nan'"},
        {"--frames abc --seconds 1", "--frames: expected a whole number of at least 1, got 'abc'"},
        {"--frames 2.5 --seconds 1", "--frames: expected a whole number of at least 1, got '2.5'"},
        // Out of range: the bounds read as a person would write them, not as 309 digits.
        {"--seconds 0", "--seconds: expected a finite number above 0, got '0'"},
        {"--frame-time 1", "--frame-time: expected a finite number from 0.001 to 0.25, got '1'"},
        {"--width 10", "--width: expected a whole number from 64 to 16384, got '10'"},
        // Refused by the parser's own checks, whose exit codes were its own.
        {"--report xml", "--report: xml not in {json}"},
        {"--input no-such-timeline.json", "--input: File does not exist: no-such-timeline.json"},
        {"--no-such-option", "The following argument was not expected: --no-such-option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult run = runRedline(std::string("--headless --frames 3 --data-dir ") + dataDir.string() + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(RedlineRun, HelpListsTheExitCodesAsTheReadmeDoes) {
    const RunResult help = runRedline("--help");
    ASSERT_EQ(help.exitCode, 0);
    const std::string readme = readFile(std::filesystem::path(REDLINE_SOURCE_DIR) / "README.md");
    // If the help has no "Exit codes:", find gives npos and substr throws std::out_of_range, which
    // googletest reports as a failure of this test.
    std::istringstream lines(help.output.substr(help.output.find("Exit codes:")));
    std::string line;
    // Drops the heading, where the stream starts, so that the loop begins at the first code.
    std::getline(lines, line);
    int codes = 0;
    // Each help line "  2  meaning" is a README row "| 2 | meaning |".
    while (std::getline(lines, line) && line.size() > 5) {
        // Goes by fixed columns: in "  2  meaning" the code is the one character at index 2 and
        // the text starts at index 5. A code of two digits would need other columns here.
        const std::string row = "| " + line.substr(2, 1) + " | " + line.substr(5) + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << "README lacks: " << row;
        ++codes;
    }
    // Without the count, a help text whose list was empty or ended early would pass with few rows
    // compared or none.
    EXPECT_EQ(codes, 3);
}

TEST_F(RedlineRun, AWindowedRunWithNoDisplayStopsAtOnceAndSaysSo) {
    // timeout bounds the run: the window used to open unseen, off-screen, and run for ever.
    const RunResult run = runCommand("timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER "
                                     "-u XDG_RUNTIME_DIR " REDLINE_EXECUTABLE " --data-dir " + dataDir.string());
    // timeout answers 124 when its 60 seconds run out, so a run that hangs fails here as well.
    EXPECT_EQ(run.exitCode, 1);
    // The one line is the game's: no display library's own complaint about its runtime folder before it.
    EXPECT_EQ(run.output, "[error] window: no display could be opened (no DISPLAY or WAYLAND_DISPLAY answers); try --headless\n");
}

TEST_F(RedlineRun, TheSoundLibrariesLeaveTheMissingDeviceToTheGamesOneWarning) {
    // A mixer back-end that probes a device which does not exist, on any machine.
    const auto config = dataDir / "alsoft.conf";
    // With drivers=alsa OpenAL Soft tries no other back-end, so a working sound card on the
    // machine cannot rescue the run. Writing the file also creates the data directory.
    writeFile(config, "[general]\ndrivers=alsa\n[alsa]\ndevice=redline-no-such-device\n");
    const std::string windowed = "ALSOFT_CONF=" + config.string() + " SDL_VIDEODRIVER=offscreen " REDLINE_EXECUTABLE
                                 " --frames 3 --width 320 --height 180 --data-dir " + dataDir.string();
    const std::string warning = "[warning] sound: no sound device could be opened; the game runs silent\n";
    const RunResult quiet = runCommand(windowed);
    EXPECT_EQ(quiet.exitCode, 0);
    // Compares the whole output, standard error included, so one extra line from a sound library
    // fails it.
    EXPECT_EQ(quiet.output, warning);

    // A log level the user chose is theirs.
    const RunResult chatty = runCommand("ALSOFT_LOGLEVEL=1 " + windowed);
    EXPECT_EQ(chatty.exitCode, 0);
    // OpenAL Soft starts its error lines this way. Finding one shows that the quiet run above was
    // silenced by a default that gives way to the environment.
    EXPECT_NE(chatty.output.find("AL lib: (EE)"), std::string::npos) << chatty.output;
}

TEST_F(RedlineRun, AContentFolderMissingAFileIsRefusedNamingFileAndFolder) {
    for (const char* missing : {"build.json", "project.json", "input.json"}) {
        SCOPED_TRACE(missing);
        const auto content = dataDir / "content";
        // Each pass starts from a full copy, so exactly one file is missing. Otherwise build.json
        // would still be gone when project.json's turn came.
        std::filesystem::remove_all(content);
        // copy makes the last directory of its target but not the parents, and the data directory
        // may not exist yet.
        std::filesystem::create_directories(content);
        std::filesystem::copy(std::filesystem::path(REDLINE_SOURCE_DIR) / "content", content, std::filesystem::copy_options::recursive);
        std::filesystem::remove(content / missing);
        const RunResult run = runRedline("--headless --frames 3 --content " + content.string() + " --data-dir " + dataDir.string());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("--content: the folder '" + content.string() + "' has no " + missing), std::string::npos)
            << run.output;
    }
}

TEST_F(RedlineRun, ScriptedTimelineIsReadAndAFaultyOneRefused) {
    // fopen creates no directories, and the fixture has left this one removed.
    std::filesystem::create_directories(dataDir);
    const auto timeline = dataDir / "timeline.json";
    FILE* file = std::fopen(timeline.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The later event stands first, so a timeline need not be sorted by time to be accepted. Both
    // times fall within the 60 frames, which last one second.
    std::fputs(R"({ "events": [ { "time": 0.5, "axis": "Vertical", "value": 1 }, { "time": 0.1, "press": "E" } ] })", file);
    // Closing flushes the buffered text; the run below would otherwise find an empty file.
    std::fclose(file);
    const RunResult run = runRedline("--headless --frames 60 --input " + timeline.string() + " --data-dir " + dataDir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;

    const struct {
        const char* events;
        const char* message;
    } faulty[] = {
        {R"({ "time": "soon", "press": "E" })", "events[0].time: must be a number"},
        // The axes are those the content folder binds; a misspelt one would be written and never read.
        {R"({ "time": 1, "axis": "Verticl", "value": 1 })", "events[0].axis: unknown axis 'Verticl' (axes: Horizontal, Jump, Nitro, Vertical)"},
    };
    for (const auto& c : faulty) {
        SCOPED_TRACE(c.events);
        // Overwrites the good timeline with a single event, which is why the messages speak of
        // events[0].
        writeFile(timeline, std::string(R"({ "events": [ )") + c.events + " ] }");
        const RunResult refused = runRedline("--headless --frames 10 --input " + timeline.string() + " --data-dir " + dataDir.string());
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.output.find(timeline.string() + ": " + c.message), std::string::npos) << refused.output;
    }
}

}  // namespace
