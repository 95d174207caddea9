/*
 * Keeps colliders registered with the physics world from attach to detach and marks them changed
 * in between, so that the world rebuilds them at its next sync; the describe functions list each
 * shape's fields.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace redline {

RigidBody* Collider::attachedRigidBody() const { return rigidBodyAbove(object()); }

void Collider::onAttach() {
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add(*this);
}

void Collider::onDetach() {
    // The world sets the link when it adds the collider, so it is null here if attaching found no
    // world.
    if (link_.world) link_.world->remove(*this);
}

void Collider::onActiveChanged(bool) {
    if (link_.world) link_.world->changed(*this);
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    describeCommon(d);
    d.field("size", &BoxCollider::size);
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    describeCommon(d);
    d.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    describeCommon(d);
    d.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

void PlaneCollider::describe(Describe<PlaneCollider>& d) { describeCommon(d); }

void MeshCollider::describe(Describe<MeshCollider>& d) { describeCommon(d); }

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    // Must follow the assignment: for an active collider not in the simulation, changed() builds
    // the shape and ray grid at once from mesh(). A null mesh gives no shape.
    if (link().world) link().world->changed(*this);
}

}  // namespace redline
