#include "platform/render/render_components.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/model_shape.h"
#include "platform/render/presentation_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/math/quat.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"
#include "platform/scene/transform.h"

namespace redline {
namespace {

constexpr std::string_view kBaseColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";

// Component::getComponent is null exactly when the component sits on no object.
bool onAnObject(const Component& component) { return component.getComponent<Component>() != nullptr; }

// Every emitter on the objects below the one `emitter` sits on, at any depth.
template <typename Visit>
void forEachEmitterBelow(const ParticleEmitter& emitter, Visit visit) {
    if (!onAnObject(emitter)) return;
    const auto walk = [&visit](auto& self, const SceneObject& object) -> void {
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            const SceneObject& child = *object.child(i);
            for (ParticleEmitter* below : child.getComponents<ParticleEmitter>()) visit(*below);
            self(self, child);
        }
    };
    walk(walk, emitter.object());
}

// Where a component's object is in the world; a component on no object sits at the origin.
Vec3 worldPosition(const Component& component) {
    return onAnObject(component) ? component.transform().position() : Vec3::zero();
}

Quat worldRotation(const Component& component) {
    return onAnObject(component) ? component.transform().rotation() : Quat::identity();
}

// The index-th output of a splitmix64 sequence: neighbouring indices give unrelated bits.
std::uint64_t mixBits(std::uint64_t index) {
    std::uint64_t x = (index + 1) * 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// 32 hash bits as a number in [-1, 1].
float signedUnit(std::uint64_t bits) {
    return static_cast<float>(static_cast<double>(bits & 0xffffffffULL) / 4294967295.0 * 2.0 - 1.0);
}

// Sideways drift as a fraction of the speed: up to about 8° off the emission direction, enough
// that a stream reads as smoke rather than a rod.
constexpr float kSpread = 0.15f;

// The velocity, in the object's frame, of the particle with this birth index: startSpeed along the
// emission direction plus a sideways drift that depends on the index alone, so runs repeat.
Vec3 localVelocity(EmitDirection direction, float speed, std::uint64_t index) {
    const std::uint64_t bits = mixBits(index);
    const float across = signedUnit(bits) * kSpread;
    const float other = signedUnit(bits >> 32) * kSpread;
    return (direction == EmitDirection::Backward ? Vec3{across, other, -1} : Vec3{across, 1, other}) * speed;
}

}  // namespace

Color Material::getColor(std::string_view property) const {
    if (property == kBaseColor) return color;
    if (property == kEmissionColor) return emission;
    const auto found = extra_.find(property);
    return found == extra_.end() ? Color{0, 0, 0, 1} : found->second;
}

void Material::setColor(std::string_view property, Color value) {
    if (property == kBaseColor) {
        color = value;
    } else if (property == kEmissionColor) {
        emission = value;
    } else {
        extra_.insert_or_assign(std::string(property), value);
    }
}

void Material::describe(Describe<Material>& d) {
    d.field("color", &Material::color)
        .field("emission", &Material::emission)
        .field("smoothness", &Material::smoothness);
}

void ParticleEmitter::play() {
    setPlaying(true);
    forEachEmitterBelow(*this, [](ParticleEmitter& emitter) { emitter.setPlaying(true); });
}

void ParticleEmitter::stop() {
    setPlaying(false);
    forEachEmitterBelow(*this, [](ParticleEmitter& emitter) { emitter.setPlaying(false); });
}

void ParticleEmitter::setPlaying(bool playing) {
    if (playing_ == playing) return;
    playing_ = playing;
    pending_ = 0;
}

void ParticleEmitter::advance(float seconds) {
    if (!(seconds > 0)) return;
    const double start = clock_;
    clock_ += static_cast<double>(seconds);
    const Vec3 here = worldPosition(*this);
    const Vec3 before = lastPosition_.value_or(here);
    lastPosition_ = here;

    if (playing_ && rateOverTime > 0) {
        const double rate = static_cast<double>(rateOverTime);
        const double due = pending_ + rate * static_cast<double>(seconds);
        // The tolerance keeps sums of float frame times from losing a particle to rounding.
        const double whole = std::floor(due + 1e-6);
        // A full emitter drops the particles it has no room for.
        const double room = static_cast<double>(kMaxParticles - live_.size());
        const auto born = static_cast<std::size_t>(std::min(whole, room));
        const Quat rotation = worldRotation(*this);
        // Particle k of this step is born when the running emission count passes a whole number.
        for (std::size_t k = 1; k <= born; ++k) {
            const double birth = std::min(clock_, start + (static_cast<double>(k) - pending_) / rate);
            const auto along = static_cast<float>((birth - start) / static_cast<double>(seconds));
            live_.push_back({birth, lerp(before, here, along),
                             rotation * localVelocity(direction, startSpeed, emitted_++)});
        }
        pending_ = std::max(0.0, due - whole);
    }

    const double life = lifetime > 0 ? static_cast<double>(lifetime) : 0;
    while (!live_.empty() && clock_ - live_.front().birth >= life - 1e-9) live_.pop_front();
}

Particle ParticleEmitter::particle(const LiveParticle& live) const {
    const auto age = static_cast<float>(clock_ - live.birth);
    const float age01 = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    Color color = startColor;
    color.a *= 1 - age01;
    return {live.origin + live.velocity * age, age01, startSize * (1 + age01), color};
}

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
    d.field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("rateOverTime", &ParticleEmitter::rateOverTime)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("startSpeed", &ParticleEmitter::startSpeed)
        .field("startSize", &ParticleEmitter::startSize)
        .field("startColor", &ParticleEmitter::startColor)
        .field("direction", &ParticleEmitter::direction,
               {{"up", EmitDirection::Up}, {"backward", EmitDirection::Backward}});
}

void ParticleEmitter::onAttach() {
    if (playOnAwake) play();
    enrolInPresentationClock(*this, advanceAs<ParticleEmitter>, ReadBy::Renderer);
}

void ParticleEmitter::onDetach() { leavePresentationClock(*this); }

void ParticleEmitter::onActiveChanged(bool activeInHierarchy) {
    // A hidden object may be moved anywhere; its next particles must not be strewn along the way.
    lastPosition_.reset();
    presentationActiveChanged(*this, activeInHierarchy);
}

float Trail::age01(const TrailPoint& point) const {
    if (!(time > 0)) return 1;
    return std::clamp(static_cast<float>((clock_ - point.laidAt) / static_cast<double>(time)), 0.0f, 1.0f);
}

void Trail::advance(float seconds) {
    if (!(seconds > 0)) return;
    clock_ += static_cast<double>(seconds);
    if (emitting)
        lay(worldPosition(*this));
    else
        stripOpen_ = false;

    const double life = time > 0 ? static_cast<double>(time) : 0;
    while (!strips_.empty() && clock_ - strips_.front().front().laidAt >= life - 1e-9) retireOldest();
}

void Trail::lay(Vec3 position) {
    if (!stripOpen_ || strips_.empty()) strips_.emplace_back();
    stripOpen_ = true;
    TrailStrip& strip = strips_.back();
    const TrailPoint point{position, clock_};
    const std::size_t n = strip.size();
    // The newest point slides along with the object until it is a spacing past the one before;
    // there it stays, and the next point becomes the new head.
    if (n >= 2 && distance(strip[n - 2].position, strip[n - 1].position) < kPointSpacing) {
        strip.back() = point;
        return;
    }
    strip.push_back(point);
    ++pointCount_;
    if (pointCount_ > kMaxPoints) retireOldest();
}

void Trail::retireOldest() {
    strips_.front().pop_front();
    --pointCount_;
    if (strips_.front().empty()) strips_.pop_front();
}

void Trail::onAttach() { enrolInPresentationClock(*this, advanceAs<Trail>, ReadBy::Renderer); }

void Trail::onDetach() { leavePresentationClock(*this); }

void Trail::onActiveChanged(bool activeInHierarchy) {
    // Shown again, perhaps somewhere else: the next point starts a strip of its own.
    stripOpen_ = false;
    presentationActiveChanged(*this, activeInHierarchy);
}

void Trail::describe(Describe<Trail>& d) {
    d.field("emitting", &Trail::emitting)
        .field("time", &Trail::time)
        .field("width", &Trail::width)
        .field("color", &Trail::color);
}

void MeshShape::describe(Describe<MeshShape>& d) {
    d.field("shape", &MeshShape::shape,
            {{"box", PrimitiveShape::Box},
             {"cylinder", PrimitiveShape::Cylinder},
             {"sphere", PrimitiveShape::Sphere},
             {"plane", PrimitiveShape::Plane}})
        .field("size", &MeshShape::size)
        .field("center", &MeshShape::center);
}

void ModelShape::describe(Describe<ModelShape>& d) { d.field("mesh", &ModelShape::mesh); }

void ContactShadow::describe(Describe<ContactShadow>& d) {
    d.field("size", &ContactShadow::size).field("opacity", &ContactShadow::opacity);
}

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<MeshShape>("meshShape");
    registry.add<ModelShape>("modelShape");
    registry.add<ContactShadow>("contactShadow").check("opacity", atLeast(0));
    registry.add<Material>("material");
    registry.add<ParticleEmitter>("particleEmitter");
    registry.add<Trail>("trail");
    registry.add<Camera>("camera");
}

}  // namespace redline
