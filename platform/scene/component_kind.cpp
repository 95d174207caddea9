/*
 * Hands out the small numbers that stand for component types and keeps each thread's table of
 * answers about pairs of them. The numbers are shared by all threads, while a thread's table grows
 * when it is asked about a pair outside it.
 */
#include "platform/scene/component_kind.h"

#include <algorithm>
#include <atomic>
#include <vector>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace redline::detail {
namespace {

thread_local std::vector<std::uint8_t> gridCells;

std::atomic<ComponentKind> lastKind{0};

}  // namespace

// Counting starts at 1, which leaves 0 free to mean "not yet known".
ComponentKind nextComponentKind() { return ++lastKind; }

ComponentKind kindOfConcreteType(const std::type_info& type) {
    static std::mutex guard;
    static std::unordered_map<std::type_index, ComponentKind> kinds;
    const std::lock_guard lock(guard);
    const auto [found, added] = kinds.try_emplace(std::type_index(type), 0);
    if (added) found->second = nextComponentKind();
    return found->second;
}

thread_local KindGrid kindGrid;

std::uint8_t& growKindGrid(ComponentKind concrete, ComponentKind asked) {
    // With concrete 40, asked 3 and 70 numbers handed out, wanted is 71 and the new side is 142,
    // leaving room before the next growth.
    const ComponentKind wanted = std::max({concrete, asked, lastKind.load()}) + 1;
    const ComponentKind size = std::max<ComponentKind>(64, wanted * 2);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(size) * size, 0);
    for (ComponentKind row = 0; row < kindGrid.rows; ++row)
        for (ComponentKind column = 0; column < kindGrid.columns; ++column)
            cells[static_cast<std::size_t>(row) * size + column] = gridCells[static_cast<std::size_t>(row) * kindGrid.columns + column];
    gridCells = std::move(cells);
    kindGrid = {gridCells.data(), size, size};
    return gridCells[static_cast<std::size_t>(concrete) * size + asked];
}

}  // namespace redline::detail
