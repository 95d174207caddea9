/*
 * Drives agents over a mesh built in a headless world and judges them by path lengths, flags and
 * positions. A typical test places ground, obstacles and agents, then runs a frame, which builds
 * the mesh and puts the agents on it. Destinations are set after that frame, and further frames
 * run until the path is known or walked. Each test or table row that needs a world of its own
 * makes a new fixture, so no mesh carries over. Expected distances leave room for the coarse cells
 * and the agent's radius.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spline_road.h"
#include "platform/scene/component_registry.h"
#include "tests/platform/navigation/navigation_fixture.h"

namespace redline::testing {
namespace {

Vec3 positionOf(const NavAgent& agent) { return agent.object().transform().position(); }

// The length of the path the agent is given from `from` to `to`, once it is known.
float pathLength(NavigationFixture& f, Vec3 from, Vec3 to) {
    // The frame before setDestination lets the mesh be built and the new agent join it. The
    // distance is read as soon as the path is known, when the agent has hardly moved, so it stands
    // for the whole length. If the path is still pending after the helper's 30 frames, the result
    // is whatever the agent reports then.
    NavAgent& walker = f.agent(from);
    f.world.frame();
    walker.setDestination(to);
    f.untilPathKnown(walker);
    return walker.remainingDistance();
}

TEST(Navigation, OnlyStaticSolidActiveSceneryOnTheMeshLayersBlocksTheWay) {
    struct Row {
        const char* what;
        // Runs before the first frame, so the mesh is built from the changed scene and not from
        // the plain wall.
        std::function<void(NavigationMesh&, BoxCollider&)> change;
        bool blocks;
    };
    const Row rows[] = {
        {"a static box", [](NavigationMesh&, BoxCollider&) {}, true},
        {"a trigger volume", [](NavigationMesh&, BoxCollider& wall) { wall.isTrigger = true; }, false},
        {"a box with a rigid body", [](NavigationMesh&, BoxCollider& wall) { wall.object().addComponent<RigidBody>(); }, false},
        {"an inactive box", [](NavigationMesh&, BoxCollider& wall) { wall.object().setActive(false); }, false},
        {"a box on a layer the mesh leaves out",
         [](NavigationMesh& mesh, BoxCollider& wall) {
             // Layer n is bit n of the mask: clearing bit 5 leaves out this wall and keeps the
             // ground, which stays on its default layer.
             wall.layer = 5;
             mesh.layerMask = ~(1 << 5);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NavigationFixture f;
        NavigationMesh& mesh = f.flatGround();
        BoxCollider& wall = f.block({0, 1, 0}, {12, 2, 0.5f}, "Wall");
        row.change(mesh, wall);
        const float length = pathLength(f, {0, 0, -6}, {0, 0, 6});
        // The wall reaches from x = −6 to 6. Straight through it is 12 m; round an end it is at
        // least 2 · √(6² + 6²) ≈ 17 m. The limits of 15 and 12 ± 0.3 therefore tell the two ways
        // apart without relying on the exact route.
        if (row.blocks)
            EXPECT_GT(length, 15.0f);  // round an end of the wall, not through it
        else
            EXPECT_NEAR(length, 12.0f, 0.3f);
    }
}

TEST(Navigation, FloorsAreRoadsPlanesAndBoxTopsButNotTheInsideOfABox) {
    NavigationFixture f;
    f.flatGround();
    // Centre 0.5 and height 1 put the top at y = 1, where the table's agent stands. The shed
    // likewise reaches from y = 0 to 3, so its agent at y = 0 is inside at floor level.
    f.block({5, 0.5f, 5}, {4, 1, 4}, "Step");    // too high to climb; its top is a floor of its own
    f.block({-5, 1.5f, -5}, {4, 3, 4}, "Shed");  // taller than an agent: room inside, were it hollow
    auto road = std::make_unique<SplineRoad>();
    // Twelve points, 30° apart, on a circle of radius 12. With a width of 6 the road covers radii
    // from 9 to 15.
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 12;
        road->controlPoints.push_back({12 * std::cos(angle), 0, 12 * std::sin(angle)});
    }
    road->width = 6;
    SceneObject& roadObject = f.scene().createObject("Road");
    // Moved by 40, the ring's near edge is at x = 25 and its first control point at x = 52. The
    // plane's part of the mesh ends at x = 10, so x = 18 lies in the gap. The road counts as floor
    // although it is outside the mesh's 20 × 20 m.
    roadObject.transform().setPosition({40, 0, 0});
    roadObject.addComponent(std::move(road));

    const struct {
        const char* where;
        Vec3 position;
        bool onMesh;
    } rows[] = {
        {"on the plane", {0, 0, 0}, true},
        {"on the road", {52, 0, 0}, true},
        {"between plane and road", {18, 0, 0}, false},
        {"on top of the step", {5, 1, 5}, true},
        {"inside the shed", {-5, 0, -5}, false},
    };
    // Each agent is named after its row, which is how the check below finds it again. All are
    // placed before the frame, so one build serves every row.
    for (const auto& row : rows) f.agent(row.position, row.where);
    f.world.frame();
    ASSERT_TRUE(f.navigation->hasMesh());
    for (const auto& row : rows)
        EXPECT_EQ(f.scene().find(row.where)->getComponent<NavAgent>()->onMesh(), row.onMesh) << row.where;
}

TEST(Navigation, WalksRoundAnObstacleAndTheRemainingDistanceFallsToTheEnd) {
    NavigationFixture f;
    f.flatGround();
    f.block({0, 1, 0}, {12, 2, 0.5f}, "Wall");
    NavAgent& walker = f.agent({0, 0, -6});
    f.world.frame();
    EXPECT_TRUE(walker.onMesh());
    EXPECT_FALSE(walker.pathPending());
    EXPECT_EQ(walker.remainingDistance(), 0.0f);  // no destination yet counts as arrived

    const Vec3 goal{0, 0, 6};
    walker.setDestination(goal);
    // The path is pending at once, before any frame runs. Waiting code must ask for this as well
    // as for the distance, since a distance of 0 is also what an agent without a destination
    // reports.
    EXPECT_TRUE(walker.pathPending());
    EXPECT_EQ(walker.destination(), goal);
    f.untilPathKnown(walker);
    ASSERT_FALSE(walker.pathPending());
    float last = walker.remainingDistance();
    EXPECT_GT(last, 15.0f);
    // At most 40 samples of 0.25 s, so 10 s of walking. The distance has to fall in every sample,
    // which would catch an agent that stalls or turns back on its way round the wall.
    for (int sample = 0; sample < 40 && last >= 0.5f; ++sample) {
        const Vec3 before = positionOf(walker);
        f.world.run(0.25);
        const Vec3 step = positionOf(walker) - before;
        const float remaining = walker.remainingDistance();
        EXPECT_LT(remaining, last) << "at " << sample;
        if (std::hypot(step.x, step.z) > 0.3f) {  // walking, not easing in: it faces its way
            // With x first and z second, atan2 gives 0° along +z and 90° along +x, the same sense
            // as the yaw it is compared with.
            const float heading = std::atan2(step.x, step.z) * 180 / std::numbers::pi_v<float>;
            // remainder() brings the difference into −180 to 180, so that a yaw of 359° and a
            // heading of 1° count as 2° apart and not 358°.
            EXPECT_NEAR(std::remainder(walker.object().transform().eulerAngles().y - heading, 360.0f), 0.0f, 30.0f) << "at " << sample;
        }
        last = remaining;
    }
    EXPECT_LT(last, 0.5f);
    EXPECT_LT(distance(positionOf(walker), goal), 0.6f);
}

TEST(Navigation, AnUnreachablePointEndsTheWalkWhereItsPathEnds) {
    const struct {
        const char* what;
        bool pen;  // four walls round the point
        Vec3 goal;
        // In the first row the walls' outer faces are 3.2 m from the goal and their corners about
        // 4.53 m. A limit of 4.5 m thus accepts a stop against a side but not one at a corner.
        std::function<bool(Vec3)> stoppedWell;
    } rows[] = {
        // Outside the pen, against it: the reachable place nearest the point.
        {"inside a closed pen", true, {0, 0, 6},
         [](Vec3 p) { return !(std::abs(p.x) < 3 && p.z > 3 && p.z < 9) && distance(p, {0, 0, 6}) < 4.5f; }},
        // At the plane's edge, less the agent's radius.
        {"off the mesh", false, {40, 0, 0}, [](Vec3 p) { return p.x > 9 && p.x < 10 && std::abs(p.z) < 0.5f; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        NavigationFixture f;
        f.flatGround();
        if (row.pen) {
            // A length of 6.4 is twice 3 + 0.2, so each wall reaches the outer face of its
            // neighbours and the corners leave no gap to slip through.
            f.block({0, 1, 3}, {6.4f, 2, 0.4f});
            f.block({0, 1, 9}, {6.4f, 2, 0.4f});
            f.block({-3, 1, 6}, {0.4f, 2, 6.4f});
            f.block({3, 1, 6}, {0.4f, 2, 6.4f});
        }
        NavAgent& walker = f.agent({0, 0, -6});
        f.world.frame();
        walker.setDestination(row.goal);
        f.untilArrived(walker, 20);
        EXPECT_FALSE(walker.pathPending());
        EXPECT_LT(walker.remainingDistance(), 0.5f);
        f.world.run(2);  // it eases into the end and stays there
        EXPECT_LT(walker.remainingDistance(), 0.2f);
        const Vec3 stop = positionOf(walker);
        EXPECT_TRUE(row.stoppedWell(stop)) << stop.x << ", " << stop.z;
    }
}

TEST(Navigation, AnAgentOffTheMeshKeepsItsDestinationButNeverMoves) {
    NavigationFixture f;
    f.flatGround();
    // The plane's mesh ends at x = 10. The destination itself is on the mesh, so the agent's own
    // place is what prevents the path.
    NavAgent& stray = f.agent({30, 0, 0});
    f.world.frame();
    EXPECT_FALSE(stray.onMesh());
    stray.setDestination({0, 0, 0});
    EXPECT_EQ(stray.destination(), (Vec3{0, 0, 0}));
    f.world.frames(60);
    // The request must be settled, not left pending for good, or code that waits for a path would
    // hang on such an agent.
    EXPECT_FALSE(stray.pathPending());
    EXPECT_EQ(positionOf(stray), (Vec3{30, 0, 0}));
}

TEST(Navigation, ASceneSwitchDropsTheMeshAndTheNextSceneBuildsItsOwn) {
    NavigationFixture f;
    f.flatGround();
    NavAgent& first = f.agent({0, 0, 0});
    f.world.frame();
    // Gives the agent a walk to be busy with, so that the switch comes while the navigation system
    // holds a mesh, an agent and a path.
    first.setDestination({5, 0, 0});
    f.world.frames(30);
    ASSERT_TRUE(f.navigation->hasMesh());

    f.world.engine().scenes().openEmptyScene("no mesh");
    // Checked before any frame runs: the switch itself drops the mesh, not the next update.
    EXPECT_FALSE(f.navigation->hasMesh());
    NavAgent& idle = f.agent({0, 0, 0});
    f.world.frames(5);
    EXPECT_FALSE(idle.onMesh());

    f.world.engine().scenes().openEmptyScene("another mesh");
    // A side of 12 covers −6 to 6, so both ends of the second walk, at x = −4 and 4, are on the
    // new mesh.
    f.flatGround(12);
    NavAgent& second = f.agent({-4, 0, 0});
    f.world.frame();
    ASSERT_TRUE(second.onMesh());
    second.setDestination({4, 0, 0});
    f.untilArrived(second);
    EXPECT_LT(distance(positionOf(second), {4, 0, 0}), 0.6f);
}

TEST(Navigation, FaultyMeshSettingsAreRefusedAndAMeshWithNothingToWalkOnSaysSo) {
    NavigationFixture f;
    const ComponentType& type = *f.world.components().find("navigationMesh");
    const struct {
        std::function<void(NavigationMesh&)> change;
        const char* at;
    } rows[] = {
        {[](NavigationMesh& m) { m.cellSize = 0; }, "cellSize"},
        {[](NavigationMesh& m) { m.cellHeight = -0.1f; }, "cellHeight"},
        {[](NavigationMesh& m) { m.maxSlope = 90; }, "maxSlope"},
        {[](NavigationMesh& m) { m.size = {20, 0}; }, "size"},
    };
    for (const auto& row : rows) {
        // Each mesh is a default one with a single setting spoilt and belongs to no scene object.
        // The defaults pass below, so the reported field can only come from the row's change.
        NavigationMesh mesh;
        row.change(mesh);
        const auto fault = type.fault(mesh);
        ASSERT_TRUE(fault.has_value()) << row.at;
        EXPECT_EQ(fault->at, row.at);
    }
    EXPECT_FALSE(type.fault(NavigationMesh{}).has_value());

    // Capturing starts here, after the table. This mesh has valid settings but no ground under it;
    // two frames run and one line is expected, so the message must not be repeated every frame.
    LogCapture log;
    f.scene().createObject("Navigation").addComponent<NavigationMesh>();
    NavAgent& walker = f.agent({0, 0, 0});
    f.world.frames(2);
    EXPECT_FALSE(f.navigation->hasMesh());
    EXPECT_FALSE(walker.onMesh());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("navigation mesh 'Navigation'"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
}  // namespace redline::testing
