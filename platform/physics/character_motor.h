#pragma once
// A character on foot: an upright capsule that turns on one input axis and walks along its forward
// on another, slides along walls, climbs steps, keeps to the ground and falls under gravity, one
// move per physics step. Its object carries a capsuleCollider and a rigidBody; the motor makes
// the body kinematic, so that it moves the character itself and trigger volumes still hear it.
// While its object is inactive (the player sits in a car) it does nothing, and it carries on from
// wherever the object then stands, turned upright with its yaw kept.
#include <string>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class CharacterMotor : public Behaviour {
public:
    float walkSpeed = 3;       // m/s at full walk axis, ≥ 0
    float turnSpeed = 120;     // °/s at full turn axis, ≥ 0, positive to the right
    float stepHeight = 0.35f;  // m, ≥ 0: ledges this high are climbed, drops this deep followed
    float gravity = 9.81f;     // m/s², ≥ 0
    float maxSlope = 45;       // °, 0..90: steeper ground is a wall
    std::string walkAxis = "Vertical";
    std::string turnAxis = "Horizontal";

    static void describe(Describe<CharacterMotor>& d);

    bool isGrounded() const { return grounded_; }
    float fallSpeed() const { return fallSpeed_; }  // m/s downwards, 0 on the ground

    void onStart() override;
    void onPhysicsStep() override;

protected:
    void onActiveChanged(bool active) override;

private:
    // Where one step's move ends for the capsule's centre, and whether it ends on walkable ground.
    struct Move {
        Vec3 centre;
        bool grounded = false;
    };
    struct Sweeper;

    // One try at a step's move: `stride` across, `fall` (m) down, first up a step when `climb`,
    // and down onto ground as far as a step below when `follow`.
    Move walk(const Sweeper& sweeper, Vec3 centre, Vec3 stride, float fall, bool climb, bool follow) const;

    bool grounded_ = false;
    float fallSpeed_ = 0;
};

}  // namespace redline
