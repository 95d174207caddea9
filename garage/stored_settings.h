#pragma once
// The player's settings as the store keeps them: graphics quality, volumes, fullscreen and the keys
// of the driving actions. Read once at start-up; a stored value the game cannot use is put back to
// its default, written back, and named in one warning, so a bad store never stops the start.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/input/axis_binding.h"
#include "platform/input/key.h"

namespace redline {

class KeyValueStore;

// A driving action with a key of its own: one direction of one named axis.
struct DrivingAction {
    std::string_view name;  // also the last part of its stored key
    std::string_view axis;
    bool positive;
    Key defaultKey;  // the key content/input.json gives it first; a new binding takes its place
};

inline constexpr std::array<DrivingAction, 5> kDrivingActions = {{
    {"throttle", "Vertical", true, Key::W},
    {"brake", "Vertical", false, Key::S},
    {"left", "Horizontal", false, Key::A},
    {"right", "Horizontal", true, Key::D},
    {"handBrake", "Jump", true, Key::Space},
}};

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

}  // namespace redline
