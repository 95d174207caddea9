/*
 * Publishes the picker's fields and button operations by name and carries out what the buttons
 * ask. Each character button is its own instantiation of pick, which turns a compile-time index
 * into a template field and hands it to place. The kCharacters table supplies both the field names
 * and the button targets, so its order decides which template a button places.
 */
#include "levels/carw.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/render/graphics_quality.h"
#include "platform/scene/template.h"

namespace redline {
namespace {

constexpr int kExitScene = 0;

// The templates in field order; the picker's buttons use the first kPickable.
constexpr std::array kCharacters{
    &Carw::player1,  &Carw::player2,  &Carw::player3,  &Carw::player4,  &Carw::player5,  &Carw::player6,
    &Carw::player7,  &Carw::player8,  &Carw::player9,  &Carw::player10, &Carw::player11, &Carw::player12,
    &Carw::player13, &Carw::player14, &Carw::player15, &Carw::player16, &Carw::player17, &Carw::player18,
    &Carw::player19, &Carw::player20, &Carw::player21, &Carw::player22};
// player18 to player22 are published as fields but get no button operation.
constexpr std::size_t kPickable = 17;
static_assert(kPickable <= kCharacters.size());

}  // namespace

template <std::size_t Index>
void Carw::pick() {
    place(this->*kCharacters[Index]);
}

// Names count from 1 and indices from 0: "Player1" runs pick<0>, which places player1.
template <std::size_t... Index>
void Carw::describePicks(Describe<Carw>& d, std::index_sequence<Index...>) {
    (d.operation("Player" + std::to_string(Index + 1), &Carw::pick<Index>), ...);
}

void Carw::describe(Describe<Carw>& d) {
    for (std::size_t i = 0; i < kCharacters.size(); ++i) d.field("player" + std::to_string(i + 1), kCharacters[i]);
    d.field("er", &Carw::er).field("Canves", &Carw::Canves).field("Canves1", &Carw::Canves1);
    describePicks(d, std::make_index_sequence<kPickable>{});
    d.operation("ChangeQuality", &Carw::ChangeQuality).operation("Eixt", &Carw::Eixt);
}

void Carw::place(const Character& character) {
    // A button without a character leaves the picker up, so the player can choose another.
    if (!character) return;
    scene()->instantiate(*character, transform().position(), transform().rotation());
    // Each of these references may be unset; the swap then goes on with the others.
    if (er) er->setActive(false);
    if (Canves) Canves->setActive(false);
    if (Canves1) Canves1->setActive(true);
}

void Carw::ChangeQuality(std::int32_t qualityIndex) {
    // Without a GraphicsQuality system the call does nothing.
    if (auto* quality = engine()->system<GraphicsQuality>()) quality->setLevel(qualityIndex);
}

void Carw::Eixt() { engine()->scenes().load(kExitScene); }

}  // namespace redline
