#include "race/pause_menu.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace redline {

void pauseMenu::describe(Describe<pauseMenu>& d) {
    d.field("menu", &pauseMenu::menu)
        .field("raceScene", &pauseMenu::raceScene)
        .operation("resume", &pauseMenu::resume)
        .operation("restart", &pauseMenu::restart)
        .operation("garage", &pauseMenu::garage);
}

void pauseMenu::onFrame() {
    // Paused with the menu hidden, the settings canvas is over it and answers Escape itself, also in
    // the frame it closes, whichever of the two runs first.
    const bool covered = engine()->paused() && menu && !menu->activeSelf();
    if (std::exchange(covered_, covered) || covered) return;
    if (answeredFrame_ == time().frameCount() || !engine()->input().keyPressed(Key::Escape)) return;
    setPaused(!engine()->paused());
}

void pauseMenu::resume() { setPaused(false); }

void pauseMenu::restart() {
    setPaused(false);
    if (raceScene >= 0) engine()->scenes().load(raceScene);
}

void pauseMenu::garage() {
    setPaused(false);
    engine()->scenes().load("awakeScene");
}

void pauseMenu::setPaused(bool paused) {
    answeredFrame_ = time().frameCount();
    engine()->setPaused(paused);
    if (menu) menu->setActive(paused);
}

}  // namespace redline
