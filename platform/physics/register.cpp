#include "platform/physics/register.h"

#include "platform/physics/character_motor.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spline_road.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"

namespace redline {
namespace {

// A ground with no grip or a rolling resistance that pushes would drive a car by itself.
template <typename T>
void addCollider(ComponentRegistry& registry, std::string_view name) {
    registry.add<T>(std::string(name)).check("grip", above(0)).check("rollingResistance", atLeast(0));
}

}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    // A weightless body or a wheel of no size turns the physics step's numbers into NaN.
    registry.add<RigidBody>("rigidBody").check("mass", above(0));
    addCollider<BoxCollider>(registry, "boxCollider");
    addCollider<SphereCollider>(registry, "sphereCollider");
    addCollider<CapsuleCollider>(registry, "capsuleCollider");
    addCollider<MeshCollider>(registry, "meshCollider");
    addCollider<PlaneCollider>(registry, "planeCollider");
    registry.add<WheelCollider>("wheelCollider").check("radius", above(0));
    registry.add<SplineRoad>("splineRoad");
    registry.add<CharacterMotor>("characterMotor").check("stepHeight", atLeast(0)).check("gravity", atLeast(0)).check("maxSlope", atLeast(0));
}

}  // namespace redline
