#include "platform/physics/triangle_ray_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace redline {
namespace {

// A ray crossing more cells than this (a long sight line, not a wheel) walks the tree instead.
constexpr int kMaxCellsPerRay = 16;
// Bullet's triangle test accepts points up to 1e-4 of a triangle's height outside its edges; a
// leaf is binned with a wider margin so that no such hit can fall in a cell it is not listed in.
constexpr float kRelativeMargin = 1e-3f;
constexpr float kMargin = 1e-3f;  // m

// A triangle on the grid's plane, widened by a margin, as the slabs between its edges' lines: a
// rectangle meets it when it meets every slab (its own axes are settled by the triangle's box).
class TriangleSlabs {
public:
    TriangleSlabs(const std::array<std::array<float, 2>, 3>& corners, float margin) {
        for (std::size_t edge = 0; edge < 3; ++edge) {
            const auto& p = corners[edge];
            const auto& q = corners[(edge + 1) % 3];
            const auto& r = corners[(edge + 2) % 3];
            Slab& slab = slabs_[edge];
            slab.na = q[1] - p[1];  // the edge's normal, not unit length
            slab.nb = p[0] - q[0];
            const float length = std::sqrt(slab.na * slab.na + slab.nb * slab.nb);
            const float edgeAt = slab.na * p[0] + slab.nb * p[1];
            const float inside = slab.na * r[0] + slab.nb * r[1];
            slab.low = std::min(edgeAt, inside) - margin * length;
            slab.high = std::max(edgeAt, inside) + margin * length;
        }
    }

    bool meets(float a0, float b0, float a1, float b1) const {
        for (const Slab& slab : slabs_) {
            const float alongA0 = slab.na * a0, alongA1 = slab.na * a1, alongB0 = slab.nb * b0, alongB1 = slab.nb * b1;
            const float nearest = std::min(alongA0, alongA1) + std::min(alongB0, alongB1);
            const float farthest = std::max(alongA0, alongA1) + std::max(alongB0, alongB1);
            if (farthest < slab.low || nearest > slab.high) return false;
        }
        return true;
    }

private:
    struct Slab {
        float na = 0, nb = 0, low = 0, high = 0;
    };
    std::array<Slab, 3> slabs_;
};

// The tree walk's report of a triangle hit, as btCollisionWorld::rayTestSingle bridges it.
class Bridge : public btTriangleRaycastCallback {
public:
    Bridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
           const btCollisionObject& object, const btMatrix3x3& basis)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object), basis_(basis) {}

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = basis_ * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(&object_, &shapeInfo, hitNormalWorld, hitFraction);
        return result_.addSingleResult(rayResult, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
    const btMatrix3x3& basis_;
};

void walkTheTree(const btCollisionObject& object, const btCollisionShape& shape, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback) {
    btCollisionWorld::rayTestSingle(placedAt(from), placedAt(to), const_cast<btCollisionObject*>(&object), &shape,
                                    object.getWorldTransform(), callback);
}

}  // namespace

struct TriangleRayGrid::WalkRay {
    const btQuantizedBvh& tree;
    btVector3 source;
    btVector3 target;
    // The box tests of a leaf, prepared as the tree walk prepares them, but only once a triangle
    // is crossed: few are.
    bool prepared = false;
    unsigned short boxMin[3] = {};
    unsigned short boxMax[3] = {};
    btVector3 inverseDirection;
    unsigned int sign[3] = {};
    btScalar lambdaMax = 0;

    WalkRay(const btQuantizedBvh& walked, const btVector3& from, const btVector3& to) : tree(walked), source(from), target(to) {}

    void prepare() {
        if (prepared) return;
        prepared = true;
        btVector3 low = source;
        low.setMin(target);
        btVector3 high = source;
        high.setMax(target);
        const btVector3 noExtent(0, 0, 0);  // a ray is a box cast of no size
        low += noExtent;
        high += noExtent;
        tree.quantizeWithClamp(boxMin, low, 0);
        tree.quantizeWithClamp(boxMax, high, 1);
        btVector3 direction = target - source;
        direction.safeNormalize();
        lambdaMax = direction.dot(target - source);
        for (int i = 0; i < 3; ++i) {
            inverseDirection[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
            sign[i] = inverseDirection[i] < btScalar(0);
        }
    }
};

TriangleRayGrid::TriangleRayGrid(btBvhTriangleMeshShape& mesh) : mesh_(&mesh) {
    btOptimizedBvh* tree = mesh.getOptimizedBvh();
    if (!tree || !tree->isQuantized()) return;
    const auto& nodes = tree->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    const int used = std::min(nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex(), nodes.size());

    const btStridingMeshInterface& arrays = *mesh.getMeshInterface();
    const btVector3& scaling = arrays.getScaling();
    std::vector<std::array<float, 5>> bounds;
    for (int n = 0; n < used; ++n) {
        const btQuantizedBvhNode& node = nodes[n];
        if (!node.isLeafNode()) continue;
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
        PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
        arrays.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride, faceCount,
                                               indexType, node.getPartId());
        if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER) return;  // not what the world builds: Bullet walks it
        Leaf leaf;
        leaf.part = node.getPartId();
        leaf.triangle = node.getTriangleIndex();
        std::memcpy(leaf.boxMin, node.m_quantizedAabbMin, sizeof leaf.boxMin);
        std::memcpy(leaf.boxMax, node.m_quantizedAabbMax, sizeof leaf.boxMax);
        for (int j = 2; j >= 0; --j) {
            unsigned int index = 0;
            std::memcpy(&index, indices + static_cast<std::ptrdiff_t>(leaf.triangle) * indexStride + j * static_cast<int>(sizeof index), sizeof index);
            float p[3];
            std::memcpy(p, vertices + static_cast<std::ptrdiff_t>(index) * vertexStride, sizeof p);
            leaf.corners[static_cast<std::size_t>(j)] = btVector3(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
        }
        arrays.unLockReadOnlyVertexBase(node.getPartId());
        leaf.normal = (leaf.corners[1] - leaf.corners[0]).cross(leaf.corners[2] - leaf.corners[0]);
        leaf.offset = leaf.corners[0].dot(leaf.normal);
        leaf.edgeTolerance = leaf.normal.length2() * btScalar(-0.0001);
        leaves_.push_back(leaf);
    }
    if (leaves_.empty()) return;

    // The two widest axes of the mesh carry the grid.
    btVector3 low = leaves_[0].corners[0], high = low;
    for (const Leaf& leaf : leaves_)
        for (const btVector3& corner : leaf.corners) {
            low.setMin(corner);
            high.setMax(corner);
        }
    const btVector3 extent = high - low;
    std::array<int, 3> axes{0, 1, 2};
    std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });
    axisA_ = std::min(axes[0], axes[1]);
    axisB_ = std::max(axes[0], axes[1]);

    std::vector<float> sizes;
    for (const Leaf& leaf : leaves_) {
        btVector3 l = leaf.corners[0], h = l;
        for (const btVector3& corner : leaf.corners) {
            l.setMin(corner);
            h.setMax(corner);
        }
        const float margin = kRelativeMargin * (h - l).length() + kMargin;
        bounds.push_back({l[axisA_] - margin, l[axisB_] - margin, h[axisA_] + margin, h[axisB_] + margin, margin});
        sizes.push_back(std::max(h[axisA_] - l[axisA_], h[axisB_] - l[axisB_]));
    }
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    cell_ = std::max({sizes[sizes.size() / 2], std::max(extent[axisA_], extent[axisB_]) / 1024, 1e-3f});
    bin(bounds);
    tree_ = tree;
}

void TriangleRayGrid::bin(const std::vector<std::array<float, 5>>& bounds) {
    originA_ = originB_ = INFINITY;
    float endA = -INFINITY, endB = -INFINITY;
    for (const auto& b : bounds) {
        originA_ = std::min(originA_, b[0]);
        originB_ = std::min(originB_, b[1]);
        endA = std::max(endA, b[2]);
        endB = std::max(endB, b[3]);
    }
    // Few cells per leaf even where the mesh is sparse over its bounds (a ring road).
    const auto cellsAt = [&](float cell) {
        return std::pair{static_cast<int>((endA - originA_) / cell) + 1, static_cast<int>((endB - originB_) / cell) + 1};
    };
    while (static_cast<double>(cellsAt(cell_).first) * cellsAt(cell_).second > 16.0 * static_cast<double>(bounds.size()) + 64) cell_ *= 2;
    std::tie(columns_, rows_) = cellsAt(cell_);

    // A leaf is listed in the cells its triangle reaches, not every cell under its box: a long
    // triangle across a road has a box mostly empty of it.
    std::vector<std::pair<int, int>> listed;  // (cell, leaf), leaves ascending
    listed.reserve(bounds.size() * 4);
    cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    for (std::size_t leaf = 0; leaf < bounds.size(); ++leaf) {
        const auto& b = bounds[leaf];
        std::array<std::array<float, 2>, 3> corners{};
        for (std::size_t k = 0; k < 3; ++k) corners[k] = {leaves_[leaf].corners[k][axisA_], leaves_[leaf].corners[k][axisB_]};
        const TriangleSlabs triangle(corners, b[4]);
        const Span columns = span(b[0], b[2], originA_, columns_);
        const Span rows = span(b[1], b[3], originB_, rows_);
        for (int r = rows.first; r <= rows.last; ++r)
            for (int c = columns.first; c <= columns.last; ++c) {
                const float a0 = originA_ + cell_ * static_cast<float>(c), b0 = originB_ + cell_ * static_cast<float>(r);
                if (!triangle.meets(a0, b0, a0 + cell_, b0 + cell_)) continue;
                listed.emplace_back(r * columns_ + c, static_cast<int>(leaf));
                ++cellStart_[static_cast<std::size_t>(r * columns_ + c) + 1];
            }
    }
    for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    cellLeaves_.resize(listed.size());
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& [cell, leaf] : listed) cellLeaves_[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell)]++)] = leaf;
}

TriangleRayGrid::Span TriangleRayGrid::span(float low, float high, float origin, int count) const {
    const float first = std::floor((low - origin) / cell_);
    const float last = std::floor((high - origin) / cell_);
    if (!(last >= 0) || !(first < static_cast<float>(count))) return {};
    return {first < 0 ? 0 : static_cast<int>(first), last >= static_cast<float>(count) ? count - 1 : static_cast<int>(last)};
}

// Bullet's ray–triangle test (btTriangleRaycastCallback::processTriangle) step for step, with the
// triangle's plane worked out once: the same float operations in the same order give the same bits.
void TriangleRayGrid::testLeaf(const Leaf& leaf, WalkRay& ray, btTriangleRaycastCallback& triangles) const {
    const btScalar fromSide = leaf.normal.dot(triangles.m_from) - leaf.offset;
    const btScalar toSide = leaf.normal.dot(triangles.m_to) - leaf.offset;
    if (fromSide * toSide >= btScalar(0.0)) return;  // both ends on one side of the plane
    const bool backFacing = fromSide <= btScalar(0.0);
    if ((triangles.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) && backFacing) return;
    const btScalar distance = fromSide / (fromSide - toSide);
    if (!(distance < triangles.m_hitFraction)) return;
    btVector3 point;
    point.setInterpolate3(triangles.m_from, triangles.m_to, distance);
    const btVector3 toCorner0 = leaf.corners[0] - point;
    const btVector3 toCorner1 = leaf.corners[1] - point;
    if (!(toCorner0.cross(toCorner1).dot(leaf.normal) >= leaf.edgeTolerance)) return;
    const btVector3 toCorner2 = leaf.corners[2] - point;
    if (!(toCorner1.cross(toCorner2).dot(leaf.normal) >= leaf.edgeTolerance)) return;
    if (!(toCorner2.cross(toCorner0).dot(leaf.normal) >= leaf.edgeTolerance)) return;
    reportCrossing(leaf, ray, triangles, distance, backFacing);
}

// Kept out of testLeaf, which most triangles leave early, so that its own work stays light.
[[gnu::noinline]] void TriangleRayGrid::reportCrossing(const Leaf& leaf, WalkRay& ray, btTriangleRaycastCallback& triangles,
                                                      btScalar distance, bool backFacing) const {
    // The tree walk tests the leaf's box, quantized and then as it is, before the triangle; these
    // tests only ever reject, so they are left for the few triangles the ray crosses.
    ray.prepare();
    if (!testQuantizedAabbAgainstQuantizedAabb(ray.boxMin, ray.boxMax, leaf.boxMin, leaf.boxMax)) return;
    const btVector3 bounds[2] = {tree_->unQuantize(leaf.boxMin), tree_->unQuantize(leaf.boxMax)};
    btScalar param = 1.0;
    if (!btRayAabb2(ray.source, ray.inverseDirection, ray.sign, bounds, param, 0.0f, ray.lambdaMax)) return;

    btVector3 normal = leaf.normal;
    normal.normalize();
    const bool flipped = !(triangles.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) && backFacing;
    triangles.m_hitFraction = triangles.reportHit(flipped ? -normal : normal, distance, leaf.part, leaf.triangle);
}

void TriangleRayGrid::rayTest(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& callback) const {
    if (!tree_) return walkTheTree(object, *mesh_, from, to, callback);
    const btTransform& placed = object.getWorldTransform();
    const btTransform worldToMesh = placed.inverse();
    const btVector3 fromLocal = worldToMesh * from;
    const btVector3 toLocal = worldToMesh * to;
    const Span columns = span(std::min(fromLocal[axisA_], toLocal[axisA_]), std::max(fromLocal[axisA_], toLocal[axisA_]), originA_, columns_);
    const Span rows = span(std::min(fromLocal[axisB_], toLocal[axisB_]), std::max(fromLocal[axisB_], toLocal[axisB_]), originB_, rows_);
    if (columns.first > columns.last || rows.first > rows.last) return;  // no leaf's box comes near the ray
    const int cells = (columns.last - columns.first + 1) * (rows.last - rows.first + 1);
    if (cells > kMaxCellsPerRay) return walkTheTree(object, *mesh_, from, to, callback);

    Bridge triangles(fromLocal, toLocal, callback, object, placed.getBasis());
    triangles.m_hitFraction = callback.m_closestHitFraction;
    WalkRay ray(*tree_, fromLocal, toLocal);
    const auto cellRange = [&](int r, int c) {
        const auto at = static_cast<std::size_t>(r * columns_ + c);
        return std::pair{cellLeaves_.begin() + cellStart_[at], cellLeaves_.begin() + cellStart_[at + 1]};
    };
    if (cells == 1) {
        const auto [begin, end] = cellRange(rows.first, columns.first);
        for (auto it = begin; it != end; ++it) testLeaf(leaves_[static_cast<std::size_t>(*it)], ray, triangles);
        return;
    }
    // Leaves listed in several cells are tested once, in the tree's order.
    gathered_.clear();
    for (int r = rows.first; r <= rows.last; ++r)
        for (int c = columns.first; c <= columns.last; ++c) {
            const auto [begin, end] = cellRange(r, c);
            gathered_.insert(gathered_.end(), begin, end);
        }
    std::sort(gathered_.begin(), gathered_.end());
    gathered_.erase(std::unique(gathered_.begin(), gathered_.end()), gathered_.end());
    for (int leaf : gathered_) testLeaf(leaves_[static_cast<std::size_t>(leaf)], ray, triangles);
}

}  // namespace redline
