#include "race/pause_menu.h"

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
