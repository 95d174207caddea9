/*
 * Swings a door leaf: Interact only flips the state and the target angle, while onFrame does the
 * turning, so a door can be reversed mid-swing.
 */
#include "levels/door1.h"

#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace redline {
namespace {

constexpr float kOpenAngle = 90;  // degrees

}  // namespace

void Door1::describe(Describe<Door1>& d) {
    d.field("openInwards", &Door1::openInwards).field("openSpeed", &Door1::openSpeed);
}

void Door1::Interact() {
    isOpen = !isOpen;
    targetAngle = !isOpen ? 0 : openInwards ? kOpenAngle : -kOpenAngle;
}

void Door1::onFrame() {
    Transform& leaf = transform();
    // At openSpeed 2, a 0.02 s frame covers 4 percent of the remaining turn.
    leaf.setLocalRotation(Quat::slerp(leaf.localRotation(), Quat::euler(0, targetAngle, 0), openSpeed * time().deltaTime()));
}

}  // namespace redline
