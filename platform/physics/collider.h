#pragma once
// Shapes that collide: on a rigid body's object (or a child of it) they form the body's shape;
// elsewhere they are static. A trigger collider takes no contacts and reports overlaps instead. Its
// surface is what a wheel standing on it feels.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vec.h"
#include "platform/physics/native_link.h"
#include "platform/physics/surface.h"
#include "platform/scene/describe.h"

namespace redline {

class RigidBody;

namespace layers {
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;  // ray casts pass through colliders on this layer
constexpr int kCount = 32;
}  // namespace layers

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Plane };

class Collider : public Component, public Surface {
public:
    bool isTrigger = false;
    std::int32_t layer = layers::kDefault;  // 0..31
    Vec3 center{};                          // m, offset in the object's frame
    float friction = 0.6f;

    virtual ColliderShape shape() const = 0;
    // The rigid body this collider belongs to: on its object or the nearest ancestor; null if static.
    RigidBody* attachedRigidBody() const;

    NativeLink& link() { return link_; }

protected:
    static void describeCommon(auto& d) {
        d.field("isTrigger", &Collider::isTrigger).field("layer", &Collider::layer).field("center", &Collider::center)
            .field("friction", &Collider::friction).field("surface", &Collider::surface).field("grip", &Collider::grip)
            .field("rollingResistance", &Collider::rollingResistance).field("dust", &Collider::dust)
            .field("skidMarks", &Collider::skidMarks);
    }
    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;

private:
    NativeLink link_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // m, full edge lengths
    ColliderShape shape() const override { return ColliderShape::Box; }
    static void describe(Describe<BoxCollider>& d);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // m
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void describe(Describe<SphereCollider>& d);
};

// Upright (along the object's y axis) capsule.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // m
    float height = 2;     // m, end to end, caps included
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void describe(Describe<CapsuleCollider>& d);
};

// An endless flat ground through its object, facing the object's up. Static only: big boxes make
// poor ground, since contacts and ray casts on them lose precision with their size.
class PlaneCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Plane; }
    static void describe(Describe<PlaneCollider>& d);
};

struct TriangleMesh {
    std::vector<Vec3> positions;        // m, in the object's frame
    std::vector<std::uint32_t> indices; // three per triangle
};

// A static triangle mesh (roads, terrain). Never part of a moving body.
class MeshCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    static void describe(Describe<MeshCollider>& d);
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace redline
