#pragma once
// Sends the walking agent on its object from one random point of `des` to the next: whenever it
// has arrived (no path pending, less than 0.5 m to go), a point is drawn, the current one included.
// Without an agent, or with no points, it does nothing; a point that is missing (unset or
// destroyed) when drawn is drawn again in the next frame.
#include <vector>

#include "platform/navigation/nav_agent.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class Nav : public Behaviour {
public:
    std::vector<Ref<SceneObject>> des;  // the points the agent walks between

    void onStart() override;
    void onFrame() override;

    static void describe(Describe<Nav>& d);

private:
    void chooseNextDestination();

    Ref<NavAgent> nav;  // the agent on the same object, found before the first frame
};

}  // namespace redline
