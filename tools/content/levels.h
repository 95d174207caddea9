#pragma once
// The level mode's scenes: eight small walled levels and the level menu.
#include <array>
#include <string>
#include <vector>

#include "tools/content/parts.h"

namespace redline::content {

struct LevelRow {
    std::string scene;                 // its name in the build list
    std::string title;                 // shown on its canvas and its menu button
    bool picker;                       // true: the character picker places the walker; false: a pre-placed walker and a car
    std::array<float, 3> ground, walls;
    int agents;                        // wandering agents, 2 or 3
};

// In build order: the first is the level at build index 2.
const std::vector<LevelRow>& levels();

Json levelScene(const LevelRow& level);
Json levelMenuScene();

// What is wrong with the level mode's build list, a line each; empty when nothing is. Every exit
// needs a scene after its own, and the menu's button j stands for index j + 2, which must be the
// j-th level.
std::vector<std::string> levelListFaults();

}  // namespace redline::content
