#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from the chain of parents.
#include <cstdint>

#include "platform/math/quat.h"

namespace redline {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 position);
    void setLocalRotation(Quat rotation);
    void setLocalScale(Vec3 scale);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    // The product of the scales up the parent chain (exact while no parent is both rotated and
    // scaled unevenly).
    Vec3 lossyScale() const;
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    // Turns forward towards `target`, keeping up as close to `worldUp` as possible.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    // Rotates about the object's own axes by Euler angles in degrees (z, then x, then y).
    void rotate(Vec3 eulerDegrees);
    // Rotates about an axis given in the object's own frame.
    void rotate(Vec3 localAxis, float degrees);

    // Bumped on every change to this transform; the physics world uses it to see teleports.
    std::uint64_t version() const { return version_; }

    // The owner moved under another parent (or to the top): its world placement is derived anew.
    void parentChanged() { forgetWorld(); }

    // While watched, every change to this object's world placement (its own transform, an
    // ancestor's, a new parent) moves its scene's watchedPlacementVersion() on, so that a watcher
    // of things that seldom move (scenery, track nodes) need not look at them while it stands
    // still. Watches are counted: each watcher lets go of its own.
    void watchPlacement();
    void unwatchPlacement();

private:
    const Transform* parentTransform() const;
    // The world placement is derived from the parent's once per change, not walked per query.
    const Transform& world() const;
    // Marks this transform and everything below it to be derived again. A transform that is not
    // known has nothing known below it, so the walk stops there.
    void forgetWorld();

    SceneObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_ = Vec3::one();
    std::uint64_t version_ = 0;
    std::uint32_t watchers_ = 0;
    // A change reaches a watched transform only while its world placement is known (see
    // forgetWorld), so a watch derives it at once and every reading keeps it known.
    mutable bool worldKnown_ = false;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_ = Quat::identity();
    mutable Vec3 worldScale_ = Vec3::one();
};

}  // namespace redline
