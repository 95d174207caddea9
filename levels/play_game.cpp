/*
 * Publishes three operations that load scenes 7, 8 and 9, each through its own instantiation of
 * open.
 */
#include "levels/play_game.h"

#include "platform/engine/engine.h"

namespace redline {

void PlayGame::describe(Describe<PlayGame>& d) {
    d.operation("Level1", &PlayGame::open<7>).operation("Level2", &PlayGame::open<8>).operation("Level3", &PlayGame::open<9>);
}

template <int BuildIndex>
void PlayGame::open() {
    engine()->scenes().load(BuildIndex);
}

}  // namespace redline
