#include "platform/physics/triangle_tree.h"

#include <algorithm>
#include <utility>

namespace redline {
namespace {

// A leaf per triangle, its box widened where it is flat, quantized as Bullet's own build does it.
class LeafMaker : public btInternalTriangleIndexCallback {
public:
    LeafMaker(const btQuantizedBvh& tree, QuantizedNodeArray& leaves) : tree_(tree), leaves_(leaves) {}

    void internalProcessTriangleIndex(btVector3* triangle, int partId, int triangleIndex) override {
        btVector3 low(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
        btVector3 high(btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT));
        for (int k = 0; k < 3; ++k) {
            low.setMin(triangle[k]);
            high.setMax(triangle[k]);
        }
        // A box with no thickness along an axis would never be met by a box test along it.
        constexpr btScalar kMinExtent = btScalar(0.002);
        constexpr btScalar kHalfMinExtent = btScalar(0.001);
        for (int axis = 0; axis < 3; ++axis)
            if (high[axis] - low[axis] < kMinExtent) {
                high[axis] = high[axis] + kHalfMinExtent;
                low[axis] = low[axis] - kHalfMinExtent;
            }
        btQuantizedBvhNode node;
        tree_.quantize(&node.m_quantizedAabbMin[0], low, 0);
        tree_.quantize(&node.m_quantizedAabbMax[0], high, 1);
        node.m_escapeIndexOrTriangleIndex = (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex;
        leaves_.push_back(node);
    }

private:
    const btQuantizedBvh& tree_;
    QuantizedNodeArray& leaves_;
};

}  // namespace

void TriangleTree::buildQuantized(btStridingMeshInterface& triangles, const btVector3& boundsMin, const btVector3& boundsMax) {
    m_useQuantization = true;
    setQuantizationValues(boundsMin, boundsMax);
    LeafMaker maker(*this, m_quantizedLeafNodes);
    triangles.InternalProcessAllTriangles(&maker, m_bvhAabbMin, m_bvhAabbMax);
    const int leaves = m_quantizedLeafNodes.size();
    m_quantizedContiguousNodes.resize(2 * leaves);

    centres_.resize(static_cast<std::size_t>(leaves));
    for (int i = 0; i < leaves; ++i) centres_[static_cast<std::size_t>(i)] = btScalar(0.5) * (getAabbMax(i) + getAabbMin(i));

    // Bullet starts each node's bounds at the tree's far corners, swapped, for its leaves to widen.
    quantize(empty_.min.data(), m_bvhAabbMax, 0);
    quantize(empty_.max.data(), m_bvhAabbMin, 1);
    m_curNodeIndex = 0;
    if (leaves > 0) split(0, leaves);
    // A tree small enough to be one subtree gets the header its walk starts from.
    if (leaves > 0 && !m_SubtreeHeaders.size()) {
        btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
        subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
        subtree.m_rootNodeIndex = 0;
        subtree.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    m_quantizedLeafNodes.clear();
    m_leafNodes.clear();
    centres_ = {};
}

// The split of leaves [start, end) into a node and its two subtrees, in Bullet's order and
// arithmetic. Returns the node's bounds as a merge into its parent sees them.
TriangleTree::Bounds TriangleTree::split(int start, int end) {
    const int count = end - start;
    const int first = m_curNodeIndex;
    if (count == 1) {
        assignInternalNodeFromLeafNode(m_curNodeIndex, start);
        m_curNodeIndex++;
        // A merge takes the leaf's box back out of its quantized form and quantizes it again.
        Bounds leaf;
        quantize(leaf.min.data(), getAabbMin(start), 0);
        quantize(leaf.max.data(), getAabbMax(start), 1);
        return merged(empty_, leaf);
    }
    btVector3 means(btScalar(0.), btScalar(0.), btScalar(0.));
    for (int i = start; i < end; ++i) means += centres_[static_cast<std::size_t>(i)];
    means *= (btScalar(1.) / static_cast<btScalar>(count));
    const int middle = partition(start, end, splitAxis(start, end, means), means);

    const int node = m_curNodeIndex;
    m_curNodeIndex++;
    const int left = m_curNodeIndex;
    const Bounds leftBounds = split(start, middle);
    const int right = m_curNodeIndex;
    const Bounds rightBounds = split(middle, end);

    // Bullet merges every leaf below into the node; its children's bounds hold the same leaves.
    const Bounds bounds = merged(leftBounds, rightBounds);
    btQuantizedBvhNode& placed = m_quantizedContiguousNodes[node];
    std::copy(bounds.min.begin(), bounds.min.end(), placed.m_quantizedAabbMin);
    std::copy(bounds.max.begin(), bounds.max.end(), placed.m_quantizedAabbMax);
    const int escape = m_curNodeIndex - first;
    if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) updateSubtreeHeaders(left, right);
    setInternalNodeEscapeIndex(node, escape);
    return bounds;
}

TriangleTree::Bounds TriangleTree::merged(const Bounds& a, const Bounds& b) {
    Bounds both;
    for (std::size_t k = 0; k < 3; ++k) {
        both.min[k] = std::min(a.min[k], b.min[k]);
        both.max[k] = std::max(a.max[k], b.max[k]);
    }
    return both;
}

// The axis along which the leaves' centres spread most.
int TriangleTree::splitAxis(int start, int end, const btVector3& means) const {
    btVector3 variance(btScalar(0.), btScalar(0.), btScalar(0.));
    for (int i = start; i < end; ++i) {
        btVector3 spread = centres_[static_cast<std::size_t>(i)] - means;
        spread = spread * spread;
        variance += spread;
    }
    variance *= (btScalar(1.) / (static_cast<btScalar>(end - start) - 1));
    return variance.maxAxis();
}

// Leaves whose centre lies beyond the mean along `axis` go first; a lopsided split becomes an even one.
int TriangleTree::partition(int start, int end, int axis, const btVector3& means) {
    const btScalar splitValue = means[axis];
    int middle = start;
    for (int i = start; i < end; ++i)
        if (centres_[static_cast<std::size_t>(i)][axis] > splitValue) {
            swapLeaves(i, middle);
            middle++;
        }
    const int count = end - start;
    const int balanced = count / 3;
    if (middle <= start + balanced || middle >= end - 1 - balanced) middle = start + (count >> 1);
    return middle;
}

void TriangleTree::swapLeaves(int a, int b) {
    std::swap(m_quantizedLeafNodes[a], m_quantizedLeafNodes[b]);
    std::swap(centres_[static_cast<std::size_t>(a)], centres_[static_cast<std::size_t>(b)]);
}

}  // namespace redline
