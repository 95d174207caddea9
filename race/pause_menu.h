#pragma once
// Pauses the race on Escape (the pad's Start stands for it) and shows the pause menu; Escape again,
// or its Resume button, goes on. Restart and Garage end the pause before they load; Settings hides
// the menu under the settings canvas until that goes back.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class pauseMenu : public Behaviour {
public:
    Ref<SceneObject> menu;  // shown while paused
    std::int32_t raceScene = -1;  // build index that Restart loads

    void onFrame() override;

    void resume();
    void restart();
    void garage();

    static void describe(Describe<pauseMenu>& d);

private:
    void setPaused(bool paused);

    // A pad's Start both presses the focused button and stands for Escape: the key is left alone in
    // the frame a button already answered.
    std::uint64_t answeredFrame_ = 0;
    bool covered_ = false;  // the menu was hidden under the settings canvas last frame
};

}  // namespace redline
