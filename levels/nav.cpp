/*
 * Keeps an agent walking by checking each frame whether it has arrived and, if so, drawing its
 * next destination.
 */
#include "levels/nav.h"

#include "platform/engine/engine.h"

namespace redline {
namespace {

constexpr float kArrivedDistance = 0.5f;  // m

}  // namespace

void Nav::describe(Describe<Nav>& d) { d.field("des", &Nav::des); }

void Nav::onStart() { nav = getComponent<NavAgent>(); }

void Nav::onFrame() {
    if (nav && !nav->pathPending() && nav->remainingDistance() < kArrivedDistance) chooseNextDestination();
}

void Nav::chooseNextDestination() {
    if (des.empty()) return;
    // The result indexes des directly, so it must stay below des.size().
    const int index = engine()->random().range(0, static_cast<int>(des.size()));
    if (SceneObject* point = des[static_cast<std::size_t>(index)].get()) nav->setDestination(point->transform().position());
}

}  // namespace redline
