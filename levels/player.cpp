/*
 * Casts a ray from the camera when E is pressed and calls Interact on the door it hits.
 */
#include "levels/player.h"

#include "levels/door1.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace redline {

void Player::describe(Describe<Player>& d) {
    d.field("interactDistance", &Player::interactDistance).field("gameCamera", &Player::gameCamera);
}

void Player::onFrame() {
    // These tests come first, so frames without a press never cost a raycast.
    if (!engine()->input().keyPressed(Key::E) || !gameCamera) return;
    const PhysicsWorld* physics = PhysicsWorld::of(*this);
    if (!physics) return;
    const Transform& aim = gameCamera->transform();
    const auto hit = physics->raycast(aim.position(), aim.forward(), interactDistance);
    // Both the hit and its object can be empty.
    if (!hit || !hit->object) return;
    if (Door1* door = hit->object->getComponent<Door1>()) door->Interact();
}

}  // namespace redline
