#pragma once
// A named node of the scene tree: tag, active flag, transform, ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/transform.h"

namespace redline {

class Scene;

class SceneObject {
public:
    static constexpr std::string_view kUntagged = "Untagged";

    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // The first direct child with this name, or null.
    SceneObject* findChild(std::string_view name) const;
    // Moves this object under `parent` (null: to the top of the scene), keeping its world placement
    // unless told otherwise. Refused (returns false) when `parent` is this object or below it, or in
    // another scene.
    bool setParent(SceneObject* parent, bool keepWorldPlacement = true);

    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    // This object's component of type T, else the first one found depth-first below it.
    template <typename T>
    T* getComponentInChildren() const;
    // Every component of type T on this object and below it, depth-first in child order; those on
    // objects inactive in the hierarchy only when asked for.
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T& addComponent();
    // Takes ownership of a component made elsewhere (the scene loader and cloning use this).
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The running scene this object is in; null inside a template.
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }
    // Names from the top of the tree down to this object, joined with '/'.
    std::string path() const;
    std::uint64_t creationIndex() const { return creationIndex_; }

    LifeToken& lifeToken() { return life_; }

private:
    friend class Scene;
    friend class SceneCloner;
    friend class TreeBuilder;

    template <typename T>
    void collectComponentsInChildren(std::vector<T*>& found, bool includeInactive) const;

    std::string name_;
    std::string tag_{kUntagged};
    bool activeSelf_ = true;
    bool destroyed_ = false;
    // The last answer of activeInHierarchy, good while the scene's structure version is this one.
    mutable bool activeCached_ = true;
    mutable std::uint64_t activeCheckedAt_ = 0;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    LifeToken life_;
};

template <typename T>
T* SceneObject::getComponent() const {
    for (const auto& component : components_)
        if (auto* match = component->template as<T>()) return match;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* match = component->template as<T>()) found.push_back(match);
    return found;
}

template <typename T>
T* SceneObject::getComponentInChildren() const {
    if (T* own = getComponent<T>()) return own;
    for (const auto& child : children_)
        if (T* below = child->getComponentInChildren<T>()) return below;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (includeInactive || activeInHierarchy()) collectComponentsInChildren(found, includeInactive);
    return found;
}

template <typename T>
void SceneObject::collectComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
    for (T* component : getComponents<T>()) found.push_back(component);
    for (const auto& child : children_)
        // Below an object that is off itself, nothing is active in the hierarchy.
        if (includeInactive || child->activeSelf()) child->collectComponentsInChildren(found, includeInactive);
}

template <typename T>
T& SceneObject::addComponent() {
    return static_cast<T&>(addComponent(makeComponent<T>()));
}

template <typename T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace redline
