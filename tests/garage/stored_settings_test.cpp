/*
 * Checks how player settings travel from the key-value store into the running game. Loading fills
 * a settings struct, using defaults for missing values and repairing bad ones in the store with a
 * warning. The chosen keys are then laid over the input bindings and the touch controls. The tests
 * build a store in memory, capture the log before they load, and compare the struct, the store and
 * the log. The last one keeps setting keys apart from the keys made of car names, since both live
 * in the same store.
 */
#include "garage/stored_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "garage/stored_keys.h"
#include "platform/core/log.h"
#include "platform/render/graphics_quality.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

// The name must be one of kDrivingActions, because the search result is dereferenced directly. The
// reference points into the table itself, not to a copy, and indexOf depends on that.
const DrivingAction& action(std::string_view name) {
    return *std::find_if(kDrivingActions.begin(), kDrivingActions.end(), [&](const DrivingAction& a) { return a.name == name; });
}
// The distance from the start of the table is the action's index, which is also its place in
// PlayerSettings::keys.
std::size_t indexOf(std::string_view name) { return static_cast<std::size_t>(&action(name) - kDrivingActions.data()); }

// Missing values are normal on a first run: they give defaults without a warning, and the defaults
// are not written. That sets them apart from bad values, which are both reported and replaced in
// the store.
TEST(StoredSettings, AnEmptyStoreGivesTheDefaultsAndWritesNothing) {
    auto store = KeyValueStore::inMemory();
    // Created before the load so that it catches whatever the load logs.
    LogCapture log;
    const PlayerSettings settings = loadPlayerSettings(*store);
    EXPECT_EQ(settings.qualityLevel, GraphicsQuality::kDefaultLevel);
    EXPECT_EQ(settings.masterVolume, PlayerSettings::kMaxVolume);
    EXPECT_EQ(settings.engineVolume, PlayerSettings::kMaxVolume);
    EXPECT_FALSE(settings.fullscreen);
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) EXPECT_EQ(settings.keys[i], kDrivingActions[i].defaultKey);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST(StoredSettings, GoodStoredValuesAreKept) {
    auto store = KeyValueStore::inMemory();
    store->setString(settingKeys::quality(), "low");
    // 0 is a valid volume and must not be mistaken for a missing value, which would give the
    // maximum.
    store->setInt(settingKeys::masterVolume(), 0);
    store->setInt(settingKeys::engineVolume(), 35);
    store->setInt(settingKeys::fullscreen(), 1);
    store->setString(settingKeys::binding(action("throttle")), "I");
    // Swapping two actions' keys is no clash.
    store->setString(settingKeys::binding(action("left")), "D");
    // After the swap each of the two keys still belongs to one action. Left holds D, the default
    // of right, but right has moved to A, so neither is reset.
    store->setString(settingKeys::binding(action("right")), "A");
    LogCapture log;
    const PlayerSettings settings = loadPlayerSettings(*store);
    EXPECT_EQ(settings.qualityLevel, 0);
    EXPECT_EQ(settings.masterVolume, 0);
    EXPECT_EQ(settings.engineVolume, 35);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_EQ(settings.keys[indexOf("throttle")], Key::I);
    EXPECT_EQ(settings.keys[indexOf("left")], Key::D);
    EXPECT_EQ(settings.keys[indexOf("right")], Key::A);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

// Each bad value: one warning naming the key and the value, the default in force and written back.
TEST(StoredSettings, BadStoredValuesAreRepairedWithOneWarningEach) {
    // `asText` chooses whether `text` or `integer` is stored, and the other is ignored;
    // `repairedIsText` does the same for the value expected back. `shownValue` is the bad value as
    // the warning prints it, with quotes around text and none around numbers.
    struct Case {
        std::string key;
        bool asText;
        std::string text;
        int integer;
        std::string shownValue;
        bool repairedIsText;
        std::string repairedText;
        int repairedInteger;
    };
    // Some values are out of range, such as 700 for a volume that ends at 100, and some have the
    // wrong type. Quality is stored as text, so even the small number 1 is bad there, and a volume
    // stored as text is bad whatever it says.
    const std::vector<Case> cases = {
        {settingKeys::masterVolume(), false, "", 7 * PlayerSettings::kMaxVolume, "700", false, "", 100},
        {settingKeys::engineVolume(), false, "", -1, "-1", false, "", 100},
        {settingKeys::engineVolume(), true, "loud", 0, "'loud'", false, "", 100},
        {settingKeys::fullscreen(), false, "", 2, "2", false, "", 0},
        {settingKeys::quality(), true, "Ultra", 0, "'Ultra'", true, "High", 0},
        {settingKeys::quality(), false, "", 1, "1", true, "High", 0},
        {settingKeys::binding(action("brake")), true, "Kettle", 0, "'Kettle'", true, "S", 0},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.key + " = " + bad.shownValue);
        auto store = KeyValueStore::inMemory();
        if (bad.asText) store->setString(bad.key, bad.text);
        else store->setInt(bad.key, bad.integer);
        LogCapture log;
        const PlayerSettings settings = loadPlayerSettings(*store);
        // An ASSERT, because the next line reads the first log line and needs it to exist.
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.contains("'" + bad.key + "'")) << log.joined();
        EXPECT_TRUE(log.contains(bad.shownValue)) << log.joined();
        // The repaired value must have the setting's proper type, whatever type the bad one had.
        // The default of -99 matches no expected number, so a key that was removed instead of
        // repaired would fail.
        if (bad.repairedIsText) EXPECT_EQ(store->getString(bad.key), bad.repairedText);
        else EXPECT_EQ(store->getInt(bad.key, -99), bad.repairedInteger);
        // In the "Kettle" case this is the repaired binding; in the other cases it shows that
        // repairing one setting leaves the key bindings alone.
        EXPECT_EQ(settings.keys[indexOf("brake")], Key::S);
        // Repaired once, read clean the next time.
        LogCapture next;
        loadPlayerSettings(*store);
        EXPECT_TRUE(next.lines().empty()) << next.joined();
    }
}

// The action that has left its default gives way to the one still on its own key. Throttle asks
// for S, which brake holds by default, so throttle returns to W although it comes first in the
// table, and there is a single warning.
TEST(StoredSettings, AKeyTwoActionsShareGoesBackToItsDefault) {
    auto store = KeyValueStore::inMemory();
    store->setString(settingKeys::binding(action("throttle")), "S");  // brake's own key
    LogCapture log;
    const PlayerSettings settings = loadPlayerSettings(*store);
    EXPECT_EQ(settings.keys[indexOf("throttle")], Key::W);
    EXPECT_EQ(settings.keys[indexOf("brake")], Key::S);
    EXPECT_EQ(store->getString(settingKeys::binding(action("throttle"))), "W");
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("throttle")) << log.joined();

    // Both moved off their defaults onto one key: the later one goes back, and the earlier keeps it.
    store->setString(settingKeys::binding(action("throttle")), "K");
    store->setString(settingKeys::binding(action("brake")), "K");
    // Throttle keeps K and brake goes back to S, which is free because throttle has moved away.
    // This load also writes the repair that the next line reads.
    EXPECT_EQ(loadPlayerSettings(*store).keys[indexOf("throttle")], Key::K);
    EXPECT_EQ(store->getString(settingKeys::binding(action("brake"))), "S");
}

TEST(StoredSettings, BoundKeysTakeTheDefaultKeysPlaceAndKeepTheOthers) {
    PlayerSettings settings;
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) settings.keys[i] = kDrivingActions[i].defaultKey;
    settings.keys[indexOf("throttle")] = Key::I;
    // Holds just one axis, although the settings carry a key for each driving action. Throttle is
    // its positive side and brake its negative side.
    InputBindings bindings;
    AxisBinding vertical;
    vertical.name = "Vertical";
    vertical.positiveKeys = {Key::W, Key::Up};
    vertical.negativeKeys = {Key::S, Key::Down};
    bindings.axes.push_back(vertical);
    applyKeyBindings(settings, bindings);
    EXPECT_EQ(bindings.axes[0].positiveKeys, (std::vector<Key>{Key::I, Key::Up}));
    EXPECT_EQ(bindings.axes[0].negativeKeys, (std::vector<Key>{Key::S, Key::Down}));
}

// The shipped bindings: which action a key drives, arrows and pad-free nitro included, and how a
// rebinding moves one key without touching the action's others.
TEST(StoredSettings, EachKeyBelongsToOneActionAndARebindingMovesOnlyThatKey) {
    // Reads the real input file from the content folder, so a change to the shipped keys can
    // require a change to the table below.
    InputBindings bindings = loadInputBindings(std::filesystem::path(REDLINE_CONTENT_DIR) / "input.json");
    // An empty action means that the key drives nothing. N has to start out free, because nitro is
    // moved to it further down.
    const struct {
        Key key;
        std::optional<std::size_t> action;
    } owners[] = {{Key::W, indexOf("throttle")}, {Key::Up, indexOf("throttle")}, {Key::Down, indexOf("brake")},
                  {Key::Left, indexOf("left")},  {Key::Space, indexOf("handBrake")}, {Key::LeftShift, indexOf("nitro")},
                  {Key::N, std::nullopt},        {Key::Escape, std::nullopt}};
    for (const auto& owner : owners) EXPECT_EQ(actionOfKey(bindings, owner.key), owner.action) << keyName(owner.key);

    // The old key is named as well as the new one because an action may have several. LeftShift
    // ends up with no action instead of staying as a second nitro key.
    rebind(bindings, action("nitro"), Key::LeftShift, Key::N);
    EXPECT_EQ(actionOfKey(bindings, Key::N), indexOf("nitro"));
    EXPECT_EQ(actionOfKey(bindings, Key::LeftShift), std::nullopt);
    rebind(bindings, action("throttle"), Key::W, Key::I);
    EXPECT_EQ(actionOfKey(bindings, Key::Up), indexOf("throttle")) << "the arrow stays";
    EXPECT_EQ(actionOfKey(bindings, Key::W), std::nullopt);

    PlayerSettings settings;
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) settings.keys[i] = kDrivingActions[i].defaultKey;
    settings.keys[indexOf("nitro")] = Key::N;
    settings.keys[indexOf("handBrake")] = Key::H;
    // The touch controls take their keys from the settings and not from the bindings rebound
    // above: nitro and hand brake follow the changed entries, while throttle gives its default W
    // even though the bindings now use I.
    const TouchKeys touch = touchKeysOf(settings);
    EXPECT_EQ(touch[static_cast<std::size_t>(TouchControl::Nitro)], Key::N);
    EXPECT_EQ(touch[static_cast<std::size_t>(TouchControl::HandBrake)], Key::H);
    EXPECT_EQ(touch[static_cast<std::size_t>(TouchControl::Throttle)], Key::W);
}

// A car's keys are its name, alone or followed by an upgrade word: a car name holding ':' is
// refused, so none can reach a setting's key.
TEST(StoredSettings, SettingKeysClashWithNoCarName) {
    // Gathers the four fixed settings and then one key for each driving action. A new kind of
    // setting has to be added here by hand to be covered.
    std::vector<std::string> keys = {settingKeys::quality(), settingKeys::masterVolume(), settingKeys::engineVolume(),
                                     settingKeys::fullscreen()};
    for (const DrivingAction& each : kDrivingActions) keys.push_back(settingKeys::binding(each));
    for (const std::string& key : keys) {
        EXPECT_NE(key.find(storedKeys::kSettingMark), std::string::npos) << key;
        // The refusal is a text giving the reason, and an empty text means that the name is
        // accepted. Each setting key is tried as if it were a car's name and must be turned down.
        EXPECT_NE(storedKeys::carNameRefusal(key), "") << key;
    }
    EXPECT_NE(storedKeys::carNameRefusal("Hyper:"), "");
    EXPECT_EQ(storedKeys::carNameRefusal("Hyper"), "");
}

}  // namespace
}  // namespace redline
