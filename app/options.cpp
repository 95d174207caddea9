/*
 * Fills an Options from the command line through CLI11 and tells the caller to go on or which exit
 * code to end with. Number options are held to a NumberRule: numberIn and accepts judge the typed
 * text, describe words the refusal and brief gives the bounds for the help. The content folder has
 * a check of its own. The checks run inside cli.parse, so a bad value is refused before
 * parseOptions returns.
 */
#include "app/options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/exit_code.h"

namespace redline::app {
namespace {

// The help text's last lines; the README's command-line section lists the same.
constexpr const char* kExitCodesHelp =
    "Exit codes:\n"
    "  0  the run ended normally, or --help was shown\n"
    "  1  the game could not run here: no display, a screenshot that could not be written, an unexpected failure\n"
    "  2  the command line or an input it names was refused: a bad option value, a timeline, a content folder, a scene\n";

// What a number option accepts. CLI11's own range check calls "nan" and "abc" numbers out of range
// and prints its bounds in full, the largest double as 309 digits.
struct NumberRule {
    double low;
    bool aboveLow;               // low itself is refused
    std::optional<double> high;  // the highest accepted; none: no upper bound
    // Steers the parsing in numberIn and the wording in describe; accepts looks at the bounds
    // alone, so the text must be parsed first.
    bool whole;

    bool accepts(double value) const {
        // An open low end refuses the bound itself: above(0) turns down 0 but takes 0.001, while
        // wholeFrom(1) takes 1.
        return (aboveLow ? value > low : value >= low) && (!high || value <= *high);
    }
};

constexpr NumberRule above(double low) { return {low, true, std::nullopt, false}; }
constexpr NumberRule wholeFrom(double low) { return {low, false, std::nullopt, true}; }
constexpr NumberRule between(double low, double high) { return {low, false, high, false}; }
constexpr NumberRule wholeBetween(double low, double high) { return {low, false, high, true}; }

std::string shown(double value) {
    std::array<char, 32> text{};
    // "%g" keeps six significant digits and drops trailing zeros: 16384 and 0.25 print in full,
    // but 1234567 would come out as 1.23457e+06.
    std::snprintf(text.data(), text.size(), "%g", value);
    return text.data();
}

std::string describe(const NumberRule& rule) {
    const std::string kind = rule.whole ? "a whole number" : "a finite number";
    // aboveLow can be passed over here because between and wholeBetween, which set an upper bound,
    // leave it false.
    if (rule.high) return kind + " from " + shown(rule.low) + " to " + shown(*rule.high);
    return kind + (rule.aboveLow ? " above " : " of at least ") + shown(rule.low);
}

// The bounds as the help text shows them after the option's type: ">0", "64..16384".
std::string brief(const NumberRule& rule) {
    if (rule.high) return shown(rule.low) + ".." + shown(*rule.high);
    return (rule.aboveLow ? ">" : ">=") + shown(rule.low);
}

// The whole text as a finite number, else nothing.
std::optional<double> numberIn(const std::string& text, bool whole) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (whole) {
        long long value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars stops at the first character it cannot use, so "1.5" leaves end at the point
        // and is refused; an empty text or a number too big for long long sets error.
        if (error != std::errc() || end != last) return std::nullopt;
        return static_cast<double>(value);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars reads "inf" and "nan" without an error, hence the isfinite test.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

CLI::Validator numberOption(const NumberRule& rule) {
    return CLI::Validator(
        [rule](std::string& text) -> std::string {
            const auto value = numberIn(text, rule.whole);
            if (value && rule.accepts(*value)) return {};
            return "expected " + describe(rule) + ", got '" + text + "'";
        },
        brief(rule));
}

// Without one of these the engine would run with no key bindings or default settings, or refuse
// every scene as if the scene were at fault.
constexpr std::array<const char*, 3> kContentFiles = {"build.json", "project.json", "input.json"};

// Words the first problem found, or returns an empty string for a folder that passes. With the
// error code passed in, a path that cannot be examined counts as missing instead of throwing. Only
// the files' presence is tested, not what they hold.
std::string contentFolderProblem(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return "'" + folder + "' is not a folder";
    for (const char* file : kContentFiles)
        if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / file, error))
            return "the folder '" + folder + "' has no " + file +
                   " (a content folder holds build.json, project.json and input.json)";
    return {};
}

}  // namespace

// Each option is bound to its field by reference, so one that is not given leaves the default, or
// the empty optional, in place.
std::optional<int> parseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Redline: a 3D car racing game.\nWith no options it opens a window on the first scene of the build list."};
    cli.footer(kExitCodesHelp);
    cli.add_flag("--headless", options.headless, "run without a window or sound device, as fast as the machine allows");
    // Taken without a check, since the build list is not read here; openStartScene looks the text
    // up later, and a miss ends the run with kExitRefused as well.
    cli.add_option("--scene", options.scene, "start in this scene (name or build index)");
    cli.add_option("--seconds", options.seconds, "stop after this many seconds of game time (time spent paused counts)")
        ->check(numberOption(above(0)));
    cli.add_option("--frames", options.frames, "stop after this many frames")->check(numberOption(wholeFrom(1)));
    cli.add_option("--input", options.inputFile, "replay a scripted input timeline (JSON)")->check(CLI::ExistingFile);
    cli.add_flag("--autopilot", options.autopilot, "let the player's car drive itself along the track");
    cli.add_flag("--touch", options.touch, "show the on-screen touch controls from the start");
    cli.add_option("--data-dir", options.dataDir, "folder of the saved progress (default: $XDG_DATA_HOME/redline)");
    cli.add_option("--content", options.contentDir, "content folder (default: the one the game was built with)")
        ->check(CLI::Validator(contentFolderProblem, "FOLDER"));
    cli.add_option("--report", options.report, "print what happened when the run ends")->check(CLI::IsMember({"json"}));
    cli.add_option("--frame-time", options.frameTime,
                   "seconds of game time per frame (default 1/60 headless; windowed runs follow the clock)")
        ->check(numberOption(between(0.001, 0.25)));
    cli.add_option("--screenshot", options.screenshot, "save the last frame as a PNG file (a headless run draws it once, at the end)");
    cli.add_option("--width", options.width, "window width in pixels")->check(numberOption(wholeBetween(64, 16384)));
    cli.add_option("--height", options.height, "window height in pixels")->check(numberOption(wholeBetween(64, 16384)));
    cli.add_option("--quality", options.quality, "graphics quality level (name or index)");
    cli.add_flag("--gles", options.gles, "draw with OpenGL ES 3.0, as phones have it (chosen anyway when desktop OpenGL is missing)");
    cli.add_option("--seed", options.seed, "seed of the random numbers");
    cli.add_option("--start-jitter-seed", options.startJitterSeed,
                   "developer: start every car of the first scene 0.1 mm off its grid place, in a direction drawn from this seed "
                   "(scripts/race-ensemble runs a set of such races)");
    // CLI11 reports --help as an exception too, with exit code 0. For --width 63 the check fails,
    // cli.exit prints the message and returns a nonzero code, and the caller gets 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 ends with a code of its own per kind of parse error; a caller needs only "refused".
        return cli.exit(error) == 0 ? kExitRanToEnd : kExitRefused;
    }
    return std::nullopt;
}

}  // namespace redline::app
