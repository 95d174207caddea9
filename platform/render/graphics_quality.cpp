/*
 * Keeps the table of quality levels and the rules for choosing one. Names are looked up to an
 * index or none, and setLevel pulls any number into the table's range, which is why level() can
 * index the table without a check of its own.
 */
#include "platform/render/graphics_quality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/core/log.h"

namespace redline {
namespace {

// A level's index is its row here, so moving or inserting rows changes which level kDefaultLevel
// and any index held elsewhere refer to.
constexpr std::array kLevels{
    QualityLevel{"Low", false, 700},
    QualityLevel{"Medium", true, 1200},
    QualityLevel{"High", true, 2000},
};
static_assert(GraphicsQuality::kDefaultLevel < static_cast<int>(kLevels.size()));

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const QualityLevel> GraphicsQuality::levels() { return kLevels; }

std::optional<int> GraphicsQuality::findLevel(std::string_view name) {
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (sameIgnoringCase(kLevels[i].name, name)) return static_cast<int>(i);
    return std::nullopt;
}

void GraphicsQuality::setLevel(int index) {
    const int last = static_cast<int>(kLevels.size()) - 1;
    const int clamped = std::clamp(index, 0, last);
    // insert reports true only for an index not seen before, so setLevel(7) called twice warns
    // once and chooses 2 both times.
    if (clamped != index && warnedIndices_.insert(index).second)
        Log::warning("graphics quality: there is no level " + std::to_string(index) + " (levels are 0 to " +
                     std::to_string(last) + "); using " + std::string(kLevels[static_cast<std::size_t>(clamped)].name));
    index_ = clamped;
}

}  // namespace redline
