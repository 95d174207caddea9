#include "platform/render/effect_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/scene/transform.h"

namespace redline {
namespace {

// Particles are soft discs: full colour at the centre fading to clear at the rim, which lies a
// little beyond half the particle's size so the visible puff is about that size.
constexpr std::uint32_t kBillboardRim = 8;  // vertices round the rim
constexpr float kBillboardRadius = 0.65f;   // × the particle's size

constexpr float kRibbonLift = 0.02f;  // m above the points, so the ribbon never fights the road
// Points closer than this to the last one drawn would only make slivers.
constexpr float kMergeDistance = 0.01f;  // m

Color withAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The horizontal unit vector to the right of travel from `from` to `to`; none when they lie one
// above the other.
std::optional<Vec3> rightOfTravel(Vec3 from, Vec3 to) {
    const Vec3 along{to.x - from.x, 0, to.z - from.z};
    const Vec3 right = cross(Vec3::up(), along).normalized();
    if (right == Vec3::zero()) return std::nullopt;
    return right;
}

void appendStrip(Mesh& into, const Trail& trail, const TrailStrip& strip) {
    std::vector<const TrailPoint*> points;
    for (const TrailPoint& point : strip)
        if (points.empty() || distance(points.back()->position, point.position) >= kMergeDistance)
            points.push_back(&point);
    if (points.size() < 2) return;

    // Each point's across direction follows the travel through it, from its neighbours; where that
    // is undefined (a climb straight up), the direction of the nearest point before it serves.
    const std::size_t n = points.size();
    std::vector<std::optional<Vec3>> across(n);
    for (std::size_t i = 0; i < n; ++i)
        across[i] = rightOfTravel(points[i == 0 ? 0 : i - 1]->position, points[i + 1 == n ? i : i + 1]->position);
    const auto firstKnown = std::find_if(across.begin(), across.end(), [](const auto& a) { return a.has_value(); });
    if (firstKnown == across.end()) return;
    Vec3 right = **firstKnown;

    const float halfWidth = trail.width / 2;
    const Vec3 lift = Vec3::up() * kRibbonLift;
    std::uint32_t previousLeft = 0;
    for (std::size_t i = 0; i < n; ++i) {
        right = across[i].value_or(right);
        const Vec3 centre = points[i]->position + lift;
        const Color color = withAlpha(trail.color, trail.color.a * (1 - trail.age01(*points[i])));
        const std::uint32_t left = into.addVertex(centre - right * halfWidth, Vec3::up(), color);
        into.addVertex(centre + right * halfWidth, Vec3::up(), color);
        if (i > 0) {
            // Counter-clockwise seen from above: back left, back right, front right, front left.
            into.addTriangle(previousLeft, previousLeft + 1, left + 1);
            into.addTriangle(previousLeft, left + 1, left);
        }
        previousLeft = left;
    }
}

// A contact shadow is rings of a rounded rectangle (a superellipse of this power), their darkness
// falling from the full opacity in the middle to clear at the rim.
constexpr std::uint32_t kShadowRim = 24;  // vertices round each ring
constexpr float kShadowRoundness = 4;
struct ShadowRing {
    float reach;  // × the half size
    float dark;   // × the opacity
};
constexpr ShadowRing kShadowRings[] = {{0.55f, 1}, {0.8f, 0.6f}, {1, 0}};

// The point of the unit superellipse at `angle`, turning from +x towards +z.
Vec3 roundedRectangle(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const auto bend = [](float v) { return std::copysign(std::pow(std::fabs(v), 2 / kShadowRoundness), v); };
    return {bend(c), 0, bend(s)};
}

}  // namespace

void appendContactShadow(Mesh& into, const ContactShadow& shadow) {
    if (!(shadow.opacity > 0) || !(shadow.size.x > 0) || !(shadow.size.y > 0)) return;
    const Transform& place = shadow.transform();
    const Vec3 up = place.up();
    const Vec3 half{shadow.size.x / 2, 0, shadow.size.y / 2};
    const Color black{0, 0, 0, std::min(shadow.opacity, 1.0f)};
    const std::uint32_t centre = into.addVertex(place.position(), up, black);
    for (const ShadowRing& ring : kShadowRings)
        for (std::uint32_t k = 0; k < kShadowRim; ++k) {
            const Vec3 local = scale(roundedRectangle(6.2831853f * static_cast<float>(k) / kShadowRim), half) * ring.reach;
            into.addVertex(place.position() + place.rotation() * local, up, withAlpha(black, black.a * ring.dark));
        }
    // Counter-clockwise seen from above: the fan about the middle, then a band between each two rings.
    for (std::uint32_t k = 0; k < kShadowRim; ++k) into.addTriangle(centre, centre + 1 + k, centre + 1 + (k + 1) % kShadowRim);
    for (std::uint32_t r = 0; r + 1 < std::size(kShadowRings); ++r) {
        const std::uint32_t inner = centre + 1 + r * kShadowRim;
        const std::uint32_t outer = inner + kShadowRim;
        for (std::uint32_t k = 0; k < kShadowRim; ++k) {
            const std::uint32_t next = (k + 1) % kShadowRim;
            into.addTriangle(inner + k, outer + k, outer + next);
            into.addTriangle(inner + k, outer + next, inner + next);
        }
    }
}

void appendParticleBillboards(Mesh& into, const ParticleEmitter& emitter, Vec3 cameraRight, Vec3 cameraUp) {
    // The camera looks along cross(right, up) in this frame; the discs face back at it.
    const Vec3 towardsCamera = cross(cameraUp, cameraRight).normalized();
    emitter.forEachParticle([&](const Particle& particle) {
        const float radius = particle.size * kBillboardRadius;
        const std::uint32_t centre = into.addVertex(particle.position, towardsCamera, particle.color);
        // The rim counter-clockwise as the camera sees it, starting to the right of the centre.
        for (std::size_t k = 0; k < kBillboardRim; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kBillboardRim;
            const Vec3 offset = cameraRight * (radius * std::cos(angle)) + cameraUp * (radius * std::sin(angle));
            into.addVertex(particle.position + offset, towardsCamera, withAlpha(particle.color, 0));
        }
        for (std::uint32_t k = 0; k < kBillboardRim; ++k)
            into.addTriangle(centre, centre + 1 + k, centre + 1 + (k + 1) % kBillboardRim);
    });
}

void appendTrailRibbon(Mesh& into, const Trail& trail) {
    for (const TrailStrip& strip : trail.strips()) appendStrip(into, trail, strip);
}

}  // namespace redline
