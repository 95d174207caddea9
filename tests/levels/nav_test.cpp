/*
 * Runs Nav on flat ground and checks which point of its `des` list it hands to the NavAgent beside
 * it, and where the walker ends up. Each test makes its points and walker first, then runs frames,
 * and reads the choice from the agent's destination and the result from the object's position. The
 * cases go from nothing usable in the list, through a single point, to several points and a list
 * with missing entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "levels/nav.h"
#include "levels/register.h"
#include "tests/platform/navigation/navigation_fixture.h"

namespace redline::testing {
namespace {

// The world, the scene and the ground helper come from NavigationFixture, a base class, so they
// exist before this constructor's body uses them.
class NavTest : public ::testing::Test, public NavigationFixture {
protected:
    NavTest() {
        registerLevelComponents(world.components());
        flatGround();
    }

    SceneObject& point(Vec3 position) {
        SceneObject& object = scene().createObject("Point");
        object.transform().setPosition(position);
        return object;
    }

    // A walker at `start` with an agent (unless told otherwise) and a Nav over `points`.
    Nav& walker(std::vector<Ref<SceneObject>> points, bool withAgent = true, Vec3 start = {-5, 0, -3}) {
        // The position and the agent are in place before Nav is added, and the points are set
        // before a frame runs, so Nav's first frame already finds them all.
        SceneObject& object = scene().createObject("Walker");
        object.transform().setPosition(start);
        if (withAgent) object.addComponent<NavAgent>();
        Nav& nav = object.addComponent<Nav>();
        nav.des = std::move(points);
        return nav;
    }

    static Vec3 positionOf(const Nav& nav) { return nav.object().transform().position(); }
    // Dereferences the agent unchecked, so call it only for a walker made with one.
    static const NavAgent& agentOf(const Nav& nav) { return *nav.object().getComponent<NavAgent>(); }
};

TEST_F(NavTest, WithNoPointsNoAgentOrOnlyMissingPointsItStandsStill) {
    SceneObject& doomed = point({5, 0, 3});
    const Ref<SceneObject> gone(&doomed);
    scene().destroy(doomed);  // gone at the end of the frame; the reference then reads as missing
    world.frame();
    const struct {
        const char* what;
        std::vector<Ref<SceneObject>> points;
        bool withAgent;
    } rows[] = {
        {"no points", {}, true},
        {"no agent", {&point({5, 0, 3})}, false},
        {"only an unset and a destroyed point", {nullptr, gone}, true},
    };
    std::vector<Nav*> navs;
    // The size is read before the push, so the walkers stand at x = -6, -3 and 0, apart from each
    // other; the check below rebuilds the same values from the index.
    for (const auto& row : rows) navs.push_back(&walker(row.points, row.withAgent, {-6 + 3.0f * static_cast<float>(navs.size()), 0, -3}));
    world.run(3);
    for (std::size_t i = 0; i < navs.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const Vec3 stands = positionOf(*navs[i]);  // on the mesh, which lies a cell height above the ground
        EXPECT_EQ(stands.x, -6 + 3.0f * static_cast<float>(i));
        EXPECT_EQ(stands.z, -3.0f);
        if (rows[i].withAgent) {
            EXPECT_EQ(agentOf(*navs[i]).remainingDistance(), 0.0f);  // never given a destination
        }
    }
}

TEST_F(NavTest, WithOnePointItChoosesItInTheFirstFrameWalksThereAndStands) {
    const Vec3 goal{5, 0, 3};
    Nav& nav = walker({&point(goal)});
    world.frame();
    EXPECT_EQ(agentOf(nav).destination(), goal);
    // The way from (-5, 0, -3) is about 11.7 m, so arriving within 0.6 m in time takes an average
    // of roughly 1.4 m/s.
    world.run(8);
    EXPECT_LT(distance(positionOf(nav), goal), 0.6f);
    // With one point there is nowhere else to go; the extra time shows that the walker neither
    // drifts off nor changes its destination.
    world.run(2);
    EXPECT_LT(distance(positionOf(nav), goal), 0.6f);
    EXPECT_EQ(agentOf(nav).destination(), goal);
}

TEST_F(NavTest, WithManyPointsEveryDestinationIsOneOfThemAndItWandersBetweenThem) {
    const std::vector<Vec3> corners{{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};
    std::vector<Ref<SceneObject>> points;
    for (Vec3 corner : corners) points.emplace_back(&point(corner));
    Nav& nav = walker(points, true, {0, 0, 0});
    std::set<std::size_t> visited;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        world.frame();
        const auto found = std::find(corners.begin(), corners.end(), agentOf(nav).destination());
        ASSERT_NE(found, corners.end()) << "frame " << frame;
        visited.insert(static_cast<std::size_t>(found - corners.begin()));
    }
    // Counts corners chosen as destinations, not corners reached. Three of the four are enough, so
    // the test doesn't depend on every corner being drawn.
    EXPECT_GE(visited.size(), 3u);
}

TEST_F(NavTest, AMissingPointDrawnIsDrawnAgainInTheNextFrame) {
    SceneObject& gone = point({-5, 0, 5});
    const Vec3 goal{5, 0, 3};
    // Only the third entry can last as a destination, so Nav must keep drawing past the unset and
    // the destroyed one.
    Nav& nav = walker({nullptr, &gone, &point(goal)});
    scene().destroy(gone);
    world.run(10);  // the first frame may still take the destroyed point; it is swept at the frame's end
    EXPECT_EQ(agentOf(nav).destination(), goal);
    EXPECT_LT(distance(positionOf(nav), goal), 0.6f);
}

}  // namespace
}  // namespace redline::testing
