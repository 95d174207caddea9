#pragma once
// Points kept in order of their x, for nearest-point searches that look only at the points whose x
// lies close enough to the place's. The search is exact: a distance computed as dx·dx + dy·dy + dz·dz
// in floats never falls below dx·dx, so a point whose x gap alone is too far can be passed over, and
// so can every point farther out on that side.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace redline {

class PointsByX {
public:
    void clear() { order_.clear(); }
    void add(float x, std::uint32_t index) { order_.push_back({x, index}); }
    // After the last add; points of equal x keep the order they were added in.
    void sort() {
        std::stable_sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
    }

    // Calls `visit(index)` for the points out from `x` on each side, and stops a side at the first
    // point for which `beyond(gap)` holds, gap being that point's x minus `x` as a float. `beyond`
    // must hold for every larger |gap| once it holds for one; `visit` may make it hold sooner.
    template <class Visit, class Beyond>
    void walkOut(float x, Visit&& visit, Beyond&& beyond) const {
        const auto start = std::lower_bound(order_.begin(), order_.end(), x, [](const Entry& e, float v) { return e.x < v; });
        for (auto at = start; at != order_.end() && !beyond(at->x - x); ++at) visit(at->index);
        for (auto at = start; at != order_.begin();) {
            --at;
            if (beyond(at->x - x)) break;
            visit(at->index);
        }
    }

private:
    struct Entry {
        float x;
        std::uint32_t index;
    };
    std::vector<Entry> order_;
};

// The index of the point nearest to `position` by squared distance, the lowest index winning a tie,
// as a plain search in index order finds it; 0 when there are none. `byX` holds every point whose x
// is finite (no other can be nearest). `hint`, if in range, is tried first, so a search that starts
// at the last answer passes over almost everything.
std::size_t nearestPoint(const std::vector<Vec3>& points, const PointsByX& byX, Vec3 position, std::size_t hint);

}  // namespace redline
