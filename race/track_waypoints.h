#pragma once
// The track: its nodes in driving order. Only their world positions matter. The node list is scene
// data; nothing changes it while the game runs. The colour and radius are kept for scene tools that
// draw the track; the game itself draws nothing with them.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class trackWaypoints : public Behaviour {
public:
    Color linecolor{0, 0, 0, 0};
    float SphereRadius = 0;
    std::vector<Ref<SceneObject>> nodes;

    static void describe(Describe<trackWaypoints>& d);

    // The nodes' world positions side by side, empty where a node is gone. Every car follows the
    // same nodes, so they are gathered once per physics step (or frame) and shared.
    const std::vector<std::optional<Vec3>>& nodePositions() const;

private:
    struct Moment {
        bool inPhysicsStep = false;
        std::uint64_t frame = 0;
        double time = -1;
        std::uint64_t structure = 0;
        bool operator==(const Moment&) const = default;
    };
    mutable std::vector<std::optional<Vec3>> positions_;
    mutable std::optional<Moment> gatheredAt_;
};

}  // namespace redline
