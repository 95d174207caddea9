#pragma once
// The track: its nodes in driving order. Only their world positions matter. The node list is scene
// data; nothing changes it while the game runs. The colour and radius are kept for scene tools that
// draw the track; the game itself draws nothing with them.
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
};

}  // namespace redline
