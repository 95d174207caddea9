/*
 * Advances enrolled components by the frame's time at the end of each frame, in the order a walk
 * of their scene would meet them. The free functions at the end find the clock through the
 * component's engine and do nothing when there is none. Entries are kept sorted by place, which
 * enrol maintains and find relies on. They hold plain pointers, so a component must leave before
 * it is destroyed.
 */
#include "platform/render/presentation_clock.h"

#include <algorithm>
#include <tuple>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace redline {
namespace {

// Where the component comes in a walk of its scene; components are only ever added to an object,
// so the place stays the same while it is attached.
std::tuple<std::uint64_t, std::size_t> walkPlace(const Component& component) {
    // The third component of object 5 gives (5, 2), which sorts before (5, 3) and (6, 0).
    const SceneObject& object = component.object();
    const auto& components = object.components();
    const auto own = std::find_if(components.begin(), components.end(),
                                  [&component](const auto& candidate) { return candidate.get() == &component; });
    return {object.creationIndex(), static_cast<std::size_t>(own - components.begin())};
}

PresentationClock* clockOf(const Component& component) {
    Engine* engine = component.engine();
    return engine ? engine->system<PresentationClock>() : nullptr;
}

}  // namespace

void PresentationClock::enrol(Component& component, Advance advance, ReadBy readBy) {
    if (readBy == ReadBy::Renderer && !drawn_) return;
    // A second enrolment is ignored and the first callback kept; a duplicate entry would advance
    // the component twice a frame.
    if (find(component) != entries_.end()) return;
    const auto [objectIndex, componentIndex] = walkPlace(component);
    const Entry entry{objectIndex, componentIndex, &component, advance, component.object().activeInHierarchy()};
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
        return std::tie(a.objectIndex, a.componentIndex) < std::tie(b.objectIndex, b.componentIndex);
    });
    entries_.insert(at, entry);
}

void PresentationClock::leave(Component& component) {
    if (const auto found = find(component); found != entries_.end()) entries_.erase(found);
}

void PresentationClock::activeChanged(Component& component, bool activeInHierarchy) {
    // The entry holds its own copy of the active state, taken at enrolment, so later changes reach
    // frameEnd only through this call. A component that was never enrolled is passed over.
    if (const auto found = find(component); found != entries_.end()) found->active = activeInHierarchy;
}

std::vector<PresentationClock::Entry>::iterator PresentationClock::find(const Component& component) {
    // Creation indices count per scene, so while one scene replaces another a place can be held twice.
    const auto place = walkPlace(component);
    auto at = std::lower_bound(entries_.begin(), entries_.end(), place, [](const Entry& entry, const auto& key) {
        return std::tie(entry.objectIndex, entry.componentIndex) < key;
    });
    // Goes through every entry at the same place and tells them apart by address, so one scene's
    // component is not taken for another's.
    for (; at != entries_.end() && std::tie(at->objectIndex, at->componentIndex) == place; ++at)
        if (at->component == &component) return at;
    return entries_.end();
}

void PresentationClock::frameEnd(Scene& scene) {
    const float seconds = scene.time().frameDeltaTime();
    // The callbacks run while entries_ is being walked, so an advance must not add or remove
    // entries: that would invalidate the loop's iterators. Entries of other scenes are skipped but
    // stay enrolled.
    for (const Entry& entry : entries_)
        // Objects destroyed this frame are still attached until the sweep at its end.
        if (entry.active && entry.component->scene() == &scene && !entry.component->object().isDestroyed())
            entry.advance(*entry.component, seconds);
}

void enrolInPresentationClock(Component& component, PresentationClock::Advance advance, ReadBy readBy) {
    if (PresentationClock* clock = clockOf(component)) clock->enrol(component, advance, readBy);
}

void leavePresentationClock(Component& component) {
    if (PresentationClock* clock = clockOf(component)) clock->leave(component);
}

void presentationActiveChanged(Component& component, bool activeInHierarchy) {
    if (PresentationClock* clock = clockOf(component)) clock->activeChanged(component, activeInHierarchy);
}

bool framesAreDrawn(const Component& component) {
    const PresentationClock* clock = clockOf(component);
    // Without a clock the answer is true, so only a clock that says otherwise marks frames as
    // undrawn.
    return !clock || clock->drawn();
}

}  // namespace redline
