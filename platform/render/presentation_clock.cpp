#include "platform/render/presentation_clock.h"

#include "platform/audio/sound.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace redline {

void PresentationClock::frameEnd(Scene& scene) {
    const float seconds = scene.time().frameDeltaTime();
    // Walking every object each frame is fine at the game's scale; a registry of emitters,
    // trails and sources kept by attach and detach would replace it if scenes grow large.
    for (const SceneObject* object : scene.objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        for (ParticleEmitter* emitter : object->getComponents<ParticleEmitter>()) emitter->advance(seconds);
        for (Trail* trail : object->getComponents<Trail>()) trail->advance(seconds);
        for (SoundSource* source : object->getComponents<SoundSource>()) source->advance(seconds);
    }
}

}  // namespace redline
