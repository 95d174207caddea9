/*
 * Keeps an agent's destination and passes path work to the navigation system found on attach. The
 * system is asked only while the agent is attached and on the mesh; otherwise no path is pending
 * and the distance is a straight line.
 */
#include "platform/navigation/nav_agent.h"

#include "platform/navigation/navigation_system.h"
#include "platform/scene/scene_object.h"

namespace redline {

void NavAgent::describe(Describe<NavAgent>& d) {
    d.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("acceleration", &NavAgent::acceleration)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("baseOffset", &NavAgent::baseOffset);
}

void NavAgent::setDestination(Vec3 worldPoint) {
    destination_ = worldPoint;
    hasDestination_ = true;
    // Off the mesh the point is only stored.
    if (system_ && onMesh()) system_->requestMove(*this);
}

bool NavAgent::pathPending() const { return system_ && onMesh() && system_->pathPending(*this); }

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    if (!system_ || !onMesh()) return distance(object().transform().position(), destination_);
    return system_->remainingDistance(*this);
}

void NavAgent::onAttach() {
    system_ = NavigationSystem::of(*this);
    if (system_) system_->add(*this);
}

void NavAgent::onDetach() {
    // The system must be told before the pointer to it is cleared.
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

}  // namespace redline
