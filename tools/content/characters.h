#pragma once
// The walking characters: the picker's seventeen templates and the walker placed in the car levels.
#include <array>
#include <string>
#include <vector>

#include "tools/content/parts.h"

namespace redline::content {

struct CharacterRow {
    std::string file;                 // templates/characters/<file>.json
    std::string name;                 // the object's name once placed
    std::array<float, 3> shirt, trousers, skin;
    float height;                     // m, feet to the top of the head
};

// The seventeen pickable characters, in button order.
const std::vector<CharacterRow>& characterLineUp();
// A character as a template root object, tagged "Player": capsule, kinematic body, character
// motor, the door-opening `Player` and its eye camera.
Json characterObject(const CharacterRow& character);

}  // namespace redline::content
