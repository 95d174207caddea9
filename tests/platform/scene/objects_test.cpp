/*
 * Tests scene objects as a tree: placement and activity passed down from parents, lookups by name,
 * tag, path and type, cloning with its references, and what references read after a destroy. The
 * fixture gives each test an empty scene with the test components registered, and the tests build
 * their objects in code, apart from one template read from the content folder. Most checks need no
 * frame, because changes must show at the next query. Only the tests that destroy something run
 * one, since destroyed objects stay until the end of the frame. Placements are compared with a
 * tolerance, objects and components by address and order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/scene.h"
#include "tests/platform/scene/test_components.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Turns leave small rounding errors, so each axis gets a tolerance of its own. A failure is
// reported at these lines rather than at the caller's.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Objects : public ::testing::Test {
protected:
    Objects() { registerTestComponents(world.components()); }
    TestWorld world;
    // Must stay below `world`: members are initialised in the order they are declared, and this
    // reference is taken from the finished world.
    Scene& scene = world.scene();
};

// The wheel's local (0, 0, 1) is doubled to (0, 0, 2), turned right to (2, 0, 0) and moved by the
// car's (10, 0, 0), which gives (12, 0, 0). inverseTransformPoint goes the same way back.
TEST_F(Objects, WorldAndLocalPlacementThroughParents) {
    SceneObject& car = scene.createObject("Car");
    car.transform().setPosition({10, 0, 0});
    car.transform().setEulerAngles({0, 90, 0});
    car.transform().setLocalScale({2, 2, 2});
    SceneObject& wheel = scene.createObject("Wheel", &car);
    wheel.transform().setLocalPosition({0, 0, 1});

    expectNear(wheel.transform().position(), {12, 0, 0});  // scaled, then turned right
    expectNear(wheel.transform().forward(), Vec3::right());
    expectNear(car.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    expectNear(wheel.transform().lossyScale(), {2, 2, 2});

    // Setting a world position on a child has to store a local one: (10, 4, 0) is 4 above the car,
    // and the car's scale of 2 halves that to (0, 2, 0).
    wheel.transform().setPosition({10, 4, 0});
    expectNear(wheel.transform().localPosition(), {0, 2, 0});
}

TEST_F(Objects, LookAtRotateAndReparentKeepingTheWorldPlacement) {
    SceneObject& camera = scene.createObject("Camera");
    camera.transform().setPosition({0, 5, -10});
    // The target has the same height and x as the camera, so the view runs straight along +z; the
    // quarter turn about up then takes it to +x.
    camera.transform().lookAt({0, 5, 0});
    expectNear(camera.transform().forward(), Vec3::forward());
    camera.transform().rotate(Vec3::up(), 90);
    expectNear(camera.transform().forward(), Vec3::right());

    SceneObject& rig = scene.createObject("Rig");
    rig.transform().setPosition({3, 0, 0});
    rig.transform().setEulerAngles({0, 180, 0});
    const Vec3 before = camera.transform().position();
    // By default the world placement is kept and the local one is worked out anew. Here (0, 5,
    // -10) less the rig's (3, 0, 0) is (-3, 5, -10), and undoing the half turn gives a local
    // position of (3, 5, 10).
    ASSERT_TRUE(camera.setParent(&rig));
    expectNear(camera.transform().position(), before);
    expectNear(camera.transform().forward(), Vec3::right());
    EXPECT_EQ(rig.findChild("Camera"), &camera);
    // The camera already hangs under the rig, so this would make the rig its own ancestor. The
    // call is refused with false.
    EXPECT_FALSE(rig.setParent(&camera));  // no cycles
    // A null parent makes the camera a top-level object again, which is why its bare name is a
    // full path below.
    ASSERT_TRUE(camera.setParent(nullptr));
    expectNear(camera.transform().position(), before);
    EXPECT_EQ(scene.findByPath("Camera"), &camera);
}

// World placements and activity are kept between queries; every kind of change above an object
// must reach it, however far up the change is and whether or not it was asked about before.
TEST_F(Objects, KeptPlacementsAndActivityFollowEveryChangeAbove) {
    SceneObject& track = scene.createObject("Track");
    SceneObject& car = scene.createObject("Car", &track);
    SceneObject& wheel = scene.createObject("Wheel", &car);
    SceneObject& other = scene.createObject("Other");
    wheel.transform().setLocalPosition({0, 0, 1});
    // The steps build on each other, so their order matters. Turning the track takes the wheel
    // from (10, 0, 1) to (1, 0, -10). At the last reparenting the car keeps its local position (0,
    // 0, -10), its turn and its scale, which puts the wheel at (2, 0, -10) within the track; the
    // track's own turn makes that (-10, 0, -2). The wheel is active again there because the
    // switched-off object is no longer above it.
    const struct {
        const char* change;
        std::function<void()> apply;
        Vec3 wheelAt;
        bool wheelActive;
    } steps[] = {
        {"nothing yet", [] {}, {0, 0, 1}, true},
        {"the car moves", [&] { car.transform().setLocalPosition({10, 0, 0}); }, {10, 0, 1}, true},
        {"the track turns", [&] { track.transform().setLocalEulerAngles({0, 90, 0}); }, {1, 0, -10}, true},
        {"the car grows", [&] { car.transform().setLocalScale({2, 2, 2}); }, {2, 0, -10}, true},
        {"the car is moved under another parent in place", [&] { car.setParent(&other); }, {2, 0, -10}, true},
        {"the new parent moves", [&] { other.transform().setLocalPosition({0, 5, 0}); }, {2, 5, -10}, true},
        {"the new parent is switched off", [&] { other.setActive(false); }, {2, 5, -10}, false},
        // Its local placement under the other parent, now turned with the track a second time.
        {"the car goes back to the track as placed", [&] { car.setParent(&track, false); }, {-10, 0, -2}, true},
        {"the track is switched off", [&] { track.setActive(false); }, {-10, 0, -2}, false},
    };
    for (const auto& step : steps) {
        step.apply();
        SCOPED_TRACE(step.change);
        // Asked after each step, the first included, so a value kept from the step before would be
        // caught if a change failed to reach the wheel.
        expectNear(wheel.transform().position(), step.wheelAt);
        EXPECT_EQ(wheel.activeInHierarchy(), step.wheelActive);
    }
}

// Lookups by type answer for the concrete type and every type it derives from, and the scene's
// index of attached components follows attach and destroy.
TEST_F(Objects, ComponentsAreFoundByTheirTypeAndByTheTypesTheyDeriveFrom) {
    SceneObject& car = scene.createObject("Car");
    Probe& probe = car.addComponent<Probe>();
    Holder& holder = car.addComponent<Holder>();
    SceneObject& spare = scene.createObject("Spare");
    Probe& spareProbe = spare.addComponent<Probe>();
    spare.setActive(false);

    EXPECT_EQ(car.getComponent<Holder>(), &holder);
    // Both components derive from Behaviour; the one added first is returned.
    EXPECT_EQ(car.getComponent<Behaviour>(), &probe);
    // Just the two added components count; the object's transform isn't among them.
    EXPECT_EQ(car.getComponents<Component>().size(), 2u);
    EXPECT_EQ(spare.getComponent<Holder>(), nullptr);
    // Unlike lookups by name and tag, this one also lists components on inactive objects: Spare is
    // switched off and its probe is still there.
    EXPECT_EQ(scene.componentsOfType<Probe>(), (std::vector<Probe*>{&probe, &spareProbe}));
    EXPECT_EQ(scene.componentsOfType<Behaviour>(), (std::vector<Behaviour*>{&probe, &holder, &spareProbe}));

    // After the frame `car`, `probe` and `holder` refer to freed objects, so the lines below use
    // only what belongs to Spare.
    scene.destroy(car);
    world.frame();
    EXPECT_EQ(scene.componentsOfType<Behaviour>(), (std::vector<Behaviour*>{&spareProbe}));
    // Added after the removal, to an inactive object: the index must take in the new Holder and no
    // longer list the car's.
    Holder& late = spare.addComponent<Holder>();
    EXPECT_EQ(scene.componentsOfType<Holder>(), (std::vector<Holder*>{&late}));
}

TEST_F(Objects, TagAndNameLookupsFollowCreationOrderAndSkipInactive) {
    SceneObject& first = scene.createObject("Car");
    first.setTag("AI");
    SceneObject& holder = scene.createObject("Holder");
    SceneObject& second = scene.createObject("Car", &holder);
    second.setTag("AI");
    SceneObject& third = scene.createObject("Car");
    third.setTag("AI");

    // Creation order counts across the whole tree, so the child made second comes between the two
    // top-level cars.
    EXPECT_EQ(scene.findAllWithTag("AI"), (std::vector<SceneObject*>{&first, &second, &third}));
    first.setActive(false);
    holder.setActive(false);  // hides the child too
    // The first is switched off itself and the second through its parent, so the third is the
    // earliest one still active.
    EXPECT_EQ(scene.findWithTag("AI"), &third);
    EXPECT_EQ(scene.find("Car"), &third);
    EXPECT_EQ(scene.findAllWithTag("AI").size(), 1u);
    EXPECT_EQ(scene.findWithTag("Nobody"), nullptr);
    EXPECT_EQ(scene.findByPath("Holder/Car"), &second);  // paths see inactive objects
    // "#0" picks a child by its position instead of its name; a position past the last child gives
    // null.
    EXPECT_EQ(scene.findByPath("Holder/#0"), &second);
    EXPECT_EQ(scene.findByPath("Holder/#1"), nullptr);
    EXPECT_EQ(holder.child(0), &second);
    EXPECT_EQ(holder.child(1), nullptr);
}

TEST_F(Objects, ComponentsInChildrenComeDepthFirstAndSkipInactiveBranchesUnlessAsked) {
    // Car(p0) ─ Axle(p1) ─ Hub(p2)
    //         └ Spare(p3, switched off) ─ Nut(p4)
    //         └ Tail(p5)
    SceneObject& car = scene.createObject("Car");
    SceneObject& axle = scene.createObject("Axle", &car);
    SceneObject& hub = scene.createObject("Hub", &axle);
    SceneObject& spare = scene.createObject("Spare", &car);
    SceneObject& nut = scene.createObject("Nut", &spare);
    SceneObject& tail = scene.createObject("Tail", &car);
    std::vector<Probe*> probes;
    // The objects are listed depth first, so `probes` is itself the expected order, and its
    // indices match the p numbers in the drawing.
    for (SceneObject* object : {&car, &axle, &hub, &spare, &nut, &tail}) probes.push_back(&object->addComponent<Probe>());
    spare.setActive(false);

    // Switching off Spare leaves out p3 and also p4 beneath it, while its sibling p5 is still
    // reached.
    EXPECT_EQ(car.getComponentsInChildren<Probe>(), (std::vector<Probe*>{probes[0], probes[1], probes[2], probes[5]}));
    EXPECT_EQ(car.getComponentsInChildren<Probe>(true), probes);
    EXPECT_TRUE(nut.getComponentsInChildren<Probe>().empty());  // active itself, but under an inactive parent
    // The search begins with the object's own components, so Nut finds its probe although it has
    // no children.
    EXPECT_EQ(nut.getComponentsInChildren<Probe>(true), (std::vector<Probe*>{probes[4]}));
    EXPECT_TRUE(hub.getComponentsInChildren<Holder>(true).empty());
}

TEST_F(Objects, CloneRemapsReferencesInsideTheTemplateAndKeepsOutsideOnes) {
    const auto rig = world.engine().content().loadTemplate("templates/rig.json");
    SceneObject& outside = scene.createObject("Outside");

    SceneObject& copy = scene.instantiate(*rig, {5, 0, 0}, Quat::euler(0, 90, 0));
    auto* holder = copy.getComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    SceneObject* wheels = copy.findChild("wheels");
    ASSERT_NE(wheels, nullptr);
    // The copy's references must point into the copy: target to its own first wheel, partner to
    // its own Holder, and each entry of `wheels` to the probe on the matching child.
    EXPECT_EQ(holder->target.get(), wheels->child(0));
    EXPECT_EQ(holder->partner.get(), holder);
    ASSERT_EQ(holder->wheels.size(), 2u);
    EXPECT_EQ(holder->wheels[1].get(), wheels->child(1)->getComponent<Probe>());
    // Plain field values come along with the copied components.
    EXPECT_FLOAT_EQ(holder->wheels[1]->speed, 2.5f);
    EXPECT_EQ(copy.tag(), "Player");
    // The quarter turn takes (-1, 0, 1) to (1, 0, 1), and the copy's position adds 5 to x.
    expectNear(wheels->child(0)->transform().position(), {6, 0, 1});  // (−1, 0, 1) turned right

    // A clone of a live object: its reference out of the tree stays where it was.
    holder->target.reset(&outside);
    SceneObject& second = scene.instantiate(copy, {}, Quat::identity());
    EXPECT_EQ(second.getComponent<Holder>()->target.get(), &outside);
    // References within the cloned tree are remapped for a live source just as for a template,
    // even though target next to them stays outside.
    EXPECT_EQ(second.getComponent<Holder>()->wheels[0].get(), second.findChild("wheels")->child(0)->getComponent<Probe>());
    // The template itself was never touched.
    EXPECT_EQ(rig->root().getComponent<Holder>()->target.get(), rig->root().findChild("wheels")->child(0));
}

TEST_F(Objects, ReferencesToADestroyedObjectReadAsMissing) {
    SceneObject& car = scene.createObject("Car");
    auto& probe = car.addComponent<Probe>();
    // References are taken to both the component and its object. Only the object is destroyed, yet
    // both must read as missing, because the component goes with its owner.
    Ref<Probe> toProbe(&probe);
    Ref<SceneObject> toCar(&car);
    scene.destroy(car);
    // The object is removed at the end of this frame; after it `car` and `probe` must not be used,
    // only the two references.
    world.frame();
    EXPECT_FALSE(toProbe);
    EXPECT_EQ(toCar.get(), nullptr);
}

}  // namespace
}  // namespace redline::testing
