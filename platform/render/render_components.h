#pragma once
// What the renderer draws, as plain state the game sets: materials with named colour properties,
// particle emitters and trails. A headless run keeps the same state and draws nothing.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/math/vec.h"
#include "platform/scene/describe.h"

namespace redline {

class ComponentRegistry;

// The surface of the mesh on its object. Each object has its own instance, so one car's brake
// lights never light another's. "_Color" is the base colour, "_EmissionColor" glows (values above 1
// glow brighter).
class Material : public Component {
public:
    Color color{1, 1, 1, 1};     // "_Color"
    Color emission{0, 0, 0, 1};  // "_EmissionColor"
    float smoothness = 0.5f;     // 0 matte .. 1 glossy

    // Named colour properties; unknown names are kept too, for shaders that read them.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    static void describe(Describe<Material>& d);

private:
    std::map<std::string, Color, std::less<>> extra_;
};

// Emits billboard particles. Playing an emitter plays the emitters below it in the hierarchy;
// stopping one (with those below it) only ends emission: live particles finish their lifetime.
class ParticleEmitter : public Component {
public:
    bool playOnAwake = false;
    float rateOverTime = 10;  // particles per second while playing
    float lifetime = 1;       // s
    float startSpeed = 1;     // m/s
    float startSize = 0.5f;   // m
    Color startColor{1, 1, 1, 1};

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Particles alive now: advanced by the particle system (or a headless clock) each frame.
    int liveParticles() const { return static_cast<int>(births_.size()); }
    // The renderer's and headless clock's step: emission and ageing over `seconds`. Particles are
    // born evenly spread at rateOverTime and retire once `lifetime` old; at most kMaxParticles live.
    void advance(float seconds);
    static constexpr std::size_t kMaxParticles = 10000;
    static void describe(Describe<ParticleEmitter>& d);

protected:
    void onAttach() override;

private:
    void setPlaying(bool playing);
    bool playing_ = false;
    double clock_ = 0;           // s this emitter has been advanced
    double pending_ = 0;         // fractional particles carried between steps
    std::deque<double> births_;  // clock times of the live particles, oldest first
};

// A ribbon left behind a moving point while `emitting` is on (skid marks).
class Trail : public Component {
public:
    bool emitting = false;
    float time = 3;        // s a trail segment stays visible
    float width = 0.25f;   // m
    Color color{0.05f, 0.05f, 0.05f, 0.8f};
    static void describe(Describe<Trail>& d);
};

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace redline
