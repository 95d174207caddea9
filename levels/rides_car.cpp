/*
 * Moves the player between walking and riding. onPhysicsStep settles whether E counts for the
 * current step, getIn reads that answer from the trigger callbacks, and onFrame stores presses for
 * a later step and handles getting out.
 */
#include "levels/rides_car.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace redline {

void RidesCar::describe(Describe<RidesCar>& d) {
    d.field("player", &RidesCar::player).field("car", &RidesCar::car).field("inCarl", &RidesCar::inCarl);
}

void RidesCar::onPhysicsStep() {
    pressInStep_ = pressKept_ || engine()->input().keyPressed(Key::E);
    // Cleared at once, so a kept press counts for one step only.
    pressKept_ = false;
    lastFrameWithStep_ = time().frameCount();
}

void RidesCar::getIn(Collider& other) {
    if (!pressInStep_ || inCarl || !player || !car || !other.object().compareTag("Player")) return;
    // The seat is found by name: it is the moving vehicle, which need not be the object switched on.
    SceneObject* seat = scene()->find("car");
    if (!seat) return;
    player->setParent(seat, true);
    player->setActive(false);
    car->setActive(true);
    inCarl = true;
}

void RidesCar::onFrame() {
    Input& input = engine()->input();
    // A step that ran in this frame has already seen the press; keeping it as well would count it
    // twice.
    if (input.keyPressed(Key::E) && lastFrameWithStep_ != time().frameCount()) pressKept_ = true;
    if (!input.keyPressed(Key::Q) || !inCarl || !player || !car) return;
    player->setParent(nullptr, true);
    player->setActive(true);
    car->setActive(false);
    inCarl = false;
}

}  // namespace redline
