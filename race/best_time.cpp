#include "race/best_time.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

constexpr std::int32_t kLongestMs = 3600 * 1000;  // a lap of any of our tracks takes a minute or two
constexpr std::int32_t kMissing = INT32_MIN;

// The garage reads a best time on every change of car: a broken one is reported the first time only.
bool firstReportOf(const std::string& key) {
    static std::set<std::string> reported;
    return reported.insert(key).second;
}

}  // namespace

std::string formatRaceTime(double seconds) {
    const auto hundredths = static_cast<long long>(std::floor(std::max(seconds, 0.0) * 100 + 1e-6));
    const long long minutes = hundredths / 6000;
    const long long secs = (hundredths / 100) % 60;
    const long long cents = hundredths % 100;
    std::string text = std::to_string(minutes) + ":";
    if (secs < 10) text += "0";
    text += std::to_string(secs) + ".";
    if (cents < 10) text += "0";
    return text + std::to_string(cents);
}

std::string bestTimeKey(std::string_view map, std::string_view car) {
    return std::string("bestTime/").append(map).append("/").append(car);
}

std::optional<double> readBestTime(const KeyValueStore& store, std::string_view map, std::string_view car) {
    const std::string key = bestTimeKey(map, car);
    const std::int32_t ms = store.getInt(key, kMissing);
    if (ms == kMissing && store.getString(key).empty()) return std::nullopt;
    if (ms == kMissing || ms <= 0 || ms >= kLongestMs) {
        if (firstReportOf(key))
            Log::warning("stored key '" + key + "' holds no race time (expected milliseconds above 0 and under an hour); ignored");
        return std::nullopt;
    }
    return ms / 1000.0;
}

bool offerBestTime(KeyValueStore& store, std::string_view map, std::string_view car, double seconds) {
    // Cut like the clock's hundredths, so the stored best reads as the clock did at the finish.
    const auto ms = static_cast<std::int64_t>(std::floor(seconds * 1000 + 1e-6));
    if (ms <= 0 || ms >= kLongestMs) return false;
    const auto best = readBestTime(store, map, car);
    if (best && std::llround(*best * 1000) <= ms) return false;
    store.setInt(bestTimeKey(map, car), static_cast<std::int32_t>(ms));
    return true;
}

std::string bestTimeText(const KeyValueStore& store, std::string_view map, std::string_view car) {
    const auto best = readBestTime(store, map, car);
    return best ? "Best " + formatRaceTime(*best) : "No time yet";
}

}  // namespace redline
