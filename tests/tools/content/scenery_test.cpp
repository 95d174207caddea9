// Solid scenery beside the road: the content tool refuses a map where any stands within the
// clearance, and places its own trees beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/geometry/spline.h"
#include "tools/content/scenery.h"

namespace redline::content {
namespace {

constexpr float kRoadHalfWidth = 10;  // m, kerbs and verges included
constexpr float kClearance = 20;      // m beyond the road's edge

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

// A loop of radius 200 m about the origin: a point at distance r from the origin is |r - 200| from the line.
ClosedSpline ring() {
    std::vector<Vec3> points;
    for (int i = 0; i < 48; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / 48;
        points.push_back({200 * std::cos(a), 0, 200 * std::sin(a)});
    }
    return ClosedSpline(points);
}

// A tree as the tool builds one: its trunk, half a metre square, is what stops a car.
Json tree(const std::string& name, Json position) {
    Json trunk = part("trunk", vec(0, 1.5f, 0), Json::array({{{"type", "boxCollider"}, {"size", vec(0.5f, 3, 0.5f)}}}));
    Json o = part(name, std::move(position), Json::array());
    o["children"] = Json::array({trunk});
    return o;
}

Json scenery(Json children) { return {{"name", "Scenery"}, {"children", std::move(children)}}; }

TEST(SceneryClearance, NamesEverySolidObjectWithinTheClearanceWithItsDistance) {
    const ClosedSpline line = ring();
    // Outside the ring at radius 229.9: 29.9 m from the centre line, less the trunk's reach (0.35 m)
    // and the road's half width, leaves 19.5 m to the edge.
    Json close = tree("Tree 1", vec(229.9f, 0, 0));
    Json clear = tree("Tree 2", vec(0, 0, 232));  // 21.6 m from the edge
    Json inside = tree("Tree 3", vec(0, 0, -175));  // inside the ring: 14.6 m
    // A post standing well clear, turned so that its solid arm reaches back over the verge.
    Json arm = part("arm", vec(0, 0, 30), Json::array({{{"type", "boxCollider"}, {"size", vec(1, 1, 1)}}}));
    Json post = part("Post", vec(-250, 0, 0), Json::array());
    post["rotation"] = vec(0, 90, 0);
    post["children"] = Json::array({arm});
    // What cannot stop a car may stand anywhere: a trigger volume and a mesh without a collider.
    Json trigger = part("Finish", vec(200, 0, 0), Json::array({{{"type", "boxCollider"}, {"isTrigger", true}, {"size", vec(32, 4, 2)}}}));
    Json banner = part("Banner", vec(0, 6, 200), Json::array({meshShape("box", vec(24, 1, 0.3f))}));

    const auto faults = sceneryTooClose(scenery(Json::array({close, clear, inside, post, trigger, banner})), line,
                                        kRoadHalfWidth, kClearance);
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "'Scenery/Tree 1/trunk' stands 19.5 m from the road's edge, within the 20.0 m clearance",
                          "'Scenery/Tree 3/trunk' stands 14.6 m from the road's edge, within the 20.0 m clearance",
                          "'Scenery/Post/arm' stands 9.3 m from the road's edge, within the 20.0 m clearance"}));
}

TEST(SceneryClearance, TheToolsTreesStandBeyondItOnALoopThatPassesCloseToItself) {
    // A long, narrow loop whose two straights run 80 m apart: the trees between them must keep
    // clear of both, not only of the stretch they were placed beside.
    const ClosedSpline line({{0, 0, 0}, {0, 0, 400}, {40, 0, 440}, {80, 0, 400}, {80, 0, 0}, {40, 0, -40}});
    const Json placed = trackScenery(line, kRoadHalfWidth);
    EXPECT_GT(placed["children"].size(), 10u);
    EXPECT_EQ(sceneryTooClose(placed, line, kRoadHalfWidth, sceneryClearance()), std::vector<std::string>{});
}

// The maps as shipped, read back from their files: the road from its control points and widths.
TEST(SceneryClearance, TheShippedMapsKeepItEverywhere) {
    for (const char* map : {"superMarioMap", "ComunityMap"}) {
        std::ifstream file(std::string(REDLINE_CONTENT_DIR "/scenes/") + map + ".json");
        const Json scene = Json::parse(std::string(std::istreambuf_iterator<char>(file), {}), nullptr, true, true);
        const Json* road = nullptr;
        const Json* placed = nullptr;
        for (const Json& object : scene["objects"]) {
            if (object["name"] == "Road") road = &object["components"][0];
            if (object["name"] == "Scenery") placed = &object;
        }
        ASSERT_TRUE(road && placed) << map;
        std::vector<Vec3> points;
        for (const Json& p : (*road)["controlPoints"]) points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        const float halfSurface = (*road)["width"].get<float>() / 2 + (*road)["kerbWidth"].get<float>() + (*road)["shoulderWidth"].get<float>();
        EXPECT_EQ(sceneryTooClose(*placed, ClosedSpline(points), halfSurface, sceneryClearance()), std::vector<std::string>{}) << map;
    }
}

}  // namespace
}  // namespace redline::content
