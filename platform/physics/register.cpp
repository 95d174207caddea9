#include "platform/physics/register.h"

#include "platform/physics/character_motor.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spline_road.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"

namespace redline {

void registerPhysicsComponents(ComponentRegistry& registry) {
    // A weightless body or a wheel of no size turns the physics step's numbers into NaN.
    registry.add<RigidBody>("rigidBody").check("mass", above(0));
    registry.add<BoxCollider>("boxCollider");
    registry.add<SphereCollider>("sphereCollider");
    registry.add<CapsuleCollider>("capsuleCollider");
    registry.add<MeshCollider>("meshCollider");
    registry.add<PlaneCollider>("planeCollider");
    registry.add<WheelCollider>("wheelCollider").check("radius", above(0));
    registry.add<SplineRoad>("splineRoad");
    registry.add<CharacterMotor>("characterMotor").check("stepHeight", atLeast(0)).check("gravity", atLeast(0)).check("maxSlope", atLeast(0));
}

}  // namespace redline
