#pragma once
// What game behaviours read: named axes in −1..1 and keys held, pressed or released this frame.
// The engine calls beginFrame once per frame before any behaviour runs; every reading then
// stays the same for the whole frame, physics steps included.
//
// Axis values follow the model described in axis_binding.h.
#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/axis_binding.h"
#include "platform/input/input_device.h"
#include "platform/input/input_frame.h"
#include "platform/input/key.h"
#include "platform/input/touch_controls.h"
#include "platform/math/vec.h"

namespace redline {

class Input {
public:
    float axis(std::string_view name) const;     // −1..1; 0 for an unknown axis
    float axisRaw(std::string_view name) const;  // unsmoothed: −1, 0 or 1 from keys, pad value from pads
    // Whether this frame's reading of the axis comes from its keys or pad buttons, rather than from
    // a pad stick or a value a device wrote directly.
    bool axisFromKeys(std::string_view name) const;
    bool keyHeld(Key key) const { return held_.test(index(key)); }
    bool keyPressed(Key key) const { return held_.test(index(key)) && !heldBefore_.test(index(key)); }
    bool keyReleased(Key key) const { return !held_.test(index(key)) && heldBefore_.test(index(key)); }
    // UI buttons clicked this frame, by object path (from a scripted timeline).
    const std::vector<std::string>& clicksThisFrame() const { return frame_.clicks(); }

    // The on-screen touch controls drive only once shown: from the first touch on, or from the
    // start when asked for (a phone, or --touch).
    bool touchControlsShown() const { return touchControlsShown_; }
    void showTouchControls() { touchControlsShown_ = true; }
    // Only a race has anything for them to drive; elsewhere a tap is the interface's alone.
    void setTouchDriving(bool on) { touchDriving_ = on; }
    bool touchDriving() const { return touchControlsShown_ && touchDriving_; }
    // The screen the touches fall on, in pixels; a headless run keeps the window size it would have.
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    Vec2 screenSize() const { return screenSize_; }
    // The key each touch control holds, in TouchControl order: the keys its actions are bound to,
    // so a rebound action still answers to its control.
    void setTouchKeys(const TouchKeys& keys) { touchKeys_ = keys; }
    const TouchKeys& touchKeys() const { return touchKeys_; }

    // Engine side. gameTime is the time of the frame that begins (s), deltaTime its length (s).
    void beginFrame(double gameTime, float deltaTime);
    void addDevice(std::unique_ptr<InputDevice> device);
    // Replacing the bindings starts every axis again from 0.
    void setAxisBindings(std::vector<AxisBinding> axes);
    void setButtonBindings(std::vector<ButtonBinding> buttons);
    void setBindings(InputBindings bindings);
    // The bindings in force, axes in name order.
    InputBindings bindings() const;
    // The names of the bound axes, in name order.
    std::vector<std::string> axisNames() const;

private:
    struct AxisState {
        AxisBinding binding;
        float value = 0;  // smoothed digital value carried between frames
        float reading = 0;
        float raw = 0;
        bool fromKeys = false;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    void updateAxis(AxisState& state, float deltaTime) const;

    std::vector<std::unique_ptr<InputDevice>> devices_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::vector<ButtonBinding> buttons_;
    InputFrame frame_;
    std::bitset<keyCount> held_;
    std::bitset<keyCount> heldBefore_;
    bool touchControlsShown_ = false;
    bool touchDriving_ = true;
    Vec2 screenSize_{1280, 720};
    TouchKeys touchKeys_ = defaultTouchKeys();
};

}  // namespace redline
