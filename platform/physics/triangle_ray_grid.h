#pragma once
// Internal to the physics world. The leaves of a triangle mesh's tree binned on a grid of the mesh's
// two widest axes, so that a short ray (a wheel's) meets a handful of triangles instead of walking
// the tree. The hits are the tree walk's own: the same leaves pass the same box tests, in the
// tree's order, and each goes through Bullet's own triangle test.
#include <array>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

namespace redline {

// A placement at `at`, unturned: how Bullet's single-object ray test takes a ray's ends.
inline btTransform placedAt(const btVector3& at) {
    btTransform placement;
    placement.setIdentity();
    placement.setOrigin(at);
    return placement;
}

class TriangleRayGrid {
public:
    // The mesh must outlive the grid.
    explicit TriangleRayGrid(btBvhTriangleMeshShape& mesh);

    // What btCollisionWorld::rayTestSingle reports to `callback` for `object`, whose shape is the
    // mesh, and a ray from `from` to `to` in world space.
    void rayTest(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback) const;

private:
    struct Leaf {
        std::array<btVector3, 3> corners;  // in the mesh's frame, as the tree walk reads them
        // Bullet's triangle test works these out for every ray; they depend on the corners alone.
        btVector3 normal;                  // (corner 1 − corner 0) × (corner 2 − corner 0), not unit length
        btScalar offset = 0;               // corner 0 · normal
        btScalar edgeTolerance = 0;        // how far inside an edge a hit must be, in the normal's scale (≤ 0)
        unsigned short boxMin[3];          // the leaf's quantized box
        unsigned short boxMax[3];
        int part = 0;
        int triangle = 0;
    };
    // Index range of cells along one grid axis, empty when first > last.
    struct Span {
        int first = 0;
        int last = -1;
    };

    struct WalkRay;  // the ray as the tree walk prepares it for its box tests

    void bin(const std::vector<std::array<float, 5>>& bounds);  // per leaf: min a, min b, max a, max b, margin
    Span span(float low, float high, float origin, int count) const;
    void testLeaf(const Leaf& leaf, WalkRay& ray, btTriangleRaycastCallback& triangles) const;
    // The rest of the tree walk's tests for a triangle the ray crosses, and its report.
    void reportCrossing(const Leaf& leaf, WalkRay& ray, btTriangleRaycastCallback& triangles, btScalar distance, bool backFacing) const;

    btBvhTriangleMeshShape* mesh_;
    const btQuantizedBvh* tree_ = nullptr;  // null: the tree is not quantized, so Bullet walks it
    std::vector<Leaf> leaves_;              // in the tree's order
    int axisA_ = 0, axisB_ = 2;
    float originA_ = 0, originB_ = 0, cell_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<int> cellStart_;  // per cell (row-major) its first entry in cellLeaves_, and one past the end
    std::vector<int> cellLeaves_; // leaf positions, ascending within a cell
    mutable std::vector<int> gathered_;
};

}  // namespace redline
