/*
 * Holds a camera near one point fixed to the followed object and turns it towards a second one.
 * onStart puts it there directly; each late frame then closes part of the gap, while the aim
 * follows without lag. nextTarget only swaps `target`, so the camera glides over from where it
 * stands.
 */
#include "feedback/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace redline {

void followCamera::describe(Describe<followCamera>& d) {
    d.field("target", &followCamera::target)
        .field("targets", &followCamera::targets)
        .field("offset", &followCamera::offset)
        .field("aim", &followCamera::aim)
        .field("lag", &followCamera::lag)
        .operation("nextTarget", &followCamera::nextTarget);
}

void followCamera::onStart() {
    if (!target && !targets.empty()) target = targets.front();
    // Start on the spot rather than swooping in from wherever the camera was placed.
    if (!target) return;
    transform().setPosition(inTargetFrame(offset));
    transform().lookAt(inTargetFrame(aim));
}

void followCamera::onLateFrame() {
    if (!target) return;
    // Exponential catch-up: the same share of the gap closes per second at any frame rate.
    const float keep = lag > 0 ? std::exp(-time().deltaTime() / lag) : 0.0f;
    const Vec3 wanted = inTargetFrame(offset);
    // `keep` is the share of the gap left over: with a lag of 0.3 s, about 37% remains after 0.3
    // s.
    transform().setPosition(wanted + (transform().position() - wanted) * keep);
    transform().lookAt(inTargetFrame(aim));
}

void followCamera::nextTarget() {
    if (targets.empty()) return;
    const auto current = std::find_if(targets.begin(), targets.end(), [this](const Ref<SceneObject>& t) { return t.get() == target.get(); });
    // A target that is not in the list counts as the last entry, so the search begins at index 0.
    const std::size_t start = current == targets.end() ? targets.size() - 1 : static_cast<std::size_t>(current - targets.begin());
    // The last step returns to the starting entry, so a sole remaining object stays the target.
    for (std::size_t step = 1; step <= targets.size(); ++step) {
        const Ref<SceneObject>& candidate = targets[(start + step) % targets.size()];
        if (candidate) {
            target = candidate;
            return;
        }
    }
}

Vec3 followCamera::inTargetFrame(Vec3 local) const {
    const Transform& followed = target->transform();
    const Vec3 forward = followed.forward();
    // Leaves out forward.y, so only the heading counts: a forward of (1, 0, 0) gives 90 degrees.
    const float heading = std::atan2(forward.x, forward.z) * kRadToDeg;
    return followed.position() + Quat::euler(0, heading, 0) * local;
}

}  // namespace redline
