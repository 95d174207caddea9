/*
 * Keeps a scene tree consistent while its objects are renamed, switched on or off, moved or given
 * components. Such a change tells the scene through structureChanged(), which outdates answers
 * cached against its structure version. In an open scene, a change of effective activity and a new
 * component are also passed on to it. Objects outside a scene skip these calls.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/scene.h"

namespace redline {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

// Needs a component already added to an object; scene() and engine() answer null for one that is
// not.
Transform& Component::transform() const { return object_->transform(); }

Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }

Engine* Component::engine() const {
    const Scene* running = scene();
    return running ? running->engine() : nullptr;
}

// Lookups by name and tag are kept by the scene's structure version too.
void SceneObject::setName(std::string name) {
    name_ = std::move(name);
    if (scene_) scene_->structureChanged();
}

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    if (scene_) scene_->structureChanged();
}

bool SceneObject::activeInHierarchy() const {
    // Outside a scene there is no version to compare, so the parents are walked on each call.
    if (scene_ && activeCheckedAt_ == scene_->structureVersion()) return activeCached_;
    bool active = true;
    for (const SceneObject* node = this; node && active; node = node->parent_) active = node->activeSelf_;
    if (scene_) {
        activeCached_ = active;
        activeCheckedAt_ = scene_->structureVersion();
    }
    return active;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Asked before the flag changes, to compare afterwards. Switching on an object under an
    // inactive parent gives false both times, so activeChanged() is not called.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    // Must precede the second activeInHierarchy(), which would otherwise return the cached old
    // answer.
    if (scene_) scene_->structureChanged();
    if (scene_ && scene_->isOpen() && wasActive != activeInHierarchy()) scene_->activeChanged(*this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

bool SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return true;
    // Climbs from the new parent to the top; meeting this object there means the move would close
    // a loop.
    for (const SceneObject* node = parent; node; node = node->parent_)
        if (node == this) return false;
    if (parent && parent->scene_ != scene_) return false;
    if (!scene_ && (!parent_ || !parent)) return false;  // template trees keep their single top object

    // Read while the old parent chain still stands, as the world placement is derived from it.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const bool wasActive = activeInHierarchy();

    // Owns the object while it is in neither list, so erasing its old slot does not destroy it.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                siblings.erase(it);
                break;
            }
    } else {
        self = scene_->takeOut(*this);
    }
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->placeUnder(std::move(self), nullptr);
    }
    transform_.parentChanged();
    if (scene_) scene_->structureChanged();
    // Scale is not kept: an object of local scale 1 moved from the top to under a parent of scale
    // 2 ends up with world scale 2.
    if (keepWorldPlacement) transform_.setPositionAndRotation(worldPosition, worldRotation);
    if (scene_ && scene_->isOpen() && wasActive != activeInHierarchy()) scene_->activeChanged(*this);
    return true;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.object_ = this;
    components_.push_back(std::move(component));
    if (scene_) scene_->structureChanged();
    if (scene_ && scene_->isOpen()) scene_->componentAdded(added);
    return added;
}

std::string SceneObject::path() const {
    std::string joined = name_;
    // Each ancestor goes in front, so "lamp" in "wall" in "room" gives "room/wall/lamp".
    for (const SceneObject* node = parent_; node; node = node->parent_) joined = node->name_ + "/" + joined;
    return joined;
}

}  // namespace redline
