/*
 * Copies a whole object tree in two passes. The first duplicates each object and each component of
 * a registered type, noting which copy stands for which original. The second has each copied
 * component's type rewrite its references through those notes; it has to wait, because a reference
 * may point to a part of the tree that is copied later. A reference to something outside the tree
 * keeps its old target.
 */
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"

namespace redline {

// SceneObject's private parts are a friend's business here: copying is part of the object model.
class SceneCloner final : public Remap {
public:
    explicit SceneCloner(const ComponentRegistry& registry) : registry_(registry) {}

    std::unique_ptr<SceneObject> copy(const SceneObject& original, SceneObject* parent) {
        auto copied = std::make_unique<SceneObject>(original.name_);
        copied->tag_ = original.tag_;
        copied->activeSelf_ = original.activeSelf_;
        copied->parent_ = parent;
        copied->transform_.setLocalPosition(original.transform_.localPosition());
        copied->transform_.setLocalRotation(original.transform_.localRotation());
        copied->transform_.setLocalScale(original.transform_.localScale());
        objects_[&original] = copied.get();
        for (const auto& component : original.components_) {
            const ComponentType* type = registry_.typeOf(*component);
            if (!type) {
                Log::error("clone: a component on '" + original.path() + "' has an unregistered type and was left out");
                continue;
            }
            auto duplicate = type->clone(*component);
            // Copying a component leaves it detached, so its owner has to be set here.
            duplicate->object_ = copied.get();
            components_[component.get()] = duplicate.get();
            pending_.push_back({duplicate.get(), type});
            copied->components_.push_back(std::move(duplicate));
        }
        for (const auto& child : original.children_) copied->children_.push_back(copy(*child, copied.get()));
        return copied;
    }

    void remapAll() {
        for (const auto& [component, type] : pending_) type->remapReferences(*component, *this);
    }

    // A target without an entry comes back unchanged, null included, so a copy can go on sharing
    // an object that lies outside the tree.
    SceneObject* object(SceneObject* original) const override {
        const auto found = objects_.find(original);
        return found == objects_.end() ? original : found->second;
    }
    Component* component(Component* original) const override {
        const auto found = components_.find(original);
        return found == components_.end() ? original : found->second;
    }

private:
    const ComponentRegistry& registry_;
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
    std::vector<std::pair<Component*, const ComponentType*>> pending_;
};

std::unique_ptr<SceneObject> cloneTree(const SceneObject& original, const ComponentRegistry& registry) {
    SceneCloner cloner(registry);
    auto copied = cloner.copy(original, nullptr);
    // This runs only after the whole tree is copied, when both lookup tables are complete.
    cloner.remapAll();
    return copied;
}

}  // namespace redline
