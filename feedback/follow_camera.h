#pragma once
// A camera that trails one object from a fixed offset behind it, for scenes without a race car's
// chase camera (which needs the player's drive model). Given a list of objects, `nextTarget` (bound
// to a button) moves it on to the next one. It reads nothing but the target's transform.
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class followCamera : public Behaviour {
public:
    Ref<SceneObject> target;                 // the object followed; when unset, the first of `targets`
    std::vector<Ref<SceneObject>> targets;   // what `nextTarget` cycles through, in order
    // Both points are in the target's frame turned by its heading only, so a car's pitch and roll
    // over a bump do not swing the view.
    Vec3 offset{0, 3, -8};                   // m, where the camera wants to be
    Vec3 aim{0, 1, 2};                       // m, the point kept in the middle of the view
    float lag = 0.3f;                        // s, time constant of the catch-up; 0 sits on the spot, ≥ 0

    void onStart() override;
    void onLateFrame() override;

    // Follows the next object of `targets` that still exists, after the last one the first.
    void nextTarget();

    static void describe(Describe<followCamera>& d);

private:
    Vec3 inTargetFrame(Vec3 local) const;
};

}  // namespace redline
