/*
 * Derives world placement from local values on demand and remembers it. The local setters store a
 * value, raise version_ and forget the world placement of this object and those below; the next
 * reading derives it again through the parents. The world setters convert their argument into the
 * parent's frame and end in the same local setters.
 */
#include "platform/scene/transform.h"

#include "platform/scene/scene.h"

namespace redline {
namespace {

// Divides per axis, giving 0 where the divisor is 0: (6, 5, 4) by (2, 0, 4) is (3, 0, 1).
Vec3 divide(Vec3 a, Vec3 b) {
    const auto safe = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

const Transform* Transform::parentTransform() const {
    const SceneObject* parent = owner_->parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::forgetWorld() {
    if (!worldKnown_) return;
    worldKnown_ = false;
    if (watchers_ > 0)
        if (Scene* scene = owner_->scene()) scene->watchedPlacementChanged();
    for (std::size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().forgetWorld();
}

const Transform& Transform::world() const {
    if (worldKnown_) return *this;
    if (const Transform* parent = parentTransform()) {
        // Makes the ancestors known before this transform, the rule that lets forgetWorld() stop
        // early.
        const Transform& above = parent->world();
        // Scaled along the parent's axes before being rotated. With an unrotated parent at x 10
        // and scale 2, local x 1 lands at 12.
        worldPosition_ = above.worldPosition_ + above.worldRotation_ * scale(above.worldScale_, localPosition_);
        worldRotation_ = above.worldRotation_ * localRotation_;
        worldScale_ = scale(above.worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldKnown_ = true;
    return *this;
}

void Transform::watchPlacement() {
    ++watchers_;
    world();
}

void Transform::unwatchPlacement() {
    // The count is unsigned, so going below zero would wrap to a huge number.
    if (watchers_ > 0) --watchers_;
}

void Transform::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    ++version_;
    forgetWorld();
}

void Transform::setLocalRotation(Quat rotation) {
    // Normalizing here keeps rounding errors from building up over repeated rotate() calls.
    localRotation_ = rotation.normalized();
    ++version_;
    forgetWorld();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    ++version_;
    forgetWorld();
}

Vec3 Transform::position() const { return world().worldPosition_; }

Quat Transform::rotation() const { return world().worldRotation_; }

Vec3 Transform::lossyScale() const { return world().worldScale_; }

void Transform::setPosition(Vec3 position) {
    const Transform* parent = parentTransform();
    setLocalPosition(parent ? parent->inverseTransformPoint(position) : position);
}

void Transform::setRotation(Quat rotation) {
    const Transform* parent = parentTransform();
    // Takes the parent's turn out: 120 degrees wanted under a parent at 90 about the same axis
    // leaves 30.
    setLocalRotation(parent ? parent->rotation().inverse() * rotation : rotation);
}

void Transform::setPositionAndRotation(Vec3 position, Quat rotation) {
    setPosition(position);
    setRotation(rotation);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint() in reverse order: offset, rotation, then scale.
    return divide(rotation().inverse() * (world - position()), lossyScale());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 direction = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
    if (direction.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(direction, worldUp));
}

// The new turn is multiplied on the right, which makes it act about the object's own axes.
void Transform::rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }

void Transform::rotate(Vec3 localAxis, float degrees) {
    setLocalRotation(localRotation_ * Quat::angleAxis(degrees, localAxis));
}

}  // namespace redline
