/*
 * Checks that PhysicsWorld::raycast finds exactly what its reference, raycastThroughBroadphase,
 * finds, and that it keeps up as the world changes. The fixture builds terrain meshes and static
 * boxes, and expectSameHit sends one ray down both paths and compares the hits without tolerance.
 * The first two tests cast many rays, from outside a step and from a hook inside it. The rest
 * move, resize, reparent, swap or destroy static colliders; such an edit shows in ray casts only
 * after the next step, so they edit, step, then cast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {
namespace {

// Ray casts go through an index of their own; Bullet's search is the reference, to the last bit.
void expectSameHit(const PhysicsWorld& physics, Vec3 origin, Vec3 direction, float length, const RaycastOptions& options,
                   const std::string& what) {
    SCOPED_TRACE(what);
    const auto indexed = physics.raycast(origin, direction, length, options);
    const auto reference = physics.raycastThroughBroadphase(origin, direction, length, options);
    // A hit on one side only ends this helper, so the dereferences below are valid on both sides.
    // The calling test still goes on to its next ray.
    ASSERT_EQ(indexed.has_value(), reference.has_value());
    if (!indexed) return;
    EXPECT_EQ(indexed->collider, reference->collider);
    EXPECT_EQ(indexed->distance, reference->distance);
    for (const auto part : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        EXPECT_EQ(indexed->point.*part, reference->point.*part);
        EXPECT_EQ(indexed->normal.*part, reference->normal.*part);
    }
}

class RayIndex : public ::testing::Test, public PhysicsFixture {
protected:
    // A 16 m square of 1 m quads split along x = z, flat at y = 0 with a bump in the middle.
    SceneObject& terrain(const char* name, Vec3 position, Quat rotation, bool bumpy) {
        auto mesh = std::make_shared<TriangleMesh>();
        constexpr int kQuads = 16;
        for (int z = 0; z <= kQuads; ++z)
            for (int x = 0; x <= kQuads; ++x) {
                const float r = std::hypot(static_cast<float>(x - 8), static_cast<float>(z - 8));
                // The bump is a cone: 1.5 m at the centre vertex, 0.4 m lower per metre out,
                // clamped to flat from 3.75 m on. The vertex 3 m out stands at 0.3 m, the one 4 m
                // out at 0.
                const float y = bumpy ? std::max(0.0f, 1.5f - 0.4f * r) : 0.0f;
                mesh->positions.push_back({static_cast<float>(x - 8), y, static_cast<float>(z - 8)});
            }
        for (std::uint32_t z = 0; z < kQuads; ++z)
            for (std::uint32_t x = 0; x < kQuads; ++x) {
                // Vertices run row by row, 17 to a row, so the first quad has a = 0, b = 1, c =
                // 17, d = 18 and gives triangles 0, 18, 1 and 0, 17, 18. They share the edge a to
                // d, and both wind so that (second - first) × (third - first) points up.
                const std::uint32_t a = z * (kQuads + 1) + x, b = a + 1, c = a + kQuads + 1, d = c + 1;
                mesh->indices.insert(mesh->indices.end(), {a, d, b, a, c, d});
            }
        SceneObject& object = scene().createObject(name);
        object.transform().setPositionAndRotation(position, rotation);
        object.addComponent<MeshCollider>().setMesh(mesh);
        return object;
    }

    // With no RigidBody added the box is static scenery, unlike the fixture's box().
    SceneObject& staticBox(Vec3 position, Vec3 size, bool trigger = false) {
        SceneObject& object = scene().createObject("Crate");
        object.transform().setPosition(position);
        auto& collider = object.addComponent<BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        return object;
    }
};

TEST_F(RayIndex, GivesBulletsOwnHitOnMeshesPlaneBoxesAndAMovingBody) {
    terrain("Flat", {0, 0, 0}, Quat::identity(), false);
    terrain("Hill", {30, 0.25f, 4}, Quat::euler({4, 27, -3}), true);
    terrain("Apron", {0, -1, 30}, Quat::identity(), false);  // flush with the plane: the two tie
    SceneObject& grass = scene().createObject("Grass");
    grass.transform().setPosition({0, -1, 0});
    grass.addComponent<PlaneCollider>();
    staticBox({3, 0.5f, 3}, {1, 1, 1});
    staticBox({-4, 1, -4}, {2, 2, 2}, true);
    RigidBody& falling = box({-2, 6, 2});
    // 20 steps of 0.02 s are 0.4 s of fall, about 0.8 m down at near 4 m/s. The check below makes
    // sure the rays meet a moving body.
    steps(20);  // the box is still in the air, falling
    ASSERT_GT(falling.velocity().length(), 1.0f);

    const Vec3 down = -Vec3::up();
    RaycastOptions triggers;
    triggers.hitTriggers = true;
    RaycastOptions notTheBox;
    notTheBox.ignoreBody = &falling;
    const Vec3 boxAt = falling.object().transform().position();
    struct Ray {
        const char* what;
        Vec3 origin, direction;
        float length;
        const RaycastOptions* options;
    };
    const RaycastOptions plain;
    // Only agreement between the two searches is checked, so a row's text is a label and not an
    // expectation. Directions need not be unit vectors: {0.6, -1, 0.3} is about 1.2 long and goes
    // to both searches as it is.
    const Ray rays[] = {
        {"down inside a quad", {0.3f, 2, 0.7f}, down, 5, &plain},
        {"down a quad's diagonal edge", {0.25f, 2, 0.25f}, down, 5, &plain},
        {"down an edge between quads", {1, 2, 0.4f}, down, 5, &plain},
        {"down through a vertex", {2, 2, -3}, down, 5, &plain},
        // The triangle test lets a ray through up to about 1e-4 m outside a 1 m quad's edge.
        {"just past the mesh's edge, within the edge tolerance", {8.00005f, 2, 0.3f}, down, 5, &plain},
        {"just past the mesh's edge, beyond the edge tolerance", {8.0005f, 2, 0.3f}, down, 5, &plain},
        {"along an edge, grazing", {-7, 0, 1}, Vec3::right(), 14, &plain},
        {"up from under the mesh", {0.3f, -0.5f, 0.7f}, Vec3::up(), 5, &plain},
        {"too short to reach", {0.3f, 2, 0.7f}, down, 1.5f, &plain},
        {"pointing at the sky", {0.3f, 2, 0.7f}, Vec3::up(), 50, &plain},
        {"beyond the mesh, onto the plane", {12, 2, -12}, down, 5, &plain},
        {"onto the box top", {3.2f, 3, 3.1f}, down, 5, &plain},
        {"into the box side", {0, 0.5f, 3}, Vec3::right(), 10, &plain},
        {"from inside the box", {3, 0.5f, 3}, down, 3, &plain},
        {"through a trigger, passing it", {-4, 4, -4}, down, 6, &plain},
        {"through a trigger, stopping", {-4, 4, -4}, down, 6, &triggers},
        {"over the hill's top", {30, 4, 4}, down, 8, &plain},
        {"onto the hill's slope, slanting", {25, 3, 1}, Vec3{0.6f, -1, 0.3f}, 6, &plain},
        {"at the falling box", boxAt + Vec3{0, 3, 0}, down, 6, &plain},
        {"past the falling box it ignores", boxAt + Vec3{0, 3, 0}, down, 10, &notTheBox},
        {"out of the falling box it ignores", boxAt, down, 10, &notTheBox},
        {"onto mesh and plane at once", {0.5f, 1, 30.5f}, down, 5, &plain},
        {"across the whole map", {-20, 0.5f, 0.1f}, Vec3{1, -0.01f, 0.02f}, 80, &plain},
        {"down a long way onto the hill", {31, 200, 5}, down, 400, &plain},
    };
    for (const Ray& ray : rays) expectSameHit(*physics, ray.origin, ray.direction, ray.length, *ray.options, ray.what);

    // And a field of wheel-like rays over everything, mostly downward.
    std::uint32_t seed = 12345;
    // Repeatable from run to run, so a failing ray can be found again by its number. The seed
    // wraps modulo 2^32, its top 24 bits fit a float exactly, and dividing by 2^24 gives a
    // fraction from 0 to just under 1.
    const auto uniform = [&](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 3000; ++i) {
        // Braces evaluate left to right, which fixes the order of the draws. Origins go down to y
        // = -0.5, so some rays start under the flat mesh but above the plane at -1.
        const Vec3 origin{uniform(-10, 40), uniform(-0.5f, 3), uniform(-10, 40)};
        const Vec3 direction{uniform(-0.4f, 0.4f), -1, uniform(-0.4f, 0.4f)};
        expectSameHit(*physics, origin, direction, uniform(0.2f, 4), i % 3 ? plain : notTheBox, "ray " + std::to_string(i));
    }
}

// Casts a car's suspension rays from inside its own shape, within the step, both ways.
class SuspensionProbe : public PhysicsWorld::SubstepHook {
public:
    // Registered for its whole life and holding only references, so the probe must be destroyed
    // before the world and the body it watches.
    SuspensionProbe(PhysicsWorld& physics, RigidBody& body) : physics_(physics), body_(body) { physics.addSubstepHook(*this); }
    ~SuspensionProbe() override { physics_.removeSubstepHook(*this); }
    void beforeSubstep(float) override {
        RaycastOptions options;
        options.ignoreBody = &body_;
        const Vec3 centre = physics_.bodyPosition(body_);
        // The offsets stay along the world's axes and do not turn with the body. On an upright 1 m
        // cube they lie 0.1 m inside the sides, so each ray starts within the shape that
        // ignoreBody leaves out.
        for (const Vec3 corner : {Vec3{-0.4f, 0, -0.4f}, Vec3{0.4f, 0, -0.4f}, Vec3{-0.4f, 0, 0.4f}, Vec3{0.4f, 0, 0.4f}})
            expectSameHit(physics_, centre + corner, -Vec3::up(), 2, options, "suspension ray");
        ++casts;
    }
    int casts = 0;

private:
    PhysicsWorld& physics_;
    RigidBody& body_;
};

TEST_F(RayIndex, RaysFromInsideABodyThatIgnoresItselfWithinAStep) {
    terrain("Hill", {0, 0, 0}, Quat::euler({0, 15, 0}), true);
    RigidBody& body = box({0.5f, 3, 0.5f});
    SuspensionProbe probe(*physics, body);
    steps(60);  // falling, landing on the hill, sliding
    // Proves that the hook ran once per step; had it never run, the comparisons inside it could
    // not have failed.
    EXPECT_EQ(probe.casts, 60);
}

TEST_F(RayIndex, SeesStaticCollidersMovedResizedAndRemovedAfterItsFirstQuery) {
    terrain("Flat", {0, 0, 0}, Quat::identity(), false);
    SceneObject& crate = staticBox({2, 0.5f, 2}, {1, 1, 1});
    steps(1);
    // Compares both searches at the spot, then returns the height hit. A miss gives -1, a height
    // no surface here has, so it cannot pass for the ground at 0.
    const auto topAt = [&](Vec3 where) {
        expectSameHit(*physics, where + Vec3{0, 5, 0}, -Vec3::up(), 10, {}, "crate");
        const auto hit = physics->raycast(where + Vec3{0, 5, 0}, -Vec3::up(), 10);
        return hit ? hit->point.y : -1.0f;
    };
    EXPECT_FLOAT_EQ(topAt({2, 0, 2}), 1.0f);

    crate.transform().setPosition({-3, 0.5f, 5});
    EXPECT_FLOAT_EQ(topAt({2, 0, 2}), 1.0f);  // the world sees the move with its next step
    steps(1);
    EXPECT_FLOAT_EQ(topAt({2, 0, 2}), 0.0f);
    EXPECT_FLOAT_EQ(topAt({-3, 0, 5}), 1.0f);

    auto& collider = *crate.getComponent<BoxCollider>();
    collider.size = {1, 3, 1};
    // size is a plain field, so writing it tells the world nothing; changed() does. The move above
    // needed no such call. The new top is 0.5 + 3 / 2 = 2.
    physics->changed(collider);
    steps(1);
    EXPECT_FLOAT_EQ(topAt({-3, 0, 5}), 2.0f);

    scene().destroy(crate);
    steps(1);
    EXPECT_FLOAT_EQ(topAt({-3, 0, 5}), 0.0f);
}

TEST_F(RayIndex, SeesAColliderUnderAParentThatMoves) {
    terrain("Flat", {0, 0, 0}, Quat::identity(), false);
    SceneObject& rack = scene().createObject("Rack");
    SceneObject& crate = scene().createObject("Crate", &rack);
    crate.transform().setLocalPosition({2, 0.5f, 2});
    crate.addComponent<BoxCollider>();
    steps(1);
    ASSERT_TRUE(physics->raycast({2, 5, 2}, -Vec3::up(), 10).has_value());
    EXPECT_FLOAT_EQ(physics->raycast({2, 5, 2}, -Vec3::up(), 10)->point.y, 1.0f);

    // Carries the crate from (2, 0.5, 2) to (2, 0.5, 6) in the world.
    rack.transform().setPosition({0, 0, 4});  // the crate's own transform is untouched
    steps(1);
    EXPECT_FLOAT_EQ(physics->raycast({2, 5, 2}, -Vec3::up(), 10)->point.y, 0.0f);
    EXPECT_FLOAT_EQ(physics->raycast({2, 5, 6}, -Vec3::up(), 10)->point.y, 1.0f);
    expectSameHit(*physics, {2, 5, 6}, -Vec3::up(), 10, {}, "moved with its parent");
}

// A mesh's tree is built when its mesh is set, ahead of the step: a mesh replaced or rescaled later
// is still rebuilt, and until the next step queries see the one in the world.
TEST_F(RayIndex, SeesAMeshReplacedOrRescaledOnlyFromTheNextStep) {
    SceneObject& ground = terrain("Ground", {0, 0, 0}, Quat::identity(), false);
    steps(1);
    const auto heightAt = [&](Vec3 where) {
        expectSameHit(*physics, where + Vec3{0, 5, 0}, -Vec3::up(), 10, {}, "ground");
        const auto hit = physics->raycast(where + Vec3{0, 5, 0}, -Vec3::up(), 10);
        return hit ? hit->point.y : -1.0f;
    };
    ASSERT_FLOAT_EQ(heightAt({0, 0, 0}), 0.0f);

    auto& collider = *ground.getComponent<MeshCollider>();
    const auto flat = collider.mesh();
    // A second object 40 m away supplies the bumpy mesh; its square spans z = 32 to 48, clear of
    // the rays at the origin.
    SceneObject& bumpy = terrain("Bumpy", {0, 0, 40}, Quat::identity(), true);
    collider.setMesh(bumpy.getComponent<MeshCollider>()->mesh());
    EXPECT_FLOAT_EQ(heightAt({0, 0, 0}), 0.0f);
    steps(1);
    EXPECT_FLOAT_EQ(heightAt({0, 0, 0}), 1.5f);

    // Scaling y by 2 turns the 1.5 m bump into 3 m.
    ground.transform().setLocalScale({1, 2, 1});
    physics->changed(collider);
    steps(1);
    EXPECT_FLOAT_EQ(heightAt({0, 0, 0}), 3.0f);

    // The scale of 2 is still set, but twice a height of 0 is 0.
    collider.setMesh(flat);
    steps(1);
    EXPECT_FLOAT_EQ(heightAt({0, 0, 0}), 0.0f);
}

// The sync looks at scenery only after something watched moved: every way of moving a crate, and a
// second move after the first was seen, must still reach the ray index.
TEST_F(RayIndex, SeesStaticCollidersMovedByEveryRouteAndAgain) {
    struct Row {
        const char* what;
        std::function<void(SceneObject& yard, SceneObject& rack, SceneObject& crate, SceneObject& lorry)> move;
        Vec3 then;  // where the crate's top is afterwards
    };
    // The crate starts at rack z 2 plus its own (2, 0.5, 0), so its top is at (2, 1, 2). Moving
    // the rack to z = 6 gives (2, 1, 6). In the reparenting row the false keeps the local
    // position, so under the lorry at (10, 0, 2) the top is at (12, 1, 2).
    const Row rows[] = {
        {"its own transform", [](SceneObject&, SceneObject&, SceneObject& crate, SceneObject&) { crate.transform().setLocalPosition({1, 0.5f, 0}); },
         {1, 1, 2}},
        {"its parent", [](SceneObject&, SceneObject& rack, SceneObject&, SceneObject&) { rack.transform().setLocalPosition({0, 0, 6}); },
         {2, 1, 6}},
        {"its grandparent", [](SceneObject& yard, SceneObject&, SceneObject&, SceneObject&) { yard.transform().setPosition({-5, 0, 0}); },
         {-3, 1, 2}},
        {"a new parent", [](SceneObject&, SceneObject&, SceneObject& crate, SceneObject& lorry) { crate.setParent(&lorry, false); },
         {12, 1, 2}},
        {"its parent, read before and after",
         [](SceneObject&, SceneObject& rack, SceneObject& crate, SceneObject&) {
             (void)crate.transform().position();
             // Reading the crate's position on either side of the move must not hide the move from
             // the next step.
             rack.transform().setLocalPosition({0, 0, 6});
             (void)crate.transform().position();
         },
         {2, 1, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PhysicsFixture fresh;
        SceneObject& yard = fresh.scene().createObject("Yard");
        SceneObject& rack = fresh.scene().createObject("Rack", &yard);
        rack.transform().setLocalPosition({0, 0, 2});
        SceneObject& crate = fresh.scene().createObject("Crate", &rack);
        crate.transform().setLocalPosition({2, 0.5f, 0});
        crate.addComponent<BoxCollider>();
        SceneObject& lorry = fresh.scene().createObject("Lorry");
        lorry.transform().setPosition({10, 0, 2});
        // A plane at y = 0 under everything, so a vacated spot reads 0, while -1 would mean that
        // the ray missed the plane too.
        fresh.scene().createObject("Grass").addComponent<PlaneCollider>();
        const auto topAt = [&](Vec3 where) {
            const auto hit = fresh.physics->raycast(where + Vec3{0, 5, 0}, -Vec3::up(), 10);
            return hit ? hit->point.y : -1.0f;
        };
        fresh.steps(2);
        ASSERT_FLOAT_EQ(topAt({2, 0, 2}), 1.0f);

        row.move(yard, rack, crate, lorry);
        fresh.steps(1);
        EXPECT_FLOAT_EQ(topAt(row.then), 1.0f);
        EXPECT_FLOAT_EQ(topAt({2, 0, 2}), 0.0f);

        // And again, once the first move has been seen and nothing else moved in between.
        fresh.steps(3);
        // Climbs to the root, which is the yard, or the lorry after the reparenting row, so the
        // second move reaches the crate from the top of its chain whichever route the first took.
        SceneObject* top = &crate;
        while (top->parent()) top = top->parent();
        top->transform().setPosition(top->transform().position() + Vec3{0, 0, -20});
        fresh.steps(1);
        EXPECT_FLOAT_EQ(topAt(row.then + Vec3{0, 0, -20}), 1.0f);
        EXPECT_FLOAT_EQ(topAt(row.then), 0.0f);
    }
}

}  // namespace
}  // namespace redline::testing
