#pragma once
// What the renderer draws, as plain state the game sets: materials with named colour properties,
// particle emitters and trails. A headless run keeps the same state and draws nothing; one that will
// never draw a frame keeps the emitters' and trails' flags but no particles or trail points.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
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

// Which way an emitter sends its particles, in the frame of its object.
enum class EmitDirection {
    Up,        // smoke and dust rise
    Backward,  // along -forward: out of an exhaust
};

// One live particle as the renderer draws it.
struct Particle {
    Vec3 position;  // world, m
    float age01;    // 0 just born .. 1 at the end of its lifetime
    float size;     // m across; grows to twice startSize over the lifetime
    Color color;    // startColor, its alpha fading to 0 at the end of the lifetime
};

// Emits billboard particles. Playing an emitter plays the emitters below it in the hierarchy;
// stopping one (with those below it) only ends emission: live particles finish their lifetime.
// Particles live in world space: each leaves from where its object was at its birth and keeps its
// own velocity, so a moving car leaves a stream behind it.
class ParticleEmitter : public Component {
public:
    bool playOnAwake = false;
    float rateOverTime = 10;  // particles per second while playing
    float lifetime = 1;       // s
    float startSpeed = 1;     // m/s
    float startSize = 0.5f;   // m
    Color startColor{1, 1, 1, 1};
    EmitDirection direction = EmitDirection::Up;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Particles alive now.
    int liveParticles() const { return static_cast<int>(live_.size()); }
    // Calls visit(const Particle&) for every live particle, oldest first.
    template <typename Visit>
    void forEachParticle(Visit visit) const {
        for (const LiveParticle& live : live_) visit(particle(live));
    }
    // The presentation clock's step each frame: emission and ageing over `seconds`. Particles are
    // born evenly spread at rateOverTime and retire once `lifetime` old; at most kMaxParticles live.
    // A particle born part-way through the step leaves from the same part of the way between the
    // object's positions at the two ends of the step.
    void advance(float seconds);
    static constexpr std::size_t kMaxParticles = 10000;
    static void describe(Describe<ParticleEmitter>& d);

protected:
    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool activeInHierarchy) override;

private:
    struct LiveParticle {
        double birth;   // s on this emitter's clock
        Vec3 origin;    // world, m
        Vec3 velocity;  // world, m/s
    };
    void setPlaying(bool playing);
    Particle particle(const LiveParticle& live) const;

    bool playing_ = false;
    double clock_ = 0;                  // s this emitter has been advanced
    double pending_ = 0;                // fractional particles carried between steps
    std::uint64_t emitted_ = 0;         // particles born so far; seeds each one's spread
    std::optional<Vec3> lastPosition_;  // the object's world position at the end of the last step
    std::deque<LiveParticle> live_;     // oldest first
};

// A point of a trail's ribbon.
struct TrailPoint {
    Vec3 position;  // world, m
    double laidAt;  // s on the trail's clock
};
// Points laid without a break, oldest first.
using TrailStrip = std::deque<TrailPoint>;

// A ribbon left behind a moving point while `emitting` is on (skid marks). Each step while
// emitting lays the object's world position; points retire once `time` old. Switching emission
// off ends the strip, so the next emission starts a new one instead of bridging the gap.
class Trail : public Component {
public:
    bool emitting = false;
    float time = 3;        // s a trail segment stays visible
    float width = 0.25f;   // m
    Color color{0.05f, 0.05f, 0.05f, 0.8f};

    // Strips oldest first; the last one is still growing while emitting.
    const std::deque<TrailStrip>& strips() const { return strips_; }
    std::size_t pointCount() const { return pointCount_; }
    // 0 for a point laid just now .. 1 for one about to retire.
    float age01(const TrailPoint& point) const;
    // The presentation clock's step each frame: lays and retires points over `seconds`.
    void advance(float seconds);
    // Points closer than this to the one before are not kept, but the newest one always is: it
    // slides along with the object until it is this far from the point before it.
    static constexpr float kPointSpacing = 0.1f;  // m
    // A long drift drops its oldest points rather than growing without bound.
    static constexpr std::size_t kMaxPoints = 4096;
    static void describe(Describe<Trail>& d);

protected:
    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool activeInHierarchy) override;

private:
    void lay(Vec3 position);
    void retireOldest();

    double clock_ = 0;        // s this trail has been advanced
    bool stripOpen_ = false;  // the last step laid a point and the next one continues its strip
    std::size_t pointCount_ = 0;
    std::deque<TrailStrip> strips_;
};

// A soft dark blob on the ground under a car, so that it reads as standing on the road: it lies in
// its object's horizontal plane, darkest in the middle and fading out towards the rim of a rounded
// rectangle `size` across (x) and long (z). Drawn with the trails, blended over the ground.
class ContactShadow : public Component {
public:
    Vec2 size{2, 4};       // m: across (x) and along (z) the object, out to where it has faded
    float opacity = 0.6f;  // 0..1: how dark the middle is

    static void describe(Describe<ContactShadow>& d);
};

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace redline
