#include "levels/game.h"

#include <cstddef>
#include <cstdint>

#include "garage/stored_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

// What the menu reads when no level has been left yet: only the first button is usable.
constexpr std::int32_t kFirstUnlocked = 2;
// Button j is usable once "levelNum" reaches j + this.
constexpr std::int64_t kButtonToLevel = 2;

}  // namespace

void Game::describe(Describe<Game>& d) {
    d.field("lvlButton", &Game::lvlButton)
        .operation("Play", &Game::open<3>)
        .operation("Play2", &Game::open<4>)
        .operation("Play3", &Game::open<5>);
}

void Game::onStart() {
    const std::int64_t unlocked = engine()->store().getInt(storedKeys::kLevelNum, kFirstUnlocked);
    for (std::size_t j = 0; j < lvlButton.size(); ++j)
        if (lvlButton[j] && static_cast<std::int64_t>(j) + kButtonToLevel > unlocked) lvlButton[j]->interactable = false;
}

template <int BuildIndex>
void Game::open() {
    engine()->scenes().load(BuildIndex);
}

}  // namespace redline
