/*
 * Shifts tagged cars that have a rigid body by a fixed distance, each in a horizontal direction
 * drawn from one seeded sequence.
 */
#include "app/start_jitter.h"

#include <cmath>
#include <numbers>

#include "platform/core/random.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace redline::app {

void jitterStartPositions(Scene& scene, std::uint64_t seed) {
    Random random(seed);
    for (const char* tag : {"AI", "Player"}) {
        for (SceneObject* car : scene.findAllWithTag(tag)) {
            if (!car->getComponent<RigidBody>()) continue;
            // Drawn after the rigid body check, so skipped objects use up no number from the
            // sequence.
            const float angle = random.range(0.0f, 2 * std::numbers::pi_v<float>);
            Transform& placement = car->transform();
            placement.setPosition(placement.position() + Vec3{std::cos(angle), 0, std::sin(angle)} * kStartJitterMetres);
        }
    }
}

}  // namespace redline::app
