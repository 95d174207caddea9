/*
 * Turns its object every frame by speed times the frame time, whatever the frame rate.
 */
#include "levels/cam.h"

#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace redline {

void Cam::describe(Describe<Cam>& d) { d.field("speed", &Cam::speed); }

void Cam::onFrame() { transform().rotate(Vec3::up(), speed * time().deltaTime()); }

}  // namespace redline
