#pragma once
// Anything attached to a scene object: behaviours, and the engine's own parts (bodies, colliders,
// widgets, emitters, sound sources). Components are copied when a template is cloned, so every
// component type must be copy-constructible; the copy starts detached from any object.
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
    LifeToken life_;
};

}  // namespace redline
