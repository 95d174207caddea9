// The self-driving car on the physics test car: who it drives, where it steers, what it needs of its
// template and track, and its engine following the wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/wheel_collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"
#include "race/ai_controller.h"
#include "race/register.h"
#include "tests/race/track_fixture.h"
#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {
namespace {

// A 6000 rpm limit, down-shifts below 2500 rpm, five gears that may shift up at any speed.
void tune(AIcontroller& car) {
    car.maxRPM = 6000;
    car.minRPM = 2500;
    car.gears = {3.2f, 2.1f, 1.5f, 1.1f, 0.9f};
    // One shift speed for each gear but the last, which has nothing above it to shift to.
    car.gearChangeSpeed = {0, 0, 0, 0};
    car.enginePower = Curve::smooth({{1000, 150}, {4000, 300}, {7000, 250}});
}

// Builds self-driving cars in a physics world. A test lays its track first, then creates the car,
// then advances time with frames or physics steps.
class AiCar : public ::testing::Test, public PhysicsFixture {
protected:
    AiCar() : PhysicsFixture(REDLINE_CONTENT_DIR) { registerRaceComponents(world.components()); }

    using Tuning = std::function<void(AIcontroller&)>;

    // The physics test car, with its own wheels and "mass", driven by an AIcontroller.
    AIcontroller& car(Vec3 at, const char* tag = "AI", const Tuning& extra = {}) {
        const auto& base = world.engine().content().loadTemplate("templates/cars/test_car.json")->root();
        // Works on a copy, so the loaded template keeps its own tag and components for the next
        // car.
        auto root = cloneTree(base, world.components());
        root->setTag(tag);
        auto& drive = root->addComponent<AIcontroller>();
        tune(drive);
        // Runs after tune(), so a test can override any of the common values.
        if (extra) extra(drive);
        const Template made("ai test car", std::move(root));
        // The component is set up inside a template first, so the car comes to life with its final
        // fields. The reference returned belongs to the scene and is no longer valid once
        // freshScene() replaces it.
        return *scene().instantiate(made, at, Quat::identity()).getComponent<AIcontroller>();
    }

    // A body with an AIcontroller and none of the named parts.
    AIcontroller& bareCar(Vec3 at) {
        SceneObject& object = scene().createObject("Bare car");
        object.setTag("AI");
        object.transform().setPosition(at);
        object.setActive(false);  // fields first: the car looks its parts up when it is created
        object.addComponent<RigidBody>().mass = 1200;
        tune(object.addComponent<AIcontroller>());
        // The part lookup happens here, with the tuning already in place.
        object.setActive(true);
        return *object.getComponent<AIcontroller>();
    }

    void track(const std::vector<Vec3>& positions) { testing::buildTrack(scene(), positions); }
    void straightTrack(int count) { testing::buildStraightTrack(scene(), count); }

    // Position of the car's target in its own node list, or -1 when no node matches, as with no
    // track. The comparison is by node and not by position, so two nodes on the same spot stay
    // distinct.
    static int targetIndex(const AIcontroller& ai) {
        const auto& nodes = ai.nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == ai.currentWaypoint) return static_cast<int>(i);
        return -1;
    }

    // Opens an empty scene in place of the current one, so cars, ground and track must be built
    // again. The name matters: a car in "awakeScene" leaves itself alone.
    void freshScene(const char* name = "race") { world.engine().scenes().openEmptyScene(name); }
};

// Nothing wrote the car's wheels or engine.
void expectUndriven(const AIcontroller& ai) {
    for (std::size_t i = 0; i < ai.wheels.size(); ++i) {
        // A car without parts has empty wheel slots. For such a car the two checks after the loop
        // are what counts.
        if (!ai.wheels[i]) continue;
        EXPECT_EQ(ai.wheels[i]->brakeTorque, 0) << i;
        EXPECT_EQ(ai.wheels[i]->motorTorque, 0) << i;
    }
    // A car that is driven idles near 1000 rpm even at a standstill, so 0 shows that the engine
    // was never updated.
    EXPECT_EQ(ai.engineRPM, 0);
    EXPECT_EQ(ai.KPH, 0);
}

TEST_F(AiCar, OnlyACarTaggedAiIsGivenInput) {
    struct Case {
        const char* tag;
        float vertical, brake;
    };
    // A car with any other tag gets no input, and a car without input holds the light brake of 10.
    const Case cases[] = {{"AI", 0.5f, 0}, {"Player", 0, 10}, {"Untagged", 0, 10}};
    for (const Case& c : cases) {
        freshScene();
        ground();
        straightTrack(40);
        AIcontroller& ai = car({0, 0.05f, 0}, c.tag);
        world.run(4);
        EXPECT_EQ(ai.vertical, c.vertical) << c.tag;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ai.wheels[i]->brakeTorque, c.brake) << c.tag << " " << i;
        if (c.vertical == 0) {
            EXPECT_EQ(ai.horizontal, 0) << c.tag;
            // The track is there in each case, so a car that followed it despite its tag would
            // pick up speed here.
            EXPECT_LT(ai.KPH, 1) << c.tag;
            EXPECT_NEAR(ai.engineRPM, 1000, 50) << c.tag << ": idles";
        } else {
            EXPECT_GT(ai.KPH, 5) << c.tag;
        }
    }
}

TEST_F(AiCar, SteersAtItsTargetScaledBySterrForce) {
    struct Case {
        const char* what;
        Vec3 target;  // from the car at the origin facing +z
        float sterrForce, horizontal, left, right;  // steer angles in degrees at the standstill radius
    };
    // The input is the sideways part of the direction to the target, times sterrForce. Square
    // right gives 1, and with gain 5 it gives 5; ahead and behind have no sideways part and give
    // 0. The wheel angles grow by the same factor without a limit: 5 times about 20.70 is 103.48.
    const Case cases[] = {
        {"ahead", {0, 0, 30}, 1, 0, 0, 0},
        {"square right", {30, 0, 0}, 1, 1, 20.70f, 25.91f},
        {"behind", {0, 0, -30}, 1, 0, 0, 0},
        {"on the car", {0, 0, 0}, 1, 0, 0, 0},
        {"ahead, gain 5", {0, 0, 30}, 5, 0, 0, 0},
        {"square right, gain 5", {30, 0, 0}, 5, 5, 103.48f, 129.54f},
        {"behind, gain 5", {0, 0, -30}, 5, 0, 0, 0},
        {"on the car, gain 5", {0, 0, 0}, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        freshScene();
        // There is no ground in this scene. Without gravity the car stays where it was put and the
        // direction to the target stays exact.
        physics->setGravity({});
        // The car sits on node 0; nodes 1 to 4 lie far off, so node 5 is the target.
        const Vec3 far{500, 0, 500};
        track({{0, 0, 0}, far, far, far, far, c.target});
        AIcontroller& ai = car({0, 0, 0}, "AI", [&](AIcontroller& d) { d.sterrForce = c.sterrForce; });
        steps(2);  // the first step's follower steers the second step's wheels
        // When the target lies on the car, nodes 0 and 5 are equally near. The first must win,
        // since 0 + 5 = 5, whereas starting from node 5 would run past the end and fall back to
        // node 1.
        ASSERT_EQ(targetIndex(ai), 5) << c.what;
        EXPECT_NEAR(ai.horizontal, c.horizontal, 1e-4f) << c.what;
        EXPECT_NEAR(ai.wheels[0]->steerAngle, c.left, 0.02f) << c.what;
        EXPECT_NEAR(ai.wheels[1]->steerAngle, c.right, 0.02f) << c.what;
        // The rear wheels do not steer, whatever the input.
        EXPECT_EQ(ai.wheels[2]->steerAngle, 0) << c.what;
        EXPECT_EQ(ai.vertical, 0.5f) << c.what;
    }
}

TEST_F(AiCar, AimsDistanceOffsetNodesPastTheNearestOrAtTheSecondNode) {
    struct Case {
        std::int32_t distanceOffset;
        float z;  // of the car on a 20-node track
        int target;
    };
    // The nodes are 10 apart, so z = 30 is nearest to node 3 and the target is 3 + 5 = 8. At z =
    // 170 the sum is 17 + 5 = 22, past the last index of 19, so the car aims at node 1. With an
    // offset of 0 the nearest node is itself the target, up to node 19.
    const Case cases[] = {{5, 30, 8}, {5, 170, 1}, {5, 190, 1}, {0, 30, 3}, {0, 170, 17}, {0, 190, 19}};
    for (const Case& c : cases) {
        freshScene();
        physics->setGravity({});
        straightTrack(20);
        // Two units to the side of the line, so the car is not exactly on a node.
        AIcontroller& ai = car({2, 0, c.z}, "AI", [&](AIcontroller& d) { d.distanceOffset = c.distanceOffset; });
        steps(1);
        EXPECT_EQ(targetIndex(ai), c.target) << c.distanceOffset << " at " << c.z;
    }
}

TEST_F(AiCar, AShortOrMissingTrackNeverReadsPastItsNodes) {
    struct Case {
        const char* what;
        int nodes;  // -1: no track at all
        int target;
        float vertical;
    };
    // Looking five nodes on from node 0 runs past a track of one or two nodes. The second node is
    // the fallback, and a single node has to serve as its own target.
    const Case cases[] = {
        {"no track: no input", -1, -1, 0},
        {"one node, on the car: straight on", 1, 0, 0.5f},
        {"two nodes: the second", 2, 1, 0.5f},
        {"twenty nodes: five on", 20, 5, 0.5f},
    };
    for (const Case& c : cases) {
        freshScene();
        physics->setGravity({});
        if (c.nodes >= 0) straightTrack(c.nodes);
        AIcontroller& ai = car({0, 0, 0});
        steps(3);
        EXPECT_EQ(targetIndex(ai), c.target) << c.what;
        EXPECT_EQ(ai.horizontal, 0) << c.what;
        EXPECT_EQ(ai.vertical, c.vertical) << c.what;
        // With one node the target is where the car stands. That direction has no length, and
        // dividing by it would turn the steer angle into NaN.
        EXPECT_FALSE(std::isnan(ai.wheels[0]->steerAngle)) << c.what;
    }
}

TEST_F(AiCar, EachCarDrivesItsOwnPartsAndTakesTheScenesOnlyWithoutThem) {
    ground(500);
    // Both cars hold parts with the same names. A search of the whole scene would hand both of
    // them the first car's wheels.
    AIcontroller& first = car({-10, 0.05f, 0});
    AIcontroller& second = car({10, 0.05f, 0});
    world.run(1);
    for (const AIcontroller* ai : {&first, &second}) {
        const SceneObject& own = ai->object();
        EXPECT_EQ(ai->wheelsHolder.get(), own.findChild("wheelColliders"));
        EXPECT_EQ(ai->wheelMeshes.get(), own.findChild("wheelMeshes"));
        EXPECT_EQ(ai->centerOfMass.get(), own.findChild("mass"));
        EXPECT_EQ(ai->wheels[3].get(), own.findChild("wheelColliders")->findChild("3")->getComponent<WheelCollider>());
        EXPECT_EQ(ai->wheels[3]->brakeTorque, 10) << "no track: the light brake";
    }

    // A car built without parts of its own takes the first ones the scene holds.
    const SceneObject& rig = first.object();
    AIcontroller& bare = bareCar({0, 5, 30});
    // The scene holds two sets of parts by now, and the bare car is expected to take those of the
    // car created first.
    EXPECT_EQ(bare.wheelsHolder.get(), rig.findChild("wheelColliders"));
    EXPECT_EQ(bare.wheelMesh[0].get(), rig.findChild("wheelMeshes")->findChild("0"));
    EXPECT_EQ(bare.centerOfMass.get(), rig.findChild("mass"));

    // This ends the scene that first, second, rig and bare refer to, so none of them may be used
    // below.
    freshScene();
    AIcontroller& alone = bareCar({0, 5, 0});
    world.run(1);
    EXPECT_FALSE(alone.wheelsHolder);
    expectUndriven(alone);
}

TEST_F(AiCar, GearTablesThatDoNotFitLeaveTheCarUndriven) {
    struct Case {
        const char* what;
        std::vector<float> gears, gearChangeSpeed;
        std::int32_t gearNum;
        bool driven;
    };
    // A table of n gears needs n - 1 shift speeds and a gearNum from 0 to n - 1. Three gears with
    // one speed are one short, and gearNum 2 is past a table of two, whose last index is 1. One
    // gear needs no shift speed at all.
    const Case cases[] = {
        {"five gears", {3.2f, 2.1f, 1.5f, 1.1f, 0.9f}, {0, 0, 0, 0}, 0, true},
        {"one gear, no shift speed", {3.2f}, {}, 0, true},
        {"authored top gear", {3.2f, 2.1f}, {0}, 1, true},
        {"no gears", {}, {}, 0, false},
        {"too few shift speeds", {3.2f, 2.1f, 1.5f}, {0}, 0, false},
        {"gearNum past the table", {3.2f, 2.1f}, {0}, 2, false},
        {"negative gearNum", {3.2f, 2.1f}, {0}, -1, false},
    };
    for (const Case& c : cases) {
        freshScene();
        ground();
        AIcontroller& ai = car({0, 0.05f, 0}, "AI", [&](AIcontroller& d) {
            d.gears = c.gears;
            d.gearChangeSpeed = c.gearChangeSpeed;
            d.gearNum = c.gearNum;
        });
        world.run(4);
        if (c.driven) {
            EXPECT_EQ(ai.wheels[0]->brakeTorque, 10) << c.what << ": no track, so the light brake";
            // Idling is the sign that this car is driven; the refused ones stay at 0 rpm.
            EXPECT_NEAR(ai.engineRPM, 1000, 1) << c.what;
        } else {
            expectUndriven(ai);
        }
    }
}

TEST_F(AiCar, EngineRpmFollowsTheWheelsAndTheCarShiftsUpOnAStraight) {
    ground(500);
    straightTrack(100);
    // Driving ends once the car reaches third gear, index 2, or after 28 seconds, so a car that
    // does not shift fails the check below and does not hang the test.
    AIcontroller& ai = car({0, 0.05f, 0});
    while (ai.gearNum < 2 && world.engine().time().frameTime() < 28) world.frame();
    // An engine that idled whatever the wheels did would sit below minRPM in first gear.
    EXPECT_EQ(ai.gearNum, 2) << "left first gear and kept going";
    EXPECT_GT(ai.KPH, 60);
    EXPECT_GT(ai.wheelsRPM, 0);
    EXPECT_FALSE(ai.reverse);
    EXPECT_GT(ai.engineRPM, ai.minRPM);
    // Below the limiter, one step later the rpm has closed its share of the gap to the wheels' rpm.
    ai.flag = false;
    // Starts from a known value, so the gap to close is exactly the wheels' rpm less 1000.
    ai.engineRPM = 1000;
    const float gear = ai.gears[static_cast<std::size_t>(ai.gearNum)];
    world.frame(0.02f);
    // What the engine would settle at for this wheel speed. For example, 500 wheel rpm at a ratio
    // of 1.5 gives 500 * 3.6 * 1.5 + 1000 = 3700, and one step from 1000 then reaches 3700 - 2700
    // * 0.9094, about 1245.
    const float wheelDriven = std::fabs(ai.wheelsRPM) * 3.6f * gear + 1000;
    // smoothing time 0.08 s over a 0.02 s step leaves 0.9094 of the gap
    EXPECT_NEAR(ai.engineRPM, wheelDriven - (wheelDriven - 1000) * 0.9094f, 2);
}

TEST_F(AiCar, InTheGarageTheCarIsLeftToPhysics) {
    // The scene's name is what holds the car back; ground and track are laid as for a race.
    freshScene("awakeScene");
    ground();
    straightTrack(20);
    AIcontroller& ai = car({0, 0.05f, 0});
    world.run(2);
    EXPECT_FALSE(ai.wheelsHolder);
    EXPECT_FALSE(ai.currentWaypoint);
    EXPECT_EQ(ai.vertical, 0);
    EXPECT_EQ(ai.radius, 6) << "no radius loop";
    // Fetched through the object tree, because this car did not look up its parts and has no
    // wheels of its own to ask.
    const auto& wheel = *ai.object().findChild("wheelColliders")->findChild("0")->getComponent<WheelCollider>();
    EXPECT_EQ(wheel.brakeTorque, 0);
    EXPECT_EQ(ai.engineRPM, 0);
}

TEST(AiCarContent, TheLoaderRefusesValuesTheCarCannotDriveWith) {
    ComponentRegistry registry;
    registerRaceComponents(registry);
    // No world is needed: the registered type can judge a component that belongs to no scene.
    const ComponentType& type = *registry.find("AIcontroller");
    struct Case {
        const char* what;
        std::function<void(AIcontroller&)> change;
        const char* at;  // "" when the car is fine
    };
    // The accepted extremes and the refused values close in on each limit: distanceOffset takes 10
    // but not 11 or -1, sterrForce 5 but not 5.5, acceleration 1 but not 1.2. The tuned car has
    // five gears, indices 0 to 4, so gearNum 5 is one too far.
    const Case cases[] = {
        {"tuned", [](AIcontroller&) {}, ""},
        {"the follower's extremes", [](AIcontroller& d) {
             d.distanceOffset = 10;
             d.sterrForce = 5;
             d.acceleration = 1;
         }, ""},
        {"no gears", [](AIcontroller& d) { d.gears.clear(); }, "gears"},
        {"a shift speed short", [](AIcontroller& d) { d.gearChangeSpeed.pop_back(); }, "gearChangeSpeed"},
        {"a gear it lacks", [](AIcontroller& d) { d.gearNum = 5; }, "gearNum"},
        {"no power curve", [](AIcontroller& d) { d.enginePower = Curve(); }, "enginePower"},
        {"distanceOffset 11", [](AIcontroller& d) { d.distanceOffset = 11; }, "distanceOffset"},
        {"distanceOffset -1", [](AIcontroller& d) { d.distanceOffset = -1; }, "distanceOffset"},
        {"sterrForce 5.5", [](AIcontroller& d) { d.sterrForce = 5.5f; }, "sterrForce"},
        {"acceleration 1.2", [](AIcontroller& d) { d.acceleration = 1.2f; }, "acceleration"},
    };
    for (const Case& c : cases) {
        AIcontroller car;
        tune(car);
        // Each refused case spoils one field of a car that is otherwise fine, so the fault must
        // name that field.
        c.change(car);
        const auto fault = type.fault(car);
        EXPECT_EQ(fault ? fault->at : "", c.at) << c.what << (fault ? ": " + fault->reason : "");
    }
}

}  // namespace
}  // namespace redline::testing
