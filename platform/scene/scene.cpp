/*
 * Runs the life of a scene's objects: they are placed in the tree, registered, attached, created,
 * started, called frame by frame and finally swept out. Ownership runs from roots_ down through
 * the children, while the other lists hold plain pointers that must be purged before an object is
 * freed. Objects added before open() wait for it to attach and create them; later ones go through
 * the same steps at once. Destruction only sets flags until sweepDestroyed, so a callback may
 * destroy objects while a list or tree is being walked.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"
#include "platform/scene/time.h"

namespace redline {
namespace {

// Visits a parent before its children. The child count is read again on each turn, so children
// added by a visit are walked as well.
template <typename Visit>
void forEachInTree(SceneObject& top, Visit visit) {
    visit(top);
    for (std::size_t i = 0; i < top.childCount(); ++i) forEachInTree(*top.child(i), visit);
}

}  // namespace

Scene::Scene(std::string name, int buildIndex, const Time& time, const ComponentRegistry& registry, Engine* engine)
    : name_(std::move(name)), buildIndex_(buildIndex), time_(&time), registry_(&registry), engine_(engine) {}

Scene::~Scene() {
    if (open_)
        for (auto& top : roots_) detachTree(*top);
    // Behaviours go before the lists that point at them.
    roots_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& created = *object;
    // A parent that belongs to another scene is ignored and the object goes to the top. Placing
    // and registering come before liven, so callbacks find the object in the tree with its scene
    // set.
    placeUnder(std::move(object), parent && parent->scene_ == this ? parent : nullptr);
    registerTree(created);
    if (open_) liven(created);
    return created;
}

SceneObject& Scene::instantiate(const Template& original, Vec3 position, Quat rotation, SceneObject* parent) {
    return instantiate(original.root(), position, rotation, parent);
}

SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    auto tree = cloneTree(original, *registry_);
    tree->parent_ = nullptr;
    tree->transform_.parentChanged();
    SceneObject& created = *tree;
    placeUnder(std::move(tree), parent && parent->scene_ == this ? parent : nullptr);
    // The pose is set after the parent, because it is a world pose, and before liven, so onAttach
    // and onCreate already see the final placement.
    created.transform().setPositionAndRotation(position, rotation);
    registerTree(created);
    if (open_) liven(created);
    return created;
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> tree) {
    SceneObject& adopted = *tree;
    placeUnder(std::move(tree), nullptr);
    registerTree(adopted);
    if (open_) liven(adopted);
    return adopted;
}

void Scene::placeUnder(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    structureChanged();
    object->parent_ = parent;
    object->transform_.parentChanged();
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
}

// Hands ownership of a top-level object to the caller. A child gives null, since only roots_ is
// searched. The entry in objects_ stays, so the object keeps its registration and creation index.
std::unique_ptr<SceneObject> Scene::takeOut(SceneObject& object) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == &object) {
            auto taken = std::move(*it);
            roots_.erase(it);
            return taken;
        }
    return nullptr;
}

// Numbers a tree parent first: an object with two leaf children, registered first in a new scene,
// gets 1, 2 and 3. Lookups and componentsOfType rely on objects_ being in this order.
void Scene::registerTree(SceneObject& top) {
    structureChanged();
    forEachInTree(top, [this](SceneObject& object) {
        object.scene_ = this;
        object.creationIndex_ = nextCreationIndex_++;
        objects_.push_back(&object);
    });
}

void Scene::open() {
    if (open_) return;
    // Set before any callback runs, so objects that callbacks create are livened by createObject
    // or instantiate themselves and the two loops below need only the roots present now.
    open_ = true;
    // Every component is attached before any behaviour is created, so onCreate finds its partners ready.
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) attachTree(*roots_[i]);
    // The second bound keeps the index valid if a callback shortens roots_.
    for (std::size_t i = 0; i < count && i < roots_.size(); ++i) createBehaviours(*roots_[i]);
}

void Scene::liven(SceneObject& top) {
    attachTree(top);
    createBehaviours(top);
}

void Scene::attachTree(SceneObject& top) {
    // By index: attaching may add components (a road adds its collider), which attach themselves.
    forEachInTree(top, [this](SceneObject& object) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) attachComponent(*object.components_[i]);
    });
}

void Scene::attachComponent(Component& component) {
    // A component added from another's onAttach attaches itself, and then the loop in attachTree
    // reaches it again; the flag makes that second call do nothing.
    if (component.attached_) return;
    component.attached_ = true;
    structureChanged();
    // Indexed before onAttach, so componentsOfType already finds the component from inside its own
    // callback.
    index(component);
    component.onAttach();
    auto* behaviour = component.as<Behaviour>();
    if (!behaviour) return;
    const std::uint8_t calls = behaviour->callbacks();
    if (calls & kCallPhysicsStep) physicsStepList_.push_back(behaviour);
    if (calls & kCallFrame) frameList_.push_back(behaviour);
    if (calls & kCallLateFrame) lateFrameList_.push_back(behaviour);
    // Joins the queue whatever its callback mask says, since onStart does not depend on it. The
    // lists above skip the behaviour until startPending has set started_.
    pendingStart_.push_back(behaviour);
}

void Scene::componentAdded(Component& component) {
    attachComponent(component);
    auto* behaviour = component.as<Behaviour>();
    // On an inactive object onCreate is put off; activeChanged runs it through createBehaviours
    // once the object becomes active.
    if (behaviour && component.object().activeInHierarchy() && !behaviour->created_) {
        behaviour->created_ = true;
        behaviour->onCreate();
    }
}

void Scene::createBehaviours(SceneObject& top) {
    if (!top.activeInHierarchy() || top.destroyed_) return;
    // Index loops: onCreate may add children or components to the tree being walked.
    for (std::size_t i = 0; i < top.components_.size(); ++i) {
        auto* behaviour = top.components_[i]->as<Behaviour>();
        if (behaviour && !behaviour->created_) {
            // Set before the call, so if onCreate leads back here, for instance by switching an
            // object on, it is not run twice.
            behaviour->created_ = true;
            behaviour->onCreate();
        }
    }
    for (std::size_t i = 0; i < top.children_.size(); ++i) createBehaviours(*top.children_[i]);
}

// On activation, missing onCreate calls are made first, so a behaviour is created before it hears
// onActiveChanged(true). On deactivation its loops are stopped before it hears
// onActiveChanged(false).
void Scene::activeChanged(SceneObject& top) {
    const bool active = top.activeInHierarchy();
    if (active) createBehaviours(top);
    // Only the objects whose active state really changed: children switched off themselves keep theirs.
    const auto notify = [active](auto& self, SceneObject& object) -> void {
        for (auto& component : object.components_) {
            if (!active)
                if (auto* behaviour = component->as<Behaviour>()) behaviour->stopAllLoops();
            component->onActiveChanged(active);
        }
        for (auto& child : object.children_)
            if (child->activeSelf_) self(self, *child);
    };
    notify(notify, top);
}

// An owner is listed once however many loops it starts; a second entry would have its loops
// visited twice in a frame.
void Scene::noteLoops(Behaviour& behaviour) {
    if (std::find(loopOwners_.begin(), loopOwners_.end(), &behaviour) == loopOwners_.end())
        loopOwners_.push_back(&behaviour);
}

void Scene::destroy(SceneObject& object) {
    if (object.scene_ != this) return;
    // The whole subtree is flagged together, but memory, list entries and life tokens stay until
    // the sweep, so a Ref to one of these objects still resolves for the rest of the frame.
    forEachInTree(object, [](SceneObject& node) { node.destroyed_ = true; });
    destroyPending_ = true;
    structureChanged();  // lookups pass over destroyed objects from now on
}

template <typename Call>
void Scene::forEachLive(std::vector<Behaviour*>& list, Call call) {
    // Behaviours added during the pass have not started yet, so the size at the start is enough.
    const std::size_t count = list.size();
    // Indexed rather than iterated, because a callback may append to this list and move its
    // storage.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = list[i];
        if (behaviour->started_ && behaviour->isLive()) call(*behaviour);
    }
}

void Scene::startPending() {
    // Starting may create objects whose behaviours join the queue; they start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* behaviour = pendingStart_[i];
        // A behaviour whose object has not been active yet has no onCreate behind it, so it is
        // passed over and stays queued for a later pass.
        if (behaviour->created_ && !behaviour->started_ && behaviour->isLive()) {
            behaviour->started_ = true;
            behaviour->onStart();
        }
    }
    std::erase_if(pendingStart_, [](const Behaviour* b) { return b->started_ || b->object().isDestroyed(); });
}

void Scene::callPhysicsStep() {
    forEachLive(physicsStepList_, [](Behaviour& b) { b.onPhysicsStep(); });
}

void Scene::callFrame() {
    forEachLive(frameList_, [](Behaviour& b) { b.onFrame(); });
}

void Scene::resumeLoops() {
    // Owners that join during the pass wait until the next one; their loops have already run to
    // the first wait, which cannot end in the same frame.
    const std::size_t count = loopOwners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* owner = loopOwners_[i];
        if (owner->isLive()) owner->resumeLoops(*time_);
    }
    // Owners whose loops have all ended leave here; those on destroyed objects are left for
    // sweepDestroyed to remove.
    std::erase_if(loopOwners_, [](const Behaviour* b) { return !b->hasLoops() && !b->object().isDestroyed(); });
}

void Scene::callLateFrame() {
    forEachLive(lateFrameList_, [](Behaviour& b) { b.onLateFrame(); });
}

void Scene::callTrigger(SceneObject& object, Collider& other, bool entered) {
    if (object.destroyed_ || !object.activeInHierarchy()) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* behaviour = object.components_[i]->as<Behaviour>();
        // Checked again for each component, since an earlier one's callback may have destroyed or
        // switched off the object.
        if (!behaviour || !(behaviour->callbacks() & kCallTrigger) || !behaviour->started_ || !behaviour->isLive())
            continue;
        if (entered)
            behaviour->onTriggerEnter(other);
        else
            behaviour->onTriggerStay(other);
    }
}

void Scene::detachTree(SceneObject& top) {
    structureChanged();
    forEachInTree(top, [this](SceneObject& object) {
        for (auto& component : object.components_) {
            // onDetach runs while the component is still indexed, the mirror of attachComponent,
            // which indexes before onAttach.
            component->onDetach();
            unindex(*component);
        }
    });
}

void Scene::index(Component& component) {
    // Zero means the kind has not been looked up yet, so the lookup by typeid happens once per
    // component.
    if (!component.kind_) component.kind_ = detail::kindOfConcreteType(typeid(component));
    // Kinds are used directly as indices: kind 5 arriving at a table of 3 lists grows it to 6,
    // leaving empty lists between.
    if (attachedByKind_.size() <= component.kind_) attachedByKind_.resize(component.kind_ + 1);
    component.attachOrder_ = nextAttachOrder_++;
    attachedByKind_[component.kind_].push_back(&component);
}

void Scene::unindex(Component& component) {
    if (component.kind_ < attachedByKind_.size()) std::erase(attachedByKind_[component.kind_], &component);
}

// The order matters: detach while all objects are whole, end the life tokens, purge the plain
// pointers, and free the memory last.
void Scene::sweepDestroyed() {
    if (!destroyPending_) return;
    destroyPending_ = false;
    structureChanged();

    std::vector<SceneObject*> tops;
    // Collects just the highest destroyed object of a subtree. If A is destroyed with its child B,
    // only A is listed, and B is detached and freed along with it.
    for (SceneObject* object : objects_)
        if (object->destroyed_ && !(object->parent_ && object->parent_->destroyed_)) tops.push_back(object);
    for (SceneObject* top : tops)
        if (open_) detachTree(*top);

    std::unordered_set<const Behaviour*> gone;
    for (SceneObject* object : objects_) {
        if (!object->destroyed_) continue;
        // From here a Ref to the object reads as null, before its memory goes.
        object->life_.end();
        for (auto& component : object->components_) {
            component->lifeToken().end();
            if (auto* behaviour = component->as<Behaviour>()) gone.insert(behaviour);
        }
    }
    const auto isGone = [&gone](const Behaviour* b) { return gone.contains(b); };
    // These lists hold plain pointers, so they must let go before the trees are freed below, or
    // the next pass would read freed behaviours.
    for (auto* list : {&pendingStart_, &physicsStepList_, &frameList_, &lateFrameList_, &loopOwners_})
        std::erase_if(*list, isGone);
    std::erase_if(objects_, [](const SceneObject* object) { return object->destroyed_; });

    for (SceneObject* top : tops) {
        // Erasing the owning pointer frees the object and its remaining subtree.
        auto& siblings = top->parent_ ? top->parent_->children_ : roots_;
        std::erase_if(siblings, [top](const std::unique_ptr<SceneObject>& node) { return node.get() == top; });
    }
}

// When several active objects share the tag, the one created first is returned.
SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (SceneObject* object : objects_)
        if (!object->destroyed_ && object->tag_ == tag && object->activeInHierarchy()) return object;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (SceneObject* object : objects_)
        if (!object->destroyed_ && object->tag_ == tag && object->activeInHierarchy()) found.push_back(object);
    return found;
}

SceneObject* Scene::find(std::string_view name) const {
    for (SceneObject* object : objects_)
        if (!object->destroyed_ && object->name_ == name && object->activeInHierarchy()) return object;
    return nullptr;
}

SceneObject* Scene::findByPath(std::string_view path) const {
    SceneObject* node = nullptr;
    std::size_t begin = 0;
    // For "Canvas/#2", begin goes 0, 7, 10: the first turn finds the root Canvas, the second takes
    // its child at index 2, and 10 is past the length of 9. An empty path still makes one turn,
    // looking for a root with an empty name.
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view name = path.substr(begin, end - begin);
        // "#2" is the third child, for siblings that share a name (a shop's cloned buttons).
        if (node && name.size() > 1 && name[0] == '#' && name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
            std::size_t index = 0;
            // Digits are gathered from the left: "#12" gives 1, then 12. A bare "#" or a first
            // segment such as "#2" is matched as an ordinary name.
            for (char digit : name.substr(1)) index = index * 10 + static_cast<std::size_t>(digit - '0');
            node = node->child(index);
            if (!node) return nullptr;
            begin = end + 1;
            continue;
        }
        if (!node) {
            for (const auto& top : roots_)
                if (top->name_ == name && !top->destroyed_) {
                    node = top.get();
                    break;
                }
        } else {
            node = node->findChild(name);
        }
        if (!node) return nullptr;
        begin = end + 1;
    }
    return node;
}

}  // namespace redline
