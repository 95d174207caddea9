#pragma once
// Which component types a component is, answered without comparing type names: every concrete
// component type and every type asked about gets a small number, and whether concrete type C is a
// T is learned once (by one dynamic_cast) and then read from a table. The table holds facts about
// types, never pointers, so scenes loaded later cannot meet anything stale in it.
#include <cstdint>
#include <typeinfo>

namespace redline {

using ComponentKind = std::uint32_t;  // 0 stands for "not yet known"

namespace detail {
ComponentKind nextComponentKind();
ComponentKind kindOfConcreteType(const std::type_info& type);

// Answers by (concrete, asked): 0 unknown, 1 is, 2 is not. Per thread, so engines on different
// threads never share a table being written.
struct KindGrid {
    std::uint8_t* cells = nullptr;
    ComponentKind rows = 0;
    ComponentKind columns = 0;
};
extern thread_local KindGrid kindGrid;
std::uint8_t& growKindGrid(ComponentKind concrete, ComponentKind asked);

// The cell of (concrete, asked), written by the caller while it is unknown.
inline std::uint8_t& kindRelation(ComponentKind concrete, ComponentKind asked) {
    const KindGrid& grid = kindGrid;
    if (concrete < grid.rows && asked < grid.columns) return grid.cells[concrete * grid.columns + asked];
    return growKindGrid(concrete, asked);
}
}  // namespace detail

// The number of the type asked about; the same for a type everywhere in the program.
template <typename T>
ComponentKind componentKind() {
    static const ComponentKind kind = detail::nextComponentKind();
    return kind;
}

}  // namespace redline
