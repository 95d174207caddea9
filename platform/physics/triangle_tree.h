#pragma once
// Internal to the physics world. A triangle mesh's quantized tree, node for node the one Bullet's
// own build makes of the mesh, in a fraction of the time. Bullet works out every leaf's box centre
// three times at each level of the split and merges every leaf into each node above it; here the
// centres are worked out once and carried along as the leaves are reordered, and a node's bounds
// are merged from its two children's.
#include <array>
#include <vector>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

namespace redline {

class TriangleTree : public btOptimizedBvh {
public:
    // What btOptimizedBvh::build makes of `triangles` with quantized boxes, within the given bounds.
    void buildQuantized(btStridingMeshInterface& triangles, const btVector3& boundsMin, const btVector3& boundsMax);

private:
    struct Bounds {
        std::array<unsigned short, 3> min;
        std::array<unsigned short, 3> max;
    };

    Bounds split(int start, int end);
    static Bounds merged(const Bounds& a, const Bounds& b);
    int splitAxis(int start, int end, const btVector3& means) const;
    int partition(int start, int end, int axis, const btVector3& means);
    void swapLeaves(int a, int b);

    std::vector<btVector3> centres_;  // of the leaves' boxes, beside m_quantizedLeafNodes in its order
    Bounds empty_{};                  // what a node's bounds start from
};

}  // namespace redline
