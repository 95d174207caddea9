#pragma once
// Internal to the physics world. World boxes (the bounds of static colliders) binned on a grid of
// x and z, so that a ray finds the few that may lie near it without walking all of them.
#include <vector>

#include <LinearMath/btVector3.h>

namespace redline {

class BoundsGrid {
public:
    struct Box {
        btVector3 min;
        btVector3 max;
    };

    // Item i is boxes[i]; boxes wider than the grid can hold usefully are always near.
    void build(const std::vector<Box>& boxes);
    // Every item whose box may meet the segment from `from` to `to` (and some that do not), each
    // once; null for a segment across so many cells that walking them would cost more than it saves.
    const std::vector<int>* near(const btVector3& from, const btVector3& to) const;

private:
    struct Span {
        int first = 0;
        int last = -1;
    };
    Span span(float low, float high, float origin, int count) const;

    float originX_ = 0, originZ_ = 0, cell_ = 16;
    int columns_ = 0, rows_ = 0;
    std::vector<int> cellStart_;  // per cell (row-major) its first entry in cellItems_, and one past the end
    std::vector<int> cellItems_;
    std::vector<int> everywhere_;  // items too wide to bin
    mutable std::vector<unsigned> seen_;  // per item, the query that last found it
    mutable unsigned query_ = 0;
    mutable std::vector<int> found_;
};

}  // namespace redline
