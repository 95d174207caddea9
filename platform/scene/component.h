#pragma once
// Anything attached to a scene object: behaviours, and the engine's own parts (bodies, colliders,
// widgets, emitters, sound sources). Components are copied when a template is cloned, so every
// component type must be copy-constructible; the copy starts detached from any object.
#include <type_traits>

#include "platform/scene/component_kind.h"
#include "platform/scene/ref.h"

namespace redline {

class SceneObject;
class Transform;
class Scene;
class Engine;

class Component {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene* scene() const;
    // The engine that runs this component's scene; null while the component sits in a template.
    Engine* engine() const;
    template <typename T>
    T* getComponent() const;
    // This component as a T, or null when it is not one.
    template <typename T>
    T* as();

    LifeToken& lifeToken() { return life_; }

protected:
    Component() = default;
    Component(const Component&) : Component() {}
    Component& operator=(const Component&) = delete;

    // Engine-side hooks: the component entered a running scene, is about to leave it, or its
    // object became active or inactive in the hierarchy.
    virtual void onAttach() {}
    virtual void onDetach() {}
    virtual void onActiveChanged(bool /*activeInHierarchy*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneCloner;
    SceneObject* object_ = nullptr;
    bool attached_ = false;  // onAttach has run
    std::uint64_t attachOrder_ = 0;  // when it was attached, in its scene's count
    ComponentKind kind_ = 0;  // of the concrete type, learned on the first question
    LifeToken life_;
};

template <typename T>
T* Component::as() {
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else {
        if (!kind_) kind_ = detail::kindOfConcreteType(typeid(*this));
        std::uint8_t& known = detail::kindRelation(kind_, componentKind<T>());
        if (!known) known = dynamic_cast<T*>(this) ? 1 : 2;
        if (known == 2) return nullptr;
        // Component types derive from Component alone; anything else (a hook interface) needs the cast.
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(this);
        else
            return dynamic_cast<T*>(this);
    }
}

}  // namespace redline
