#pragma once
// The settings canvas, opened from the garage's main canvas and from the pause menu: graphics
// quality, master and engine volume, fullscreen and the keys of the driving actions. Every change
// is written to the store at once; quality, volumes and keys also take effect at once, fullscreen
// at the next start.
//
// Binding a key: the action's button starts a capture and the next key pressed becomes its key. A
// key that drives another action is refused with a message naming that action, and the capture
// waits for another; Escape cancels it. Return and Tab stay the menus' own, F11 the window's.
#include <cstdint>
#include <optional>
#include <vector>

#include "garage/stored_settings.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"

namespace redline {

class settingsMenu : public Behaviour {
public:
    Ref<SceneObject> returnTo;  // hidden while the canvas is open, and shown again by Back
    Ref<TextLabel> quality;
    Ref<TextLabel> masterVolume;
    Ref<TextLabel> engineVolume;
    Ref<TextLabel> fullscreen;
    std::vector<Ref<TextLabel>> keys;  // each driving action's key, in the order of kDrivingActions
    Ref<TextLabel> message;            // what a capture waits for, or why a key was refused

    void onFrame() override;

    void open();
    void back();
    void nextQuality();
    void masterVolumeDown();
    void masterVolumeUp();
    void engineVolumeDown();
    void engineVolumeUp();
    void toggleFullscreen();
    void bindKey(std::int32_t action);  // index into kDrivingActions

    static void describe(Describe<settingsMenu>& d);

private:
    void changeVolume(int PlayerSettings::*volume, int step);
    void capture(Key key);
    void endCapture(std::string text);
    void show();

    PlayerSettings settings_;
    std::optional<std::size_t> capturing_;
    // A key pressed in the frame a button answered is that button's (the pad's Start is both Return
    // and Escape): neither a capture nor Back takes it.
    std::uint64_t answeredFrame_ = 0;
};

}  // namespace redline
