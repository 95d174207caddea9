// The driver: keyboard and self-driving modes, and the nearest-node search they share.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "race/input_manager.h"
#include "race/register.h"
#include "race/track_follower.h"
#include "tests/race/track_fixture.h"
#include "tests/platform/input/fake_device.h"
#include "tests/platform/physics/physics_fixture.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

class Driver : public ::testing::Test {
protected:
    Driver() {
        registerRaceComponents(world.components());
        keys = &addFakeDevice(world.engine().input());
    }

    void track(const std::vector<Vec3>& positions) { testing::buildTrack(scene(), positions); }
    void straightTrack(int count) { testing::buildStraightTrack(scene(), count); }

    inputManager& car(const char* tag, Vec3 position = {}) {
        SceneObject& object = scene().createObject("Car");
        object.setTag(tag);
        object.transform().setPosition(position);
        return object.addComponent<inputManager>();
    }

    int targetIndex(const inputManager& driver) const {
        const auto& nodes = driver.nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == driver.currentWaypoint) return static_cast<int>(i);
        return -1;
    }

    Scene& scene() { return world.scene(); }
    void steps(int count) { world.frames(count, 0.02f); }

    TestWorld world;
    FakeDevice* keys = nullptr;
};

TEST_F(Driver, FindsTheNearestNodeAndAimsFivePastItOrAtTheSecondNode) {
    straightTrack(20);
    inputManager& player = car("Player");
    struct Case {
        float z;
        int node, target;
    };
    const Case cases[] = {
        {0, 0, 5}, {31, 3, 8}, {25, 2, 7} /* a tie goes to the lower index */, {140, 14, 19},
        {150, 15, 1}, {190, 19, 1}, {400, 19, 1}, {-50, 0, 5},
    };
    for (const Case& c : cases) {
        player.object().transform().setPosition({2, 0, c.z});
        steps(1);
        EXPECT_EQ(player.currentNode, c.node) << c.z;
        EXPECT_EQ(targetIndex(player), c.target) << c.z;
    }
}

// The nodes' places are kept between steps: a node, or the whole track, moved at run time must
// still be found where it now is.
TEST_F(Driver, TheSearchFollowsNodesMovedWhileTheRaceRuns) {
    straightTrack(20);
    inputManager& player = car("Player", {2, 0, 100});
    steps(2);
    ASSERT_EQ(player.currentNode, 10);

    SceneObject& track = *scene().findWithTag("path");
    track.transform().setPosition({0, 0, 100});  // node 0 now sits beside the car
    steps(1);
    EXPECT_EQ(player.currentNode, 0);

    track.findChild("7")->transform().setLocalPosition({1, 0, 0});  // and node 7 nearer still
    steps(1);
    EXPECT_EQ(player.currentNode, 7);
    EXPECT_EQ(targetIndex(player), 12);
}

// The search passes over runs of nodes too far off to hold the nearest one; it must still find
// exactly the node a plain search in driving order finds, ties to the lower index included.
TEST_F(Driver, OnALongTrackTheNearestNodeIsTheOneAPlainSearchFinds) {
    std::vector<Vec3> ring;
    for (int i = 0; i < 100; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 100;
        ring.push_back({150 * std::cos(angle), 0, 150 * std::sin(angle)});
    }
    track(ring);
    inputManager& player = car("Player");
    const Vec3 places[] = {{0, 0, 0} /* every node nearly as near */, {150, 0, 0}, {-148, 0, 3}, {0, 0, -151},
                           {400, 0, 400}, {106, 0, 106}, {-30, 5, 120}};
    for (const Vec3& place : places) {
        player.object().transform().setPosition(place);
        steps(1);
        int plain = -1;
        float best = INFINITY;
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (const float gap = distance(ring[i], place); gap < best) {
                best = gap;
                plain = static_cast<int>(i);
            }
        EXPECT_EQ(player.currentNode, plain) << place.x << ", " << place.z;
    }
}

// The search looks only at nodes whose x lies near the car's, starting from the node it found last
// time. On random tracks, some nodes gone, with many rounded-distance ties, it must find the node a
// plain search in driving order finds for any starting node.
TEST_F(Driver, OnRandomTracksTheNearestNodeIsThePlainSearchsFromAnyStartingNode) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> grid(-5, 5);
    std::uniform_real_distribution<float> anywhere(-300, 300);
    for (int round = 0; round < 20; ++round) {
        std::vector<Vec3> positions;
        for (int i = 0; i < 60; ++i)
            positions.push_back(round % 2 ? Vec3{anywhere(random), 0.1f * anywhere(random), anywhere(random)}
                                          : Vec3{static_cast<float>(grid(random)), 0, static_cast<float>(grid(random))});
        SceneObject& path = scene().createObject("Track");
        auto& waypoints = path.addComponent<trackWaypoints>();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            SceneObject& node = scene().createObject(std::to_string(i), &path);
            node.transform().setPosition(positions[i]);
            waypoints.nodes.emplace_back(&node);
        }
        for (int gone = 0; gone < 6; ++gone) scene().destroy(*waypoints.nodes[static_cast<std::size_t>(grid(random) + 5) * 5].get());
        steps(1);
        for (int probe = 0; probe < 100; ++probe) {
            const Vec3 place = round % 2 ? Vec3{anywhere(random), 0, anywhere(random)}
                                         : Vec3{0.5f * static_cast<float>(grid(random)), 0, 0.5f * static_cast<float>(grid(random))};
            int plain = -1;
            float best = INFINITY;
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const SceneObject* node = waypoints.nodes[i].get();
                if (!node) continue;
                if (const float gap = distance(node->transform().position(), place); gap < best) {
                    best = gap;
                    plain = static_cast<int>(i);
                }
            }
            const auto choice = chooseNodes(waypoints, place, 5, (grid(random) + 5) * 6);
            ASSERT_TRUE(choice);
            ASSERT_EQ(choice->nearest, plain) << "round " << round << ", place " << place.x << ", " << place.y << ", " << place.z;
        }
        scene().destroy(path);
        steps(1);
    }
}

TEST_F(Driver, TheAiSteersAtItsTargetAtAConstantThrottle) {
    struct Case {
        const char* what;
        Vec3 target;  // from the car at the origin facing +z
        float horizontal;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 30}, 0}, {"square right", {30, 0, 0}, 1}, {"square left", {-30, 0, 0}, -1},
        {"behind", {0, 0, -30}, 0}, {"ahead right", {20, 0, 20}, 0.7071f},
    };
    for (const Case& c : cases) {
        world.engine().scenes().openEmptyScene("race");
        // The car sits on node 0; nodes 1 to 4 lie far off, so node 5 is the target.
        const Vec3 far{500, 0, 500};
        track({{0, 0, 0}, far, far, far, far, c.target});
        inputManager& ai = car("AI");
        keys->directAxes = {{"Jump", 1}, {"Vertical", -1}, {"Nitro", 1}};
        steps(1);
        EXPECT_NEAR(ai.horizontal, c.horizontal, 1e-4f) << c.what;
        EXPECT_EQ(ai.vertical, 0.5f) << c.what;
        EXPECT_FALSE(ai.handbrake);
        EXPECT_FALSE(ai.boosting);
    }
}

TEST_F(Driver, ThePlayerDrivesFromTheAxesAndAnyJumpValueIsTheHandBrake) {
    inputManager& player = car("Player");
    struct Case {
        float vertical, horizontal, jump;
        bool nitro, handbrake;
    };
    const Case cases[] = {{1, -0.5f, 0, false, false}, {-0.25f, 1, 0.2f, true, true}, {0, 0, -0.01f, false, true}};
    for (const Case& c : cases) {
        keys->directAxes = {{"Vertical", c.vertical}, {"Horizontal", c.horizontal}, {"Jump", c.jump}, {"Nitro", c.nitro ? 1.0f : 0.0f}};
        steps(1);
        EXPECT_EQ(player.vertical, c.vertical);
        EXPECT_EQ(player.horizontal, c.horizontal);
        EXPECT_EQ(player.handbrake, c.handbrake) << c.jump;
        EXPECT_EQ(player.boosting, c.nitro);
    }
}

// A player's car that physics moves, steered through a "Horizontal" axis on D and A and the left stick.
struct MovingCar : PhysicsFixture {
    MovingCar() {
        AxisBinding steering;
        steering.name = "Horizontal";
        steering.positiveKeys = {Key::D};
        steering.negativeKeys = {Key::A};
        steering.padAxes = {{GamepadAxis::LeftX, false}};
        steering.snap = true;
        world.engine().input().setAxisBindings({steering});
        hand = &addFakeDevice(world.engine().input());
        SceneObject& object = scene().createObject("Car");
        object.setTag("Player");
        body = &object.addComponent<RigidBody>();
        player = &object.addComponent<inputManager>();
        steps(1);
    }
    // One 0.02 s step at `kph` straight ahead.
    void stepAt(float kph) {
        body->setVelocity({0, 0, kph / 3.6f});
        steps(1);
    }

    FakeDevice* hand = nullptr;
    RigidBody* body = nullptr;
    inputManager* player = nullptr;
};

// Steering keys turn the wheels as quickly as the axis ramps when slow and slower at speed, while the
// pad's stick and a value written directly still set the steering at once.
TEST(PlayerSteering, KeysTurnSlowerAtSpeedWhileTheStickAndDirectValuesAreFollowedAtOnce) {
    struct Case {
        const char* name;
        float kph;
        std::vector<Key> keys;
        std::vector<std::pair<GamepadAxis, float>> pad;
        std::vector<std::pair<std::string, float>> direct;
        float horizontal;  // after one 0.02 s step
    };
    const Case cases[] = {
        {"keys when parking", 0, {Key::D}, {}, {}, 3 * 0.02f},
        {"keys at 70 km/h", 70, {Key::A}, {}, {}, -1.9f * 0.02f},
        {"keys at 120 km/h", 120, {Key::D}, {}, {}, 0.8f * 0.02f},
        {"stick at 120 km/h", 120, {}, {{GamepadAxis::LeftX, 1}}, {}, 1},
        {"direct at 120 km/h", 120, {}, {}, {{"Horizontal", -0.7f}}, -0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovingCar car;
        car.hand->keys = c.keys;
        car.hand->padAxes = c.pad;
        car.hand->directAxes = c.direct;
        car.stepAt(c.kph);
        EXPECT_NEAR(car.player->horizontal, c.horizontal, 1e-4f);
    }
}

TEST(PlayerSteering, AtSpeedATapBuildsUpSlowlyAndLettingGoCentresTheWheelsWithinATenthOfASecond) {
    MovingCar car;
    car.hand->keys = {Key::D};
    for (int step = 0; step < 15; ++step) car.stepAt(120);
    EXPECT_NEAR(car.player->horizontal, 0.24f, 0.01f);  // 0.3 s at 0.8 a second
    car.hand->keys = {Key::A};
    car.stepAt(120);
    EXPECT_NEAR(car.player->horizontal, -0.016f, 1e-4f);  // across the centre at once
    car.hand->keys = {};
    for (int step = 0; step < 5; ++step) car.stepAt(120);
    EXPECT_EQ(car.player->horizontal, 0);
}

TEST_F(Driver, WithoutATrackTheAiGetsNoInputAndOtherTagsNothing) {
    inputManager& ai = car("AI");
    inputManager& player = car("Player");
    inputManager& parked = car("Untagged");
    keys->directAxes = {{"Vertical", 1}};
    steps(3);
    EXPECT_EQ(ai.vertical, 0);
    EXPECT_EQ(ai.horizontal, 0);
    EXPECT_FALSE(ai.currentWaypoint);
    EXPECT_EQ(player.vertical, 1) << "the keyboard works without a track";
    EXPECT_EQ(player.currentNode, 0);
    EXPECT_EQ(parked.vertical, 0);
}

TEST_F(Driver, AnEmptyTrackLeavesTheAiDrivingStraight) {
    track({});
    inputManager& ai = car("AI");
    steps(1);
    EXPECT_EQ(ai.currentWaypoint.get(), &ai.object());
    EXPECT_EQ(ai.horizontal, 0);
    EXPECT_EQ(ai.vertical, 0.5f);
}

}  // namespace
}  // namespace redline::testing
