#pragma once
// The player's settings as the store keeps them: graphics quality, volumes, fullscreen and the keys
// of the driving actions. Read once at start-up; a stored value the game cannot use is put back to
// its default, written back, and named in one warning, so a bad store never stops the start.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/axis_binding.h"
#include "platform/input/key.h"
#include "platform/input/touch_controls.h"

namespace redline {

class KeyValueStore;

// A driving action with a key of its own: one direction of one named axis.
struct DrivingAction {
    std::string_view name;  // also the last part of its stored key
    std::string_view label;  // what the settings canvas calls it
    std::string_view axis;
    bool positive;
    Key defaultKey;  // the key content/input.json gives it first; a new binding takes its place
    TouchControl touch;  // the on-screen control that drives it
};

inline constexpr std::array<DrivingAction, 6> kDrivingActions = {{
    {"throttle", "Throttle", "Vertical", true, Key::W, TouchControl::Throttle},
    {"brake", "Brake", "Vertical", false, Key::S, TouchControl::Brake},
    {"left", "Steer left", "Horizontal", false, Key::A, TouchControl::SteerLeft},
    {"right", "Steer right", "Horizontal", true, Key::D, TouchControl::SteerRight},
    {"handBrake", "Hand brake", "Jump", true, Key::Space, TouchControl::HandBrake},
    {"nitro", "Nitro", "Nitro", true, Key::LeftShift, TouchControl::Nitro},
}};
static_assert(kDrivingActions.size() == touchControlCount, "every touch control drives one action");

struct PlayerSettings {
    static constexpr int kMaxVolume = 100;  // volumes are kept in percent

    int qualityLevel = 0;
    int masterVolume = kMaxVolume;
    int engineVolume = kMaxVolume;
    bool fullscreen = false;
    std::array<Key, kDrivingActions.size()> keys{};  // in the order of kDrivingActions
};

namespace settingKeys {
std::string quality();
std::string masterVolume();
std::string engineVolume();
std::string fullscreen();
std::string binding(const DrivingAction& action);
}  // namespace settingKeys

// The stored settings, each bad one repaired in the store with one warning naming key and value.
PlayerSettings loadPlayerSettings(KeyValueStore& store);
// Each action's bound key takes the place of its default key in the axis it drives.
void applyKeyBindings(const PlayerSettings& settings, InputBindings& bindings);
// `to` takes the place of `from` among the action's keys (or joins them, first, when `from` is not there).
void rebind(InputBindings& bindings, const DrivingAction& action, Key from, Key to);
// The index of the driving action that `key` drives in `bindings`, its bound key or another of its axis.
std::optional<std::size_t> actionOfKey(const InputBindings& bindings, Key key);
// The key each touch control holds: that of the action it drives.
TouchKeys touchKeysOf(const PlayerSettings& settings);

}  // namespace redline
