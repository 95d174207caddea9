/*
 * Bins boxes by the x and z cells they cover, and answers a segment query with the items in the
 * cells of the segment's x-z rectangle. Building counts the entries per cell, turns the counts
 * into offsets and then fills one flat list, which queries read. Height plays no part. Queries
 * write to shared mutable members, so two must not run at once on one grid, and a returned list
 * holds only until the next query or build.
 */
#include "platform/physics/bounds_grid.h"

#include <algorithm>
#include <cmath>

namespace redline {
namespace {

constexpr float kCell = 16;          // m: a few static props per cell, a wheel ray in one
constexpr int kMaxCellsPerBox = 256;  // a wider box (a ground plane, a whole terrain) is near everything
constexpr int kMaxCellsPerAxis = 1024;
constexpr int kMaxCellsPerRay = 64;

bool bounded(const BoundsGrid::Box& box) {
    return std::isfinite(box.min.x()) && std::isfinite(box.min.z()) && std::isfinite(box.max.x()) && std::isfinite(box.max.z()) &&
           box.max.x() - box.min.x() < 1e5f && box.max.z() - box.min.z() < 1e5f;
}

}  // namespace

void BoundsGrid::build(const std::vector<Box>& boxes) {
    everywhere_.clear();
    cellItems_.clear();
    seen_.assign(boxes.size(), 0);
    query_ = 0;
    originX_ = originZ_ = INFINITY;
    float endX = -INFINITY, endZ = -INFINITY;
    for (const Box& box : boxes)
        if (bounded(box)) {
            originX_ = std::min(originX_, box.min.x());
            originZ_ = std::min(originZ_, box.min.z());
            endX = std::max(endX, box.max.x());
            endZ = std::max(endZ, box.max.z());
        }
    // With no bounded box the ends are still minus infinity, so the comparison fails and the grid
    // becomes a single cell at zero.
    if (!(endX >= originX_)) originX_ = originZ_ = endX = endZ = 0;
    // Cells grow with the world to keep the grid small: 32768 m across gives 32 m cells and 1025
    // columns.
    cell_ = std::max({kCell, (endX - originX_) / kMaxCellsPerAxis, (endZ - originZ_) / kMaxCellsPerAxis});
    columns_ = static_cast<int>((endX - originX_) / cell_) + 1;
    rows_ = static_cast<int>((endZ - originZ_) / cell_) + 1;

    std::vector<std::pair<Span, Span>> covered(boxes.size());
    // Has one place more than there are cells, and each count goes one place late, so that the
    // running sum leaves every cell's start at its own index. Counts of 2, 0 and 3 are held as 0,
    // 2, 0, 3 and become 0, 2, 2, 5: the last cell owns entries 2 to 4.
    cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (bounded(box)) covered[i] = {span(box.min.x(), box.max.x(), originX_, columns_), span(box.min.z(), box.max.z(), originZ_, rows_)};
        const auto& [x, z] = covered[i];
        if (!bounded(box) || (x.last - x.first + 1) * (z.last - z.first + 1) > kMaxCellsPerBox) {
            everywhere_.push_back(static_cast<int>(i));
            // A default span ends before it starts, so the fill loops below skip this item.
            covered[i] = {};
            continue;
        }
        for (int r = z.first; r <= z.last; ++r)
            for (int c = x.first; c <= x.last; ++c) ++cellStart_[static_cast<std::size_t>(r * columns_ + c) + 1];
    }
    for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < covered.size(); ++i)
        for (int r = covered[i].second.first; r <= covered[i].second.last; ++r)
            for (int c = covered[i].first.first; c <= covered[i].first.last; ++c)
                cellItems_[static_cast<std::size_t>(fill[static_cast<std::size_t>(r * columns_ + c)]++)] = static_cast<int>(i);
    found_ = everywhere_;
}

inline BoundsGrid::Span BoundsGrid::span(float low, float high, float origin, int count) const {
    const float first = std::floor((low - origin) / cell_);
    const float last = std::floor((high - origin) / cell_);
    // Written as negations so that a NaN also gives the empty span. After this, only values inside
    // the grid are cast to int.
    if (!(last >= 0) || !(first < static_cast<float>(count))) return {};
    return {first < 0 ? 0 : static_cast<int>(first), last >= static_cast<float>(count) ? count - 1 : static_cast<int>(last)};
}

const std::vector<int>* BoundsGrid::near(const btVector3& from, const btVector3& to) const {
    found_.resize(everywhere_.size());  // back to the items that are near everything, its first entries
    const Span x = span(std::min(from.x(), to.x()), std::max(from.x(), to.x()), originX_, columns_);
    const Span z = span(std::min(from.z(), to.z()), std::max(from.z(), to.z()), originZ_, rows_);
    if (x.first > x.last || z.first > z.last) return &found_;
    const int cells = (x.last - x.first + 1) * (z.last - z.first + 1);
    if (cells > kMaxCellsPerRay) return nullptr;
    if (cells == 1) {  // a wheel's ray: a cell lists an item once, so there is nothing to tell apart
        const auto at = static_cast<std::size_t>(z.first * columns_ + x.first);
        found_.insert(found_.end(), cellItems_.begin() + cellStart_[at], cellItems_.begin() + cellStart_[at + 1]);
        return &found_;
    }
    if (++query_ == 0) {  // wrapped: forget every earlier query
        std::fill(seen_.begin(), seen_.end(), 0u);
        query_ = 1;
    }
    for (int r = z.first; r <= z.last; ++r)
        for (int c = x.first; c <= x.last; ++c) {
            const auto at = static_cast<std::size_t>(r * columns_ + c);
            for (int i = cellStart_[at]; i < cellStart_[at + 1]; ++i) {
                const int item = cellItems_[static_cast<std::size_t>(i)];
                // A box over several cells is met in each of them. The query number stamped on the
                // item lets it in once, without clearing seen_ between queries.
                if (seen_[static_cast<std::size_t>(item)] == query_) continue;
                seen_[static_cast<std::size_t>(item)] = query_;
                found_.push_back(item);
            }
        }
    return &found_;
}

}  // namespace redline
