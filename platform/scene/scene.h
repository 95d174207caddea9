#pragma once
// A running scene: the objects of one loaded scene file (or built in code), the behaviours' callback
// lists, and the deferred creation and destruction that keep the tree stable while it is walked.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"

namespace redline {

class ComponentRegistry;
class Engine;
class Template;
class Time;

class Scene {
public:
    // `registry` knows how to copy every component type that instantiate may meet.
    Scene(std::string name, int buildIndex, const Time& time, const ComponentRegistry& registry,
          Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const Time& time() const { return *time_; }
    const ComponentRegistry& registry() const { return *registry_; }
    Engine* engine() const { return engine_; }

    // A new empty object at the top of the scene or under `parent`.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A deep copy of a template placed at a world position and rotation; references inside the
    // template point into the copy. Its behaviours are created at once when the scene is running.
    SceneObject& instantiate(const Template& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    // Adopts a tree built outside the scene (the loader's), at the top of the scene.
    SceneObject& adopt(std::unique_ptr<SceneObject> tree);

    // Marks the object and everything below it destroyed; they leave at the end of the frame.
    void destroy(SceneObject& object);

    // Lookups walk objects in creation order and see only objects active in the hierarchy.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* find(std::string_view name) const;
    // An object by its path of names from the top ("Canvas/BuyButton"), active or not; a segment
    // "#N" below the top stands for the N-th child, whatever its name.
    SceneObject* findByPath(std::string_view path) const;

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject* root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    // Every object in creation order, active or not, destroyed ones until the sweep.
    const std::vector<SceneObject*>& objects() const { return objects_; }
    // Every attached component that is a T, kept by attach and detach rather than found by walking
    // the objects, in a walk's order: objects in creation order, each object's in attach order.
    // Inactive and destroyed (until the sweep) objects' components included.
    template <typename T>
    std::vector<T*> componentsOfType() const;
    // Moves on whenever objects or components come or go, or objects change parent, activity, name
    // or tag;
    // lookups kept from one step to the next are good while it stands still.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // Moves on whenever the world placement of an object whose transform is watched changes
    // (Transform::watchPlacement); what is kept of watched objects is good while it stands still.
    std::uint64_t watchedPlacementVersion() const { return watchedPlacementVersion_; }

    // Frame loop entry points (Engine::runFrame calls these in its order).
    // Makes the scene live: attaches every component and creates every behaviour built so far.
    void open();
    bool isOpen() const { return open_; }
    void startPending();
    void callPhysicsStep();
    void callFrame();
    void resumeLoops();
    void callLateFrame();
    void sweepDestroyed();
    // Trigger callbacks for a behaviour list of one object (the physics world delivers them).
    void callTrigger(SceneObject& object, Collider& other, bool entered);

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;

    void structureChanged() { ++structureVersion_; }
    void watchedPlacementChanged() { ++watchedPlacementVersion_; }
    void registerTree(SceneObject& top);
    void liven(SceneObject& top);
    void attachTree(SceneObject& top);
    void attachComponent(Component& component);
    void index(Component& component);
    void unindex(Component& component);
    void componentAdded(Component& component);
    void detachTree(SceneObject& top);
    void createBehaviours(SceneObject& top);
    void activeChanged(SceneObject& top);
    void noteLoops(Behaviour& behaviour);
    std::unique_ptr<SceneObject> takeOut(SceneObject& object);
    void placeUnder(std::unique_ptr<SceneObject> object, SceneObject* parent);
    template <typename Call>
    void forEachLive(std::vector<Behaviour*>& list, Call call);

    std::string name_;
    int buildIndex_;
    const Time* time_;
    const ComponentRegistry* registry_;
    Engine* engine_;
    bool open_ = false;
    bool destroyPending_ = false;
    std::uint64_t nextCreationIndex_ = 1;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t watchedPlacementVersion_ = 1;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<SceneObject*> objects_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> physicsStepList_;
    std::vector<Behaviour*> frameList_;
    std::vector<Behaviour*> lateFrameList_;
    std::vector<Behaviour*> loopOwners_;
    // Attached components by the kind of their concrete type.
    std::vector<std::vector<Component*>> attachedByKind_;
    std::uint64_t nextAttachOrder_ = 1;
};

template <typename T>
std::vector<T*> Scene::componentsOfType() const {
    std::vector<T*> found;
    for (const auto& attached : attachedByKind_) {
        if (attached.empty() || !attached.front()->template as<T>()) continue;
        for (Component* component : attached) found.push_back(component->template as<T>());
    }
    const auto walkOrder = [](T* a, T* b) {
        const Component& first = *a;
        const Component& second = *b;
        const auto firstObject = first.object().creationIndex();
        const auto secondObject = second.object().creationIndex();
        return firstObject != secondObject ? firstObject < secondObject : first.attachOrder_ < second.attachOrder_;
    };
    if (!std::is_sorted(found.begin(), found.end(), walkOrder)) std::sort(found.begin(), found.end(), walkOrder);
    return found;
}

}  // namespace redline
