#pragma once
// The command line of the redline executable.
#include <cstdint>
#include <optional>
#include <string>

namespace redline::app {

struct Options {
    bool headless = false;
    std::string scene;            // name or build index; empty: the first scene of the build list
    std::optional<double> seconds;  // stop after this much game time
    std::optional<std::int64_t> frames;
    std::string inputFile;        // scripted input timeline
    bool autopilot = false;       // the player's car drives itself along the track
    bool touch = false;           // on-screen touch controls from the start, not only after a touch
    std::string dataDir;          // where the store lives; empty: the XDG data directory
    std::string contentDir;       // empty: the content folder the game was built with
    std::string report;           // "json" or empty
    // s of game time per frame: 1/60 when headless; a windowed run follows the clock unless given.
    std::optional<float> frameTime;
    std::string screenshot;       // PNG file of the last rendered frame
    int width = 1280;             // window size in pixels
    int height = 720;
    std::string quality;          // graphics quality level by name or index; empty: the default
    bool gles = false;            // draw with OpenGL ES 3.0 even where desktop OpenGL is available
    std::uint64_t seed = 0x5eed;
    // Moves every car of the start scene 0.1 mm off its grid place, in a direction drawn from this
    // seed: one member of an ensemble of races that differ only in the last bits of their start.
    std::optional<std::uint64_t> startJitterSeed;
};

// Parses argv; returns the exit code to end with when the program should stop (after --help or a
// bad command line), else nothing.
std::optional<int> parseOptions(int argc, char** argv, Options& options);

}  // namespace redline::app
