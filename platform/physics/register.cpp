#include "platform/physics/register.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spline_road.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/component_registry.h"

namespace redline {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<RigidBody>("rigidBody");
    registry.add<BoxCollider>("boxCollider");
    registry.add<SphereCollider>("sphereCollider");
    registry.add<CapsuleCollider>("capsuleCollider");
    registry.add<MeshCollider>("meshCollider");
    registry.add<PlaneCollider>("planeCollider");
    registry.add<WheelCollider>("wheelCollider");
    registry.add<SplineRoad>("splineRoad");
}

}  // namespace redline
