#include "tools/content/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/math/quat.h"
#include "tools/content/cars.h"

namespace redline::content {
namespace {

constexpr float kTreeSpacing = 38;  // m of road between trees on one side
constexpr float kTreeBand = 30;     // m: how far beyond the clearance trees may stand
constexpr float kTreeMargin = 2;    // m between the clearance and the nearest tree
// m past the road's edge an opponent may stray. It never brakes, so a bend too tight for its speed
// or a knock from another car sends it far over the grass before it steers back: in 2400 s autopilot
// races with nothing in the way the widest runs reached 48.5 m past the edge beyond the hairpin
// ComunityMap once had and 35.7 m on superMarioMap after a knock. The bends now hold the opponents'
// speeds, but a knock still can send one wide.
constexpr float kRunOff = 55;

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

// Across the ground from the nearest point of the whole loop, not only the stretch a point was placed by.
float distanceToLine(const ClosedSpline& line, Vec3 point) {
    const Vec3 d = line.point(line.nearestArcLength(point)) - point;
    return std::hypot(d.x, d.z);
}

Vec3 readVec3(const Json& object, const char* key, Vec3 fallback) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    return {found->at(0).get<float>(), found->at(1).get<float>(), found->at(2).get<float>()};
}

// How far a collider reaches across the ground from its object's origin.
float footprint(const Json& collider) {
    if (const auto size = collider.find("size"); size != collider.end())
        return 0.5f * std::hypot(size->at(0).get<float>(), size->at(2).get<float>());
    return collider.value("radius", 0.0f);
}

bool isSolidCollider(const Json& component) {
    const std::string type = component.value("type", "");
    return type.ends_with("Collider") && !component.value("isTrigger", false);
}

void collectTooClose(const Json& object, const std::string& parentPath, Vec3 parentPosition, Quat parentRotation,
                     const ClosedSpline& line, float roadHalfWidth, float clearance, std::vector<std::string>& faults) {
    const std::string path = parentPath + object.value("name", "?");
    const Vec3 position = parentPosition + parentRotation * readVec3(object, "position", {});
    const Quat rotation = parentRotation * Quat::euler(readVec3(object, "rotation", {}));
    for (const Json& component : object.value("components", Json::array())) {
        if (!isSolidCollider(component)) continue;
        const float fromEdge = distanceToLine(line, position) - footprint(component) - roadHalfWidth;
        if (fromEdge <= clearance) {
            char message[300];
            std::snprintf(message, sizeof message, "'%s' stands %.1f m from the road's edge, within the %.1f m clearance",
                          path.c_str(), static_cast<double>(fromEdge), static_cast<double>(clearance));
            faults.emplace_back(message);
        }
    }
    for (const Json& child : object.value("children", Json::array()))
        collectTooClose(child, path + "/", position, rotation, line, roadHalfWidth, clearance, faults);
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

float sceneryClearance() {
    const auto& cars = carLineUp();
    const auto widest = std::max_element(cars.begin(), cars.end(), [](const CarSpec& a, const CarSpec& b) { return a.width < b.width; });
    return widest->width + kRunOff;
}

Json trackScenery(const ClosedSpline& line, float roadHalfWidth) {
    const float clearance = roadHalfWidth + sceneryClearance();  // from the centre line
    Json trees = Json::array();
    int index = 0;
    for (float s = kTreeSpacing * 0.5f; s < line.length(); s += kTreeSpacing) {
        for (const float side : {-1.0f, 1.0f}) {
            const auto n = static_cast<std::uint32_t>(index);
            const Vec3 across = cross(Vec3::up(), line.tangent(s)).normalized() * side;
            const float along = s + (scatter(n * 3U) - 0.5f) * kTreeSpacing * 0.6f;
            const Vec3 at = line.point(along) + across * (clearance + kTreeMargin + kTreeBand * scatter(n * 3U + 1U));
            ++index;
            if (distanceToLine(line, at) < clearance + kTreeMargin) continue;
            trees.push_back(tree(index, at, 0.8f + 0.6f * scatter(n * 3U + 2U)));
        }
    }
    Json scenery{{"name", "Scenery"}, {"children", trees}};
    scenery["children"].push_back(gantry(line, roadHalfWidth));
    return scenery;
}

std::vector<std::string> sceneryTooClose(const Json& scenery, const ClosedSpline& line, float roadHalfWidth,
                                         float clearance) {
    std::vector<std::string> faults;
    collectTooClose(scenery, "", {}, Quat::identity(), line, roadHalfWidth, clearance, faults);
    return faults;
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
