#pragma once
// Graphics quality: a small table of named levels the player picks from, and the engine system that
// holds the chosen one. The renderer reads the level every frame; headless runs keep the choice too.
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "platform/engine/engine.h"

namespace redline {

struct QualityLevel {
    std::string_view name;
    bool smoothEdges;    // anti-aliasing: the finished frame's edges blended by a pass over it
    float viewDistance;  // m: nothing farther is drawn, and the fog has swallowed the scene by here
};

class GraphicsQuality : public EngineSystem {
public:
    static constexpr int kDefaultLevel = 2;  // "High"

    // Lowest first.
    static std::span<const QualityLevel> levels();
    // The index of the level with this name, ignoring case; none for a name no level has.
    static std::optional<int> findLevel(std::string_view name);

    const QualityLevel& level() const { return levels()[static_cast<std::size_t>(index_)]; }
    int levelIndex() const { return index_; }
    // An index outside the table is clamped to its nearest end, with one warning per such index.
    void setLevel(int index);

private:
    int index_ = kDefaultLevel;
    std::set<int> warnedIndices_;
};

}  // namespace redline
