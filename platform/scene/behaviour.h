#pragma once
// A behaviour is game code attached to a scene object; the engine calls it, it never runs itself.
// Callbacks, in the order of one frame (see Engine::runFrame):
//   onCreate      once, when its object is created (fields set) and first active
//   onStart       once, before its first onFrame or onPhysicsStep, whichever comes first
//   onPhysicsStep every fixed physics step, before the physics world steps
//   onTriggerEnter / onTriggerStay   after the physics world step that found the overlap
//   onFrame       every rendered frame; timed loops resume after all onFrame calls
//   onLateFrame   after all frame updates
// Only behaviours whose class overrides a callback are in that callback's list.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/loop.h"

namespace redline {

class Collider;
class Time;

enum Callback : std::uint8_t {
    kCallPhysicsStep = 1 << 0,
    kCallFrame = 1 << 1,
    kCallLateFrame = 1 << 2,
    kCallTrigger = 1 << 3,
};

class Behaviour : public Component {
public:
    bool enabled = true;

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}

    // Starts a timed loop owned by this behaviour: it runs up to its first wait now.
    void startLoop(Loop loop);
    void stopAllLoops();
    bool hasLoops() const { return !loops_.empty(); }

    std::uint8_t callbacks() const { return callbacks_; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    // Enabled, on an object active in its hierarchy, and not destroyed.
    bool isLive() const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled), callbacks_(other.callbacks_) {}

    // The running engine's clock; valid once the behaviour is in a running scene.
    const Time& time() const;

private:
    friend class Scene;
    template <typename T>
    friend std::unique_ptr<Component> makeComponent();
    void resumeLoops(const Time& time);

    std::vector<Loop> loops_;
    std::vector<Loop> startedWhileResuming_;
    bool resuming_ = false;
    bool stopRequested_ = false;
    std::uint8_t callbacks_ = 0;
    bool created_ = false;
    bool started_ = false;
};

// Which callbacks T overrides, found at compile time from where each member is declared.
template <typename T>
constexpr std::uint8_t callbacksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t mask = 0;
        if (!std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>) mask |= kCallPhysicsStep;
        if (!std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>) mask |= kCallFrame;
        if (!std::is_same_v<decltype(&T::onLateFrame), void (Behaviour::*)()>) mask |= kCallLateFrame;
        if (!std::is_same_v<decltype(&T::onTriggerEnter), void (Behaviour::*)(Collider&)>
            || !std::is_same_v<decltype(&T::onTriggerStay), void (Behaviour::*)(Collider&)>)
            mask |= kCallTrigger;
        return mask;
    }
}

// Every component is made through here so a behaviour knows its callback lists.
template <typename T>
std::unique_ptr<Component> makeComponent() {
    auto component = std::make_unique<T>();
    if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour&>(*component).callbacks_ = callbacksOf<T>();
    return component;
}

}  // namespace redline
