#include "platform/render/render_components.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_registry.h"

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

    if (playing_ && rateOverTime > 0) {
        const double rate = static_cast<double>(rateOverTime);
        const double due = pending_ + rate * static_cast<double>(seconds);
        // The tolerance keeps sums of float frame times from losing a particle to rounding.
        const double whole = std::floor(due + 1e-6);
        // A full emitter drops the particles it has no room for.
        const double room = static_cast<double>(kMaxParticles - births_.size());
        const auto born = static_cast<std::size_t>(std::min(whole, room));
        // Particle k of this step is born when the running emission count passes a whole number.
        for (std::size_t k = 1; k <= born; ++k)
            births_.push_back(std::min(clock_, start + (static_cast<double>(k) - pending_) / rate));
        pending_ = std::max(0.0, due - whole);
    }

    const double life = lifetime > 0 ? static_cast<double>(lifetime) : 0;
    while (!births_.empty() && clock_ - births_.front() >= life - 1e-9) births_.pop_front();
}

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
    d.field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("rateOverTime", &ParticleEmitter::rateOverTime)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("startSpeed", &ParticleEmitter::startSpeed)
        .field("startSize", &ParticleEmitter::startSize)
        .field("startColor", &ParticleEmitter::startColor);
}

void ParticleEmitter::onAttach() {
    if (playOnAwake) play();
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

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<MeshShape>("meshShape");
    registry.add<Material>("material");
    registry.add<ParticleEmitter>("particleEmitter");
    registry.add<Trail>("trail");
    registry.add<Camera>("camera");
}

}  // namespace redline
