#pragma once
// The race clock's text and the player's best time per map and car in the persistent store.
// Best times are kept in milliseconds under "bestTime/<map>/<car>": car names may hold no '/', so
// these keys meet none of the game's own and no two maps or cars share one.
#include <optional>
#include <string>
#include <string_view>

namespace redline {

class KeyValueStore;

// m:ss.cc, the hundredths cut rather than rounded so a clock never shows a time not yet reached.
std::string formatRaceTime(double seconds);

std::string bestTimeKey(std::string_view map, std::string_view car);

// The stored best, or nothing when there is none or what is stored is no time (a string, zero or
// less, an hour or more): that is said in one warning and the key is treated as empty.
std::optional<double> readBestTime(const KeyValueStore& store, std::string_view map, std::string_view car);

// Stores `seconds` when it beats the stored best (or there is none); returns whether it did.
bool offerBestTime(KeyValueStore& store, std::string_view map, std::string_view car, double seconds);

// "Best 1:06.21", or "No time yet".
std::string bestTimeText(const KeyValueStore& store, std::string_view map, std::string_view car);

}  // namespace redline
