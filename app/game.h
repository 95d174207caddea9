#pragma once
// Everything the game registers with an engine: component types, asset kinds and the systems of
// the frame loop. The executable, the scenario tests and the benchmarks all start from here.
namespace redline {

class Engine;

struct GameOptions {
    bool autopilot = false;  // drive the player's car along the track
    // False when no frame will ever be drawn (a headless run without a screenshot): particles and
    // trail points, which only the renderer reads, are then not kept; every flag reads the same.
    bool drawn = true;
};

void setUpGame(Engine& engine, const GameOptions& options = {});

}  // namespace redline
