/*
 * Material colours are set and read by property name, and the tests pin down which names reach a
 * field and which are kept beside the fields. They also check that an instantiated object's
 * material shares no colours with the one it was copied from.
 */
#include <gtest/gtest.h>

#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

TEST(Material, NamedColourPropertiesMapToFieldsOrAreKept) {
    Material material;
    const Color brake{5, 0, 0, 5};
    const Color rim{0.2f, 0.4f, 0.6f, 1};
    material.setColor("_EmissionColor", brake);
    material.setColor("_Color", Color{0.1f, 0.2f, 0.3f, 1});
    // No field is checked for this name: the colour is kept under it and must come back unchanged.
    material.setColor("_RimColor", rim);

    EXPECT_EQ(material.emission, brake);
    EXPECT_EQ(material.getColor("_EmissionColor"), brake);
    EXPECT_EQ(material.color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(material.getColor("_Color"), material.color);
    EXPECT_EQ(material.getColor("_RimColor"), rim);
    // A name that was never set reads as opaque black instead of failing.
    EXPECT_EQ(material.getColor("_Nothing"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(material.getColor("_emissionColor"), (Color{0, 0, 0, 1}));  // names are case-sensitive

    material.emission = Color{0, 0, 0, 1};  // the field and the property are one value
    EXPECT_EQ(material.getColor("_EmissionColor"), (Color{0, 0, 0, 1}));
}

TEST(Material, EveryCopyHasItsOwnColours) {
    TestWorld world;
    registerRenderComponents(world.components());
    Scene& scene = world.scene();
    SceneObject& lamp = scene.createObject("BrakeLamp");
    lamp.addComponent<Material>().setColor("_RimColor", Color{1, 1, 1, 1});
    SceneObject& copy = scene.instantiate(lamp, {}, {});

    // Both changes come after the copy was made, so the copy must keep the white rim it was
    // created with and a black emission.
    lamp.getComponent<Material>()->setColor("_EmissionColor", Color{5, 0, 0, 5});
    lamp.getComponent<Material>()->setColor("_RimColor", Color{0, 1, 0, 1});
    const Material& other = *copy.getComponent<Material>();
    EXPECT_EQ(other.getColor("_EmissionColor"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(other.getColor("_RimColor"), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace redline::testing
