#include "tools/content/scenery.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/math/quat.h"

namespace redline::content {
namespace {

constexpr float kTreeSpacing = 38;  // m of road between trees on one side
constexpr float kTreeBand = 30;     // m: how far beyond the clearance trees may stand

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

// The same scattering on every run: a small integer hash mapped to 0..1.
float scatter(std::uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<float>(n & 0xffffffU) / static_cast<float>(0xffffffU);
}

float round2(float v) { return std::round(v * 100) / 100; }

float distanceToLine(const ClosedSpline& line, Vec3 point) {
    float nearest = INFINITY;
    for (float s = 0; s < line.length(); s += 4) {
        const Vec3 d = line.point(s) - point;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    return nearest;
}

Json tree(int index, Vec3 at, float size) {
    const float height = 3 * size;
    const float green = 0.32f + 0.12f * scatter(static_cast<std::uint32_t>(index) * 7U + 3U);
    Json o{{"name", "Tree " + std::to_string(index)}, {"position", vec(round2(at.x), 0, round2(at.z))}};
    o["children"] = Json::array({part("trunk", vec(0, height * 0.5f, 0),
                                      Json::array({{{"type", "boxCollider"}, {"size", vec(0.5f, height, 0.5f)}},
                                                   meshShape("box", vec(0.5f, height, 0.5f)), material(0.35f, 0.22f, 0.12f, 0.1f)})),
                                 part("crown", vec(0, height + 1.5f * size, 0),
                                      Json::array({meshShape("sphere", vec(3.6f * size, 4.4f * size, 3.6f * size)),
                                                   material(0.12f, green, 0.1f, 0.15f)}))});
    return o;
}

Json gantry(const ClosedSpline& line, float roadHalfWidth) {
    const Vec3 start = line.point(0);
    const Vec3 heading = line.tangent(0);
    const Vec3 angles = Quat::lookRotation(Vec3{heading.x, 0, heading.z}).eulerAngles();
    const float span = 2 * roadHalfWidth + 2;
    Json o{{"name", "Start gantry"}, {"position", vec(round2(start.x), 0, round2(start.z))},
           {"rotation", vec(round2(angles.x), round2(angles.y), round2(angles.z))}};
    Json children = Json::array();
    for (const float side : {-1.0f, 1.0f})
        children.push_back(part(side < 0 ? "left post" : "right post", vec(side * span * 0.5f, 3.5f, 0),
                                Json::array({meshShape("box", vec(0.5f, 7, 0.5f)), material(0.85f, 0.85f, 0.88f, 0.6f)})));
    children.push_back(part("banner", vec(0, 6.5f, 0),
                            Json::array({meshShape("box", vec(span, 1.4f, 0.3f)),
                                         {{"type", "material"}, {"color", Json::array({0.75f, 0.06f, 0.05f})}, {"emission", Json::array({0.25f, 0.02f, 0.02f})}}})));
    o["children"] = children;
    return o;
}

}  // namespace

Json trackScenery(const ClosedSpline& line, float clearance, float roadHalfWidth) {
    Json trees = Json::array();
    int index = 0;
    for (float s = kTreeSpacing * 0.5f; s < line.length(); s += kTreeSpacing) {
        for (const float side : {-1.0f, 1.0f}) {
            const auto n = static_cast<std::uint32_t>(index);
            const Vec3 across = cross(Vec3::up(), line.tangent(s)).normalized() * side;
            const float along = s + (scatter(n * 3U) - 0.5f) * kTreeSpacing * 0.6f;
            const Vec3 at = line.point(along) + across * (clearance + 2 + kTreeBand * scatter(n * 3U + 1U));
            ++index;
            if (distanceToLine(line, at) < clearance) continue;
            trees.push_back(tree(index, at, 0.8f + 0.6f * scatter(n * 3U + 2U)));
        }
    }
    Json scenery{{"name", "Scenery"}, {"children", trees}};
    scenery["children"].push_back(gantry(line, roadHalfWidth));
    return scenery;
}

Json showroom() {
    Json room{{"name", "Showroom"}};
    Json children = Json::array();
    children.push_back(part("back wall", vec(0, 6, 14), Json::array({meshShape("box", vec(60, 12, 0.5f)), material(0.16f, 0.17f, 0.2f, 0.2f)})));
    for (const float side : {-1.0f, 1.0f})
        children.push_back(part(side < 0 ? "left wall" : "right wall", vec(side * 16, 6, 0),
                                Json::array({meshShape("box", vec(0.5f, 12, 40)), material(0.14f, 0.15f, 0.18f, 0.2f)})));
    for (int i = 0; i < 3; ++i)
        children.push_back(part("light strip " + std::to_string(i), vec(0, 2.5f + 2.5f * static_cast<float>(i), 13.7f),
                                Json::array({meshShape("box", vec(24, 0.12f, 0.1f)),
                                             {{"type", "material"}, {"color", Json::array({1, 0.55f, 0.2f})}, {"emission", Json::array({1.6f, 0.7f, 0.2f})}}})));
    room["children"] = children;
    return room;
}

}  // namespace redline::content
