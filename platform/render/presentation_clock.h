#pragma once
// Moves presentation state on by each frame's time, headless or windowed: particle emitters emit
// and age, trails lay and retire points, sound sources advance their playback. The renderer only
// reads this state, so a headless run that takes a screenshot keeps exactly what a windowed one
// would draw. Objects inactive in the hierarchy are neither drawn nor heard, so their emitters,
// trails and sources stand still until they are active again.
//
// The components enrol as they attach and leave as they detach, so a frame touches only them,
// never the whole scene. Those attached before the clock joined the engine are not advanced.
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"

namespace redline {

class Component;

// Who reads what an enrolled component's advance changes.
enum class ReadBy {
    Renderer,  // particles and trail points: not worth keeping when no frame will ever be drawn
    Game,      // sound playback time and its end: the game reads them, so they always move on
};

class PresentationClock : public EngineSystem {
public:
    // `drawn`: false when no frame of the run is ever drawn (headless, no screenshot); what only
    // the renderer reads then never enrols.
    explicit PresentationClock(bool drawn = true) : drawn_(drawn) {}

    using Advance = void (*)(Component& component, float seconds);
    // Advances the component in every frame its object is active, in the order of a walk of the
    // scene: objects in creation order, components in their order on the object.
    void enrol(Component& component, Advance advance, ReadBy readBy);
    void leave(Component& component);
    void activeChanged(Component& component, bool activeInHierarchy);
    std::size_t enrolled() const { return entries_.size(); }
    bool drawn() const { return drawn_; }

    void frameEnd(Scene& scene) override;

private:
    struct Entry {
        std::uint64_t objectIndex;     // the object's creation index
        std::size_t componentIndex;    // its place among the object's components
        Component* component;
        Advance advance;
        bool active;                   // the object is active in the hierarchy
    };
    std::vector<Entry>::iterator find(const Component& component);

    bool drawn_;
    std::vector<Entry> entries_;  // in walk order
};

// The engine's presentation clock for a component's onAttach, onDetach and onActiveChanged: they
// do nothing in a scene without an engine or an engine without a clock (a bare test scene).
void enrolInPresentationClock(Component& component, PresentationClock::Advance advance, ReadBy readBy);
void leavePresentationClock(Component& component);
void presentationActiveChanged(Component& component, bool activeInHierarchy);
// Whether any frame of the run that holds this component may be drawn; true without a clock.
bool framesAreDrawn(const Component& component);

// The Advance of a component type with an advance(float seconds) of its own.
template <typename T>
void advanceAs(Component& component, float seconds) {
    static_cast<T&>(component).advance(seconds);
}

}  // namespace redline
