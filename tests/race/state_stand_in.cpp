// TEMPORARY: the few interface, render and sound functions the race code calls, until the real ones
// are built. Delete this file and its targets in CMakeLists.txt when they arrive.
#include <algorithm>

#include "platform/scene/component_registry.h"

#include "platform/audio/sound.h"
#include "platform/render/render_components.h"
#include "platform/ui/widgets.h"

namespace redline {

void TextLabel::describe(Describe<TextLabel>&) {}
void Panel::describe(Describe<Panel>&) {}
void Slider::describe(Describe<Slider>&) {}
// A value beyond either end is stored as that end. std::clamp requires minValue <= maxValue;
// otherwise the behaviour is undefined.
void Slider::setValue(float value) { value_ = std::clamp(value, minValue, maxValue); }

// The strings are the keys by which the registry finds a type, so renaming one breaks whatever
// looks it up by name.
void registerUiComponents(ComponentRegistry& registry) {
    registry.add<TextLabel>("textLabel");
    registry.add<Panel>("panel");
    registry.add<Slider>("slider");
}

// Two properties live in their own fields and the others in extra_. A name that was never set
// yields a default Color, which the caller cannot tell from a stored one, and the lookup adds no
// entry.
Color Material::getColor(std::string_view property) const {
    if (property == "_EmissionColor") return emission;
    if (property == "_Color") return color;
    const auto found = extra_.find(property);
    return found == extra_.end() ? Color{} : found->second;
}

// The special names must match those in getColor, or a colour would be written to one place and
// read from another. Setting a name again replaces its colour, and the key is copied, so the view
// need not outlive the call.
void Material::setColor(std::string_view property, Color value) {
    if (property == "_EmissionColor")
        emission = value;
    else if (property == "_Color")
        color = value;
    else
        extra_.insert_or_assign(std::string(property), value);
}

void Material::describe(Describe<Material>&) {}
void ParticleEmitter::describe(Describe<ParticleEmitter>&) {}
void ParticleEmitter::onAttach() {}
void ParticleEmitter::play() { playing_ = true; }
void ParticleEmitter::stop() { playing_ = false; }
void Trail::describe(Describe<Trail>&) {}

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Material>("material");
    registry.add<ParticleEmitter>("particleEmitter");
    registry.add<Trail>("trail");
}

void SoundSource::describe(Describe<SoundSource>&) {}
void SoundSource::onAttach() {}
// Calling this while already playing starts again from time 0, whereas stop() leaves time_ where
// it was.
void SoundSource::play() {
    playing_ = true;
    time_ = 0;
}
void SoundSource::stop() { playing_ = false; }

void registerAudioComponents(ComponentRegistry& registry) { registry.add<SoundSource>("soundSource"); }

}  // namespace redline
