/*
 * Edits an in-memory copy of the player's settings, which open() loads from the store. A button
 * handler changes that copy, writes the new value to the store, hands it to the running system
 * where one takes it, and calls show() to redraw the labels. Key binding spans several frames:
 * bindKey() marks the action as waiting, onFrame() passes the next pressed key to capture(), and
 * endCapture() clears the mark. Until open() has run, the copy holds defaults rather than the
 * stored values.
 */
#include "garage/settings_menu.h"

#include <algorithm>
#include <string>

#include "platform/audio/sound_device.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/graphics_quality.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

constexpr int kVolumeStep = 10;  // percent per press

// Keys that answer before any driving action would: the menus' focus keys and the window's
// fullscreen switch.
struct KeptKey {
    Key key;
    const char* keptFor;
};
// capture() tests these before the driving bindings, so they are refused even when no action uses
// them.
constexpr KeptKey kKeptKeys[] = {{Key::Return, "the menus"}, {Key::Tab, "the menus"}, {Key::F11, "fullscreen"}};

std::string percent(int volume) { return std::to_string(volume) + " %"; }

std::string actionLabel(std::size_t action) { return std::string(kDrivingActions[action].label); }

// A label the canvas does not have is skipped, so the handlers need no checks of their own.
void setText(const Ref<TextLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void settingsMenu::describe(Describe<settingsMenu>& d) {
    d.field("returnTo", &settingsMenu::returnTo)
        .field("quality", &settingsMenu::quality)
        .field("masterVolume", &settingsMenu::masterVolume)
        .field("engineVolume", &settingsMenu::engineVolume)
        .field("fullscreen", &settingsMenu::fullscreen)
        .field("keys", &settingsMenu::keys)
        .field("message", &settingsMenu::message)
        .operation("open", &settingsMenu::open)
        .operation("back", &settingsMenu::back)
        .operation("nextQuality", &settingsMenu::nextQuality)
        .operation("masterVolumeDown", &settingsMenu::masterVolumeDown)
        .operation("masterVolumeUp", &settingsMenu::masterVolumeUp)
        .operation("engineVolumeDown", &settingsMenu::engineVolumeDown)
        .operation("engineVolumeUp", &settingsMenu::engineVolumeUp)
        .operation("toggleFullscreen", &settingsMenu::toggleFullscreen)
        .operation("bindKey", &settingsMenu::bindKey);
}

void settingsMenu::open() {
    // Loaded on each opening, so that the handlers start from what is stored now and not from the
    // last visit.
    settings_ = loadPlayerSettings(engine()->store());
    capturing_.reset();
    setText(message, "Choose a driving action, then press its new key");
    answeredFrame_ = time().frameCount();
    object().setActive(true);
    if (returnTo) returnTo->setActive(false);
    show();
}

void settingsMenu::back() {
    capturing_.reset();
    object().setActive(false);
    if (returnTo) returnTo->setActive(true);
}

void settingsMenu::nextQuality() {
    // Wraps round: with three levels, 0 goes to 1, 1 to 2 and 2 back to 0.
    settings_.qualityLevel = (settings_.qualityLevel + 1) % static_cast<int>(GraphicsQuality::levels().size());
    // The store keeps the level's name while the running system takes its index.
    engine()->store().setString(settingKeys::quality(), GraphicsQuality::levels()[static_cast<std::size_t>(settings_.qualityLevel)].name);
    if (auto* graphics = engine()->system<GraphicsQuality>()) graphics->setLevel(settings_.qualityLevel);
    show();
}

// The member pointer selects both the field to change and the key it is stored under, so one body
// serves both volumes.
void settingsMenu::changeVolume(int PlayerSettings::*volume, int step) {
    int& value = settings_.*volume;
    // Stops at the ends of the range: a press down from 5 gives 0, not -5.
    value = std::clamp(value + step, 0, PlayerSettings::kMaxVolume);
    const bool master = volume == &PlayerSettings::masterVolume;
    engine()->store().setInt(master ? settingKeys::masterVolume() : settingKeys::engineVolume(), value);
    // The engine sound reads its level from the store as it plays.
    if (auto* sound = engine()->system<SoundDevice>(); sound && master)
        sound->setMasterVolume(static_cast<float>(value) / PlayerSettings::kMaxVolume);
    show();
}

void settingsMenu::masterVolumeDown() { changeVolume(&PlayerSettings::masterVolume, -kVolumeStep); }
void settingsMenu::masterVolumeUp() { changeVolume(&PlayerSettings::masterVolume, kVolumeStep); }
void settingsMenu::engineVolumeDown() { changeVolume(&PlayerSettings::engineVolume, -kVolumeStep); }
void settingsMenu::engineVolumeUp() { changeVolume(&PlayerSettings::engineVolume, kVolumeStep); }

void settingsMenu::toggleFullscreen() {
    settings_.fullscreen = !settings_.fullscreen;
    engine()->store().setInt(settingKeys::fullscreen(), settings_.fullscreen ? 1 : 0);
    setText(message, "The window changes at the next start");
    show();
}

void settingsMenu::bindKey(std::int32_t action) {
    // The index comes from outside the class, and it is used unchecked on kDrivingActions and the
    // key array once the capture has begun.
    if (action < 0 || static_cast<std::size_t>(action) >= kDrivingActions.size()) return;
    capturing_ = static_cast<std::size_t>(action);
    answeredFrame_ = time().frameCount();
    show();
    setText(message, "Press a key for " + actionLabel(*capturing_) + " (Escape cancels)");
}

void settingsMenu::onFrame() {
    const Input& input = engine()->input();
    // Must come before the Escape tests, or the press that opened the canvas could close it again
    // in the same frame.
    if (answeredFrame_ == time().frameCount()) return;
    if (!capturing_) {
        if (input.keyPressed(Key::Escape)) back();
        return;
    }
    // Tested ahead of the scan below, so Escape cancels and never reaches capture() as a key to
    // bind.
    if (input.keyPressed(Key::Escape)) {
        endCapture(actionLabel(*capturing_) + " stays on " + std::string(keyName(settings_.keys[*capturing_])));
        return;
    }
    // One key is taken per frame; if two go down together, the one with the lower Key value wins.
    for (std::size_t i = 0; i < keyCount; ++i) {
        if (!input.keyPressed(static_cast<Key>(i))) continue;
        capture(static_cast<Key>(i));
        return;
    }
}

// Needs a capture in progress, as it reads capturing_ unchecked. A refusal returns without
// clearing it, so onFrame() tries the next key pressed.
void settingsMenu::capture(Key key) {
    const std::size_t action = *capturing_;
    const std::string name(keyName(key));
    for (const KeptKey& kept : kKeptKeys) {
        if (kept.key != key) continue;
        setText(message, name + " is kept for " + kept.keptFor + ": press another key (Escape cancels)");
        return;
    }
    Input& input = engine()->input();
    InputBindings bindings = input.bindings();
    // The action's own present key passes this test, so pressing it again simply confirms it.
    if (const auto holder = actionOfKey(bindings, key); holder && *holder != action) {
        setText(message, name + " is already bound to " + actionLabel(*holder) + ": press another key (Escape cancels)");
        return;
    }
    // The old key is passed here, so settings_ may change only afterwards; the touch keys are
    // worked out from settings_ and therefore follow that change.
    rebind(bindings, kDrivingActions[action], settings_.keys[action], key);
    input.setBindings(std::move(bindings));
    settings_.keys[action] = key;
    input.setTouchKeys(touchKeysOf(settings_));
    engine()->store().setString(settingKeys::binding(kDrivingActions[action]), name);
    endCapture(actionLabel(action) + " is now on " + name);
}

void settingsMenu::endCapture(std::string text) {
    // Cleared before show(), which would otherwise still draw "..." in place of the action's key.
    capturing_.reset();
    show();
    setText(message, std::move(text));
}

void settingsMenu::show() {
    setText(quality, std::string(GraphicsQuality::levels()[static_cast<std::size_t>(settings_.qualityLevel)].name));
    setText(masterVolume, percent(settings_.masterVolume));
    setText(engineVolume, percent(settings_.engineVolume));
    setText(fullscreen, settings_.fullscreen ? "On" : "Off");
    // Bounded by both lists, as the canvas may have fewer key labels than there are actions, or
    // more. With no capture running, capturing_ equals no index and every row shows its key.
    for (std::size_t i = 0; i < keys.size() && i < kDrivingActions.size(); ++i)
        setText(keys[i], capturing_ == i ? "..." : std::string(keyName(settings_.keys[i])));
}

}  // namespace redline
