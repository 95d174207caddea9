#pragma once
// The character picker: each of its Player1..Player17 buttons places a copy of one character
// template where this object stands and swaps the picker's canvas for the level's. It also switches
// the graphics quality and leaves for the first scene.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Template;

class Carw : public Behaviour {
public:
    using Character = std::shared_ptr<const Template>;

    Character player1, player2, player3, player4, player5, player6, player7, player8, player9, player10, player11,
        player12, player13, player14, player15, player16, player17, player18, player19, player20, player21, player22;
    Ref<SceneObject> er;       // switched off once a character is placed
    Ref<SceneObject> Canves;   // the picker's canvas, switched off once a character is placed
    Ref<SceneObject> Canves1;  // the level's canvas, switched on once a character is placed

    // Index into the engine's list of quality levels; out of range is clamped by the engine.
    void ChangeQuality(std::int32_t qualityIndex);
    void Eixt();

    static void describe(Describe<Carw>& d);

private:
    template <std::size_t Index>
    void pick();
    void place(const Character& character);

    template <std::size_t... Index>
    static void describePicks(Describe<Carw>& d, std::index_sequence<Index...>);
};

}  // namespace redline
