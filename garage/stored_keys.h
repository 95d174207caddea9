#pragma once
// Every key the game keeps in the persistent store, in one table. All values are 32-bit integers
// except a car's ownership, which is a string. Car keys are the car's name followed directly by a
// word, so a car name must never equal another key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace redline::storedKeys {

inline constexpr std::string_view kCurrency = "currency";  // the player's money
inline constexpr std::string_view kPointer = "pointer";    // index of the selected car in the car list
inline constexpr std::string_view kLevelNum = "levelNum";  // highest unlocked level, as a build index

// The player's settings live under this prefix. Car names may not contain ':', so no car's keys
// can ever reach them.
inline constexpr char kSettingMark = ':';
inline constexpr std::string_view kSettingPrefix = "setting:";

// The garage's money on every visit.
inline constexpr std::int32_t kGarageStartMoney = 9000000;

// The upgrade types in the order a car modifier declares them.
enum class Upgrade : std::size_t { engine, spoiler, nitrus, color, wheel, handling };
inline constexpr std::size_t kUpgradeCount = static_cast<std::size_t>(Upgrade::handling) + 1;

// Each word is also the name of the matching fields of carModifier and CarUpgrades.
inline constexpr std::array<std::string_view, kUpgradeCount> kUpgradeWords = {
    "engineUpgrade", "spoilerUpgrade", "nitrusUpgrade", "colorUpgrade", "wheelUpgrade", "handlingUpgrade"};

constexpr bool everyUpgradeHasAWord() {
    for (std::string_view word : kUpgradeWords)
        if (word.empty()) return false;
    return true;
}
static_assert(everyUpgradeHasAWord(), "kUpgradeWords needs one word per Upgrade, in enum order");

constexpr std::string_view upgradeWord(Upgrade upgrade) { return kUpgradeWords[static_cast<std::size_t>(upgrade)]; }

// Why no car may take `carName` as its name, or empty when one may: its keys would be those of the
// game itself or, with no name at all, the bare upgrade words.
inline std::string carNameRefusal(std::string_view carName) {
    if (carName.empty()) return "a car needs a name: its ownership and upgrade levels are stored under it";
    // Best race times are kept under keys with '/' in them ("bestTime/<map>/<car>").
    if (carName.find('/') != std::string_view::npos)
        return "'" + std::string(carName) + "' holds a '/', which the keys of best race times keep for themselves";
    for (std::string_view key : {kCurrency, kPointer, kLevelNum})
        if (carName == key)
            return "'" + std::string(carName) + "' is a stored key of the game's own; a car of that name would write over it";
    if (carName.find(kSettingMark) != std::string_view::npos)
        return "'" + std::string(carName) + "' holds ':', which marks the player's settings among the stored keys";
    return {};
}

// The car is owned when this key holds the car's name.
inline std::string ownershipKey(std::string_view carName) { return std::string(carName); }

// The car's current level of one upgrade type.
inline std::string upgradeKey(std::string_view carName, Upgrade upgrade) {
    return std::string(carName).append(upgradeWord(upgrade));
}

}  // namespace redline::storedKeys
