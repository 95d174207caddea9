/*
 * Loads the player's settings from the store, then carries the chosen keys into the input axes and
 * the touch controls. Loading works on one snapshot: each value is checked against a range or a
 * name parser, and a default is written over one that fails. Keys shared by two actions are
 * settled last, because that needs all of them read. applyKeyBindings searches for the default
 * keys, so it fits bindings that still hold them; to move an already changed key, rebind needs the
 * current key as `from`.
 */
#include "garage/stored_settings.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "garage/stored_keys.h"
#include "platform/core/log.h"
#include "platform/render/graphics_quality.h"
#include "platform/store/key_value_store.h"

namespace redline {

namespace settingKeys {
namespace {
std::string setting(std::string_view name) { return std::string(storedKeys::kSettingPrefix).append(name); }
}  // namespace
std::string quality() { return setting("quality"); }
std::string masterVolume() { return setting("masterVolume"); }
std::string engineVolume() { return setting("engineVolume"); }
std::string fullscreen() { return setting("fullscreen"); }
std::string binding(const DrivingAction& action) { return setting("key.").append(action.name); }
}  // namespace settingKeys

namespace {

// Text is quoted and integers are bare, so a warning tells the text '80' from the number 80.
std::string shown(const StoreEntry& entry) {
    return entry.isInteger ? std::to_string(entry.integer) : "'" + entry.text + "'";
}

// Reads the settings from one snapshot of the store and writes each repair back at once.
class SettingsReader {
public:
    explicit SettingsReader(KeyValueStore& store) : store_(store), entries_(store.entries()) {}

    // Both bounds are allowed values. For a volume (0 to 100, fallback 100), a stored 150 or the
    // text '80' is warned about and overwritten with 100, while a missing entry gives 100 with no
    // warning and no write.
    int integer(const std::string& key, int lowest, int highest, int fallback) {
        const StoreEntry* entry = find(key);
        if (!entry) return fallback;
        if (entry->isInteger && entry->integer >= lowest && entry->integer <= highest) return entry->integer;
        repaired(*entry, std::to_string(fallback), "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
        store_.setInt(key, fallback);
        return fallback;
    }

    // A stored name that `parse` understands, else `fallback`'s name written back.
    template <typename Parse>
    auto named(const std::string& key, std::string_view fallbackName, std::string_view expected, Parse parse) {
        const StoreEntry* entry = find(key);
        if (entry && !entry->isInteger)
            if (auto value = parse(entry->text)) return *value;
        // Reached with an entry only when it is an integer or its text did not parse; a setting
        // that was never stored stays absent from the store.
        if (entry) repair(key, expected, fallbackName);
        // Dereferenced without a check, so `parse` must understand every fallback name passed in.
        return *parse(fallbackName);
    }

    // The snapshot keeps the old value after the write, so the warning quotes what was read at
    // load. A later find for this key would still return the old entry, which is why callers must
    // hold on to the corrected value themselves.
    void repair(const std::string& key, std::string_view expected, std::string_view fallbackName) {
        if (const StoreEntry* entry = find(key)) repaired(*entry, "'" + std::string(fallbackName) + "'", expected);
        store_.setString(key, fallbackName);
    }

private:
    // The pointer leads into entries_, which is not changed after construction, so it stays valid
    // as long as the reader does.
    const StoreEntry* find(const std::string& key) const {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const StoreEntry& entry) { return entry.key == key; });
        return it == entries_.end() ? nullptr : &*it;
    }

    static void repaired(const StoreEntry& entry, const std::string& fallback, std::string_view expected) {
        Log::warning("settings: stored '" + entry.key + "' held " + shown(entry) + ", not " + std::string(expected) +
                     "; reset to " + fallback);
    }

    KeyValueStore& store_;
    std::vector<StoreEntry> entries_;
};

std::string qualityNames() {
    std::string names;
    for (const QualityLevel& level : GraphicsQuality::levels()) names += (names.empty() ? "" : ", ") + std::string(level.name);
    return names;
}

using ActionKeys = std::array<Key, kDrivingActions.size()>;

// Gives the two positions with the smaller one first. If actions 0, 2 and 3 share a key, the
// result is 0 and 2; the clash with 3 shows up on a later call.
std::optional<std::pair<std::size_t, std::size_t>> firstSharedKey(const ActionKeys& keys) {
    for (std::size_t later = 1; later < keys.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            if (keys[earlier] == keys[later]) return std::pair{earlier, later};
    return std::nullopt;
}

}  // namespace

PlayerSettings loadPlayerSettings(KeyValueStore& store) {
    SettingsReader reader(store);
    PlayerSettings settings;
    const std::string_view defaultQuality = GraphicsQuality::levels()[GraphicsQuality::kDefaultLevel].name;
    settings.qualityLevel = reader.named(settingKeys::quality(), defaultQuality, "a quality level (" + qualityNames() + ")",
                                         [](std::string_view name) { return GraphicsQuality::findLevel(name); });
    settings.masterVolume = reader.integer(settingKeys::masterVolume(), 0, PlayerSettings::kMaxVolume, PlayerSettings::kMaxVolume);
    settings.engineVolume = reader.integer(settingKeys::engineVolume(), 0, PlayerSettings::kMaxVolume, PlayerSettings::kMaxVolume);
    // Stored as 0 or 1; any other number, such as 2, is repaired to 0, which means windowed.
    settings.fullscreen = reader.integer(settingKeys::fullscreen(), 0, 1, 0) == 1;
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i)
        settings.keys[i] = reader.named(settingKeys::binding(kDrivingActions[i]), keyName(kDrivingActions[i].defaultKey),
                                        "a key name", keyFromName);
    // Two actions on one key would drive both at once: the later one, or the one off its default,
    // goes back to its default key until no two share one (the defaults never do).
    while (const auto clash = firstSharedKey(settings.keys)) {
        const auto [earlier, later] = *clash;
        // With throttle moved to S and brake on its default S, brake stays and throttle returns to
        // W. With both moved to X, brake is the later one and returns to S, while throttle keeps
        // X. The action chosen is always off its default, so each pass puts one more on it and the
        // loop ends.
        const std::size_t reset = settings.keys[later] != kDrivingActions[later].defaultKey ? later : earlier;
        reader.repair(settingKeys::binding(kDrivingActions[reset]), "a key no other driving action has",
                      keyName(kDrivingActions[reset].defaultKey));
        // firstSharedKey looks at this array, not at the store; without this line it would find
        // the same clash forever.
        settings.keys[reset] = kDrivingActions[reset].defaultKey;
    }
    return settings;
}

void rebind(InputBindings& bindings, const DrivingAction& action, Key from, Key to) {
    for (AxisBinding& axis : bindings.axes) {
        // The loop goes on after a match, so every axis entry with this name is rebound, not just
        // the first.
        if (axis.name != action.axis) continue;
        std::vector<Key>& keys = action.positive ? axis.positiveKeys : axis.negativeKeys;
        const auto old = std::find(keys.begin(), keys.end(), from);
        // Replaces one key in its position and leaves the other keys of this direction working.
        if (old != keys.end()) *old = to;
        else keys.insert(keys.begin(), to);
    }
}

void applyKeyBindings(const PlayerSettings& settings, InputBindings& bindings) {
    // Each action edits its own list, a distinct pair of axis and direction, so the order does not
    // matter: swapping W and S between throttle and brake cannot undo itself halfway.
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) rebind(bindings, kDrivingActions[i], kDrivingActions[i].defaultKey, settings.keys[i]);
}

std::optional<std::size_t> actionOfKey(const InputBindings& bindings, Key key) {
    // Actions are tried in table order, so a key found under two of them is reported for the
    // first.
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) {
        const DrivingAction& action = kDrivingActions[i];
        for (const AxisBinding& axis : bindings.axes) {
            if (axis.name != action.axis) continue;
            const std::vector<Key>& keys = action.positive ? axis.positiveKeys : axis.negativeKeys;
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) return i;
        }
    }
    return std::nullopt;
}

TouchKeys touchKeysOf(const PlayerSettings& settings) {
    TouchKeys keys = defaultTouchKeys();
    // The control's enum value is the index, so kDrivingActions need not list the controls in enum
    // order.
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) keys[static_cast<std::size_t>(kDrivingActions[i].touch)] = settings.keys[i];
    return keys;
}

}  // namespace redline
