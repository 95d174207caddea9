#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {
namespace {

class Bodies : public ::testing::Test, public PhysicsFixture {};

TEST_F(Bodies, ADroppedBoxComesToRestOnTheGround) {
    ground();
    RigidBody& body = box({0, 3, 0});
    steps(25);
    EXPECT_LT(body.object().transform().position().y, 3.0f);  // it falls
    EXPECT_LT(body.velocity().y, -1.0f);
    steps(200);
    EXPECT_NEAR(body.object().transform().position().y, 0.5f, 0.03f);  // resting on its face
    EXPECT_LT(body.velocity().length(), 0.05f);
}

TEST_F(Bodies, AKinematicBodyIgnoresForcesUntilReleased) {
    RigidBody& body = box({0, 10, 0});
    body.setKinematic(true);
    for (int i = 0; i < 50; ++i) {
        body.addForce({1000, 0, 0});
        steps(1);
    }
    EXPECT_EQ(body.object().transform().position(), (Vec3{0, 10, 0}));

    body.setKinematic(false);
    steps(50);  // one second of free fall: 4.9 m
    EXPECT_NEAR(body.object().transform().position().y, 10 - 4.9f, 0.15f);
    EXPECT_NEAR(body.object().transform().position().x, 0.0f, 1e-4f);  // the old forces are gone
}

TEST_F(Bodies, DragDividesTheSpeedEverySubstep) {
    // v ← v / (1 + d·h) per 0.02 s step, with nothing else acting.
    const struct {
        float drag;
        int steps;
        float speed;  // m/s, from 10
    } cases[] = {
        {0.0f, 50, 10.0f},
        {0.5f, 50, 6.0804f},   // 10 / 1.01^50
        {2.0f, 50, 1.4071f},   // 10 / 1.04^50
        {0.005f, 500, 9.5123f},  // the drive model's drag under throttle, over 10 s
    };
    physics->setGravity({});
    float lane = 0;
    for (const auto& c : cases) {
        lane += 10;  // apart from the case before, which leaves at the end of its frame
        RigidBody& body = box({0, lane, 0});
        body.drag = c.drag;
        body.setVelocity({10, 0, 0});
        steps(1);  // the body is built on its first step
        body.setVelocity({10, 0, 0});
        steps(c.steps);
        EXPECT_NEAR(body.velocity().x, c.speed, 1e-3f * c.speed) << "drag " << c.drag;
        scene().destroy(body.object());
    }
}

TEST_F(Bodies, ForcesAtAPointPushAndTurn) {
    physics->setGravity({});
    RigidBody& body = box({0, 0, 0}, 1);
    steps(1);
    for (int i = 0; i < 10; ++i) {
        body.addForceAtPosition({0, 0, 10}, body.object().transform().position() + Vec3{0.5f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(body.velocity().z, 2.0f, 0.02f);  // 10 N on 1 kg for 0.2 s
    EXPECT_LT(body.angularVelocity().y, -0.5f);    // pushed forward on its right side: it yaws left
}

TEST_F(Bodies, CentreOfMassMovesWithoutMovingTheObject) {
    physics->setGravity({});
    RigidBody& body = box({2, 0, 0}, 1);
    body.setCenterOfMass({0, -0.4f, 0});
    steps(5);
    EXPECT_EQ(body.object().transform().position(), (Vec3{2, 0, 0}));
    // A push through the new centre does not turn the body.
    body.addForceAtPosition({0, 0, 5}, body.object().transform().transformPoint({0, -0.4f, 0}));
    steps(1);
    EXPECT_NEAR(body.angularVelocity().length(), 0.0f, 1e-4f);
    EXPECT_GT(body.velocity().z, 0.0f);
}

TEST_F(Bodies, RaycastSkipsTheIgnoredLayerAndTriggersAndNamesTheBodysObject) {
    physics->setGravity({});
    SceneObject& car = scene().createObject("Car");
    car.transform().setPosition({0, 0, 10});
    car.addComponent<RigidBody>();
    SceneObject& shell = scene().createObject("shell", &car);
    shell.addComponent<BoxCollider>();

    SceneObject& glass = scene().createObject("Glass");
    glass.transform().setPosition({0, 0, 5});
    glass.addComponent<BoxCollider>().layer = layers::kIgnoreRaycast;
    SceneObject& gate = scene().createObject("Gate");
    gate.transform().setPosition({0, 0, 3});
    gate.addComponent<BoxCollider>().isTrigger = true;
    steps(1);

    const auto hit = physics->raycast({0, 0, 0}, Vec3::forward(), 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &car);
    EXPECT_EQ(hit->collider, shell.getComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 9.5f, 0.05f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    RaycastOptions everything;
    everything.layerMask = ~0u;
    everything.hitTriggers = true;
    EXPECT_EQ(physics->raycast({0, 0, 0}, Vec3::forward(), 100, everything)->object, &gate);
    RaycastOptions notTheCar;
    notTheCar.ignoreBody = car.getComponent<RigidBody>();
    EXPECT_FALSE(physics->raycast({0, 0, 0}, Vec3::forward(), 100, notTheCar).has_value());
    EXPECT_FALSE(physics->raycast({0, 0, 0}, Vec3::forward(), 9).has_value());  // too short
}

TEST_F(Bodies, AnEndlessPlaneIsExactFarFromItsOrigin) {
    SceneObject& grass = scene().createObject("Grass");
    grass.transform().setPosition({0, -0.02f, 0});
    grass.addComponent<PlaneCollider>();
    RigidBody& body = box({1500, 2, -1200});
    steps(150);
    EXPECT_NEAR(body.object().transform().position().y, 0.48f, 0.03f);
    for (const Vec3 at : {Vec3{0, 5, 0}, Vec3{-2500, 5, 40}, Vec3{8, 5, 3000}}) {
        const auto hit = physics->raycast(at, -Vec3::up(), 20);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, &grass);
        EXPECT_NEAR(hit->point.y, -0.02f, 1e-3f);
    }
}

TEST_F(Bodies, AStaticTriangleMeshCarriesABody) {
    SceneObject& road = scene().createObject("Road");
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->positions = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    road.addComponent<MeshCollider>().setMesh(mesh);
    RigidBody& body = box({0, 2, 0});
    steps(150);
    EXPECT_NEAR(body.object().transform().position().y, 0.5f, 0.05f);
    const auto hit = physics->raycast({5, 10, 5}, -Vec3::up(), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &road);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
}

// A body falls clear of the plane for a good half second, then lands on it wherever and however the
// plane is placed, and never sinks into it deeper than a couple of steps of its fall.
TEST_F(Bodies, ABodyLandsOnAPlaneTurnedAndMovedAnyWay) {
    const struct {
        Vec3 planeAt;
        Vec3 planeTurn;   // Euler degrees
        float acrossX, acrossZ;  // m from the plane's origin, along the plane, where the body drops
    } cases[] = {
        {{0, -0.02f, 0}, {0, 0, 0}, 3, -2},
        {{0, 0, 0}, {0, 0, 10}, 20, 0},        // on a slope, where it has risen 3.5 m
        {{0, 0, 0}, {0, 0, 10}, -20, 0},       // and where it has fallen as much
        {{40, -3, 25}, {-8, 30, 0}, 5, 30},    // tilted and moved off the origin
        {{0, 2, 0}, {0, 90, 0}, -30, 12},      // raised, and turned about its normal
    };
    constexpr float kDropHeight = 2;     // m from the body's underside to the plane
    constexpr float kLandingSpeed = 6.3f;  // m/s after falling that far
    for (const auto& c : cases) {
        PhysicsFixture fixture;
        SceneObject& ground = fixture.scene().createObject("Ground");
        ground.transform().setPosition(c.planeAt);
        ground.transform().setEulerAngles(c.planeTurn);
        ground.addComponent<PlaneCollider>();
        const Vec3 dropAt = ground.transform().transformPoint({c.acrossX, kDropHeight + 0.5f, c.acrossZ});
        RigidBody& body = fixture.box(dropAt);
        body.object().transform().setRotation(ground.transform().rotation());
        const Vec3 up = ground.transform().up();
        const auto height = [&] { return dot(body.object().transform().position() - c.planeAt, up); };
        float lowest = height();
        for (int step = 0; step < 250; ++step) {
            fixture.steps(1);
            lowest = std::min(lowest, height());
        }
        const std::string where = "dropped at " + std::to_string(c.acrossX) + ", " + std::to_string(c.acrossZ) + " on the plane";
        // A plane is a half-space: a body that went through would be pushed back out, so the whole fall counts.
        EXPECT_GT(lowest, 0.5f - 2 * kLandingSpeed * 0.02f) << "sank to " << lowest << ", " << where;
        EXPECT_NEAR(height(), 0.5f, 0.05f) << "a 1 m cube resting on its face, " << where;
        EXPECT_LT(body.velocity().length(), 0.1f) << where;
    }
}

// Scenery left alone for a while settles in the broadphase; moving it must still be seen by what
// touches it and by rays.
TEST_F(Bodies, SceneryMovedLongAfterItSettledCarriesABodyAtItsNewPlace) {
    SceneObject& shelf = scene().createObject("Shelf");
    shelf.addComponent<BoxCollider>().size = {4, 1, 4};
    RigidBody& body = box({0, 1.5f, 0});
    physics->keepAwake(body);  // a sleeping body is not woken by scenery moving away under it
    steps(100);
    ASSERT_NEAR(body.object().transform().position().y, 1.0f, 0.05f);

    shelf.transform().setPosition({0, -5, 0});
    steps(150);
    EXPECT_NEAR(body.object().transform().position().y, -4.0f, 0.05f) << "fell onto the shelf where it now is";
    EXPECT_NEAR(body.object().transform().position().x, 0.0f, 0.05f);
    const auto hit = physics->raycast({1.5f, 10, 1.5f}, -Vec3::up(), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &shelf);
    EXPECT_NEAR(hit->point.y, -4.5f, 1e-3f);
}

}  // namespace
}  // namespace redline::testing
