#include "app/options.h"

#include <CLI/CLI.hpp>

namespace redline::app {

std::optional<int> parseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Redline: a 3D car racing game.\nWith no options it opens a window on the first scene of the build list."};
    cli.add_flag("--headless", options.headless, "run without a window or sound device, as fast as the machine allows");
    cli.add_option("--scene", options.scene, "start in this scene (name or build index)");
    cli.add_option("--seconds", options.seconds, "stop after this many seconds of game time")->check(CLI::PositiveNumber);
    cli.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--input", options.inputFile, "replay a scripted input timeline (JSON)")->check(CLI::ExistingFile);
    cli.add_flag("--autopilot", options.autopilot, "let the player's car drive itself along the track");
    cli.add_option("--data-dir", options.dataDir, "folder of the saved progress (default: $XDG_DATA_HOME/redline)");
    cli.add_option("--content", options.contentDir, "content folder (default: the one the game was built with)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--report", options.report, "print what happened when the run ends")->check(CLI::IsMember({"json"}));
    cli.add_option("--frame-time", options.frameTime,
                   "seconds of game time per frame (default 1/60 headless; windowed runs follow the clock)")
        ->check(CLI::Range(0.001, 0.25));
    cli.add_option("--screenshot", options.screenshot, "save the last frame as a PNG file (a headless run draws it once, at the end)");
    cli.add_option("--width", options.width, "window width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "window height in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--quality", options.quality, "graphics quality level (name or index)");
    cli.add_option("--seed", options.seed, "seed of the random numbers");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    return std::nullopt;
}

}  // namespace redline::app
