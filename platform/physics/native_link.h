#pragma once
// A physics component's link to its object in the physics world. Copies (template clones) start
// unlinked: the world links the copy when it enters a running scene.
namespace redline {

class PhysicsWorld;

struct NativeLink {
    PhysicsWorld* world = nullptr;
    int id = -1;

    NativeLink() = default;
    NativeLink(const NativeLink&) {}
    NativeLink& operator=(const NativeLink&) { return *this; }
    bool linked() const { return world != nullptr && id >= 0; }
};

}  // namespace redline
