// Models (ModelShape: a mesh of their own, as car bodies are) and contact shadows, drawn by the real
// renderer and read back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/model_shape.h"
#include "platform/render/primitives.h"
#include "tests/platform/render/render_fixture.h"

namespace redline::testing {
namespace {

constexpr Color kRed{0.8f, 0.1f, 0.1f, 1};

class ModelRendering : public RenderFixture {
protected:
    Rgba8 centre(const RgbaImage& image) const { return image.at(image.width / 2, image.height / 2); }

    SceneObject& addModel(const char* name, const std::shared_ptr<const Mesh>& mesh, Vec3 position, Vec3 scale, Color color) {
        SceneObject& object = scene().createObject(name);
        object.transform().setPosition(position);
        object.transform().setLocalScale(scale);
        object.addComponent<ModelShape>().mesh = Asset<Mesh>(mesh, name);
        object.addComponent<Material>().color = color;
        return object;
    }
};

// A model's faces are lit by their own planes, as a primitive's by its normals: a cube turned
// towards the sun shows the same shades either way, in plain and mirrored placements alike.
TEST_F(ModelRendering, AModelWithoutNormalsIsLitFlatByItsFacesAsAPrimitiveIsByItsNormals) {
    addCamera({0, 3, -5}, {25, 0, 0});
    Mesh bare = buildUnitPrimitive(PrimitiveShape::Box);
    for (Vec3& n : bare.normals) n = Vec3::zero();
    const auto cube = std::make_shared<const Mesh>(std::move(bare));
    SceneObject& primitive = addShape("Primitive", PrimitiveShape::Box, {0, 1, 0}, {2, 2, 2}, kRed);
    primitive.transform().setEulerAngles({0, 35, 0});
    const RgbaImage expected = draw();
    primitive.setActive(false);
    SceneObject& model = addModel("Model", cube, {0, 1, 0}, {2, 2, 2}, kRed);
    model.transform().setEulerAngles({0, 35, 0});
    for (const Vec3 scale : {Vec3{2, 2, 2}, Vec3{-2, 2, 2}}) {
        model.transform().setLocalScale(scale);
        const RgbaImage seen = draw();
        // The top, the face turned to the left and the one to the right.
        for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2 - 22}, {kWidth / 2 - 18, kHeight / 2 + 5}, {kWidth / 2 + 18, kHeight / 2 + 5}}) {
            const Rgba8 want = expected.at(x, y), got = seen.at(x, y);
            ASSERT_TRUE(redDominant(want)) << want;
            EXPECT_NEAR(brightness(got), brightness(want), 6) << "scale x " << scale.x << " at " << x << ", " << y << ": " << got << " against " << want;
        }
    }
}

TEST_F(ModelRendering, CopiesOfAModelAreDrawnTogetherInTheirOwnMaterialsAndThoseOutOfViewAreLeftOut) {
    addCamera({0, 1, -6}, {0, 0, 0});
    const auto cube = std::make_shared<const Mesh>(buildUnitPrimitive(PrimitiveShape::Box));
    SceneObject& middle = addModel("Middle", cube, {0, 1, 0}, {1.2f, 1.2f, 1.2f}, kRed);
    addModel("Left", cube, {-2.5f, 1, 0}, {0.8f, 0.8f, 0.8f}, {0.1f, 0.8f, 0.1f, 1});
    // Mirrored, it still shows its outside.
    addModel("Right", cube, {2.5f, 1, 0}, {-0.8f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.8f, 1});
    addModel("Behind", cube, {0, 1, -20}, {1, 1, 1}, kRed);

    const RgbaImage image = draw();
    const RenderStats& stats = renderer_->lastFrameStats();
    EXPECT_TRUE(redDominant(centre(image))) << centre(image);
    const Rgba8 left = image.at(kWidth / 2 - 40, kHeight / 2), right = image.at(kWidth / 2 + 40, kHeight / 2);
    EXPECT_GT(left.g, left.r + 60) << left;
    EXPECT_GT(right.b, right.r + 60) << "the mirrored copy: " << right;
    EXPECT_EQ(stats.solidsDrawn, 3);
    EXPECT_EQ(stats.solidsCulled, 1);
    EXPECT_EQ(stats.drawCalls, 3) << "the sky, then one draw for the plain copies and one for the mirrored";

    // A lamp lit the way the car effects light the brake lights: its own material's emission.
    Material& lamp = *middle.getComponent<Material>();
    lamp.color = {0.3f, 0.02f, 0.02f, 1};
    const int unlit = brightness(centre(draw()));
    lamp.setColor("_EmissionColor", {5, 0, 0, 5});
    const Rgba8 lit = centre(draw());
    EXPECT_GT(brightness(lit), unlit + 60) << lit;
    EXPECT_TRUE(redDominant(lit)) << lit;

    // Another mesh is another draw, however few objects show it.
    addModel("Ball", std::make_shared<const Mesh>(buildUnitPrimitive(PrimitiveShape::Sphere, 8)), {0, 2.5f, 0}, {1, 1, 1}, kRed);
    draw();
    EXPECT_EQ(stats.drawCalls, 4);
    EXPECT_EQ(stats.solidsDrawn, 4);
}

TEST_F(ModelRendering, AContactShadowDarkensTheGroundUnderItsObjectAndFollowsIt) {
    addCamera({0, 10, 0}, {90, 0, 0});
    addShape("Floor", PrimitiveShape::Plane, {0, 0, 0}, {40, 0, 40}, {0.8f, 0.8f, 0.8f, 1});
    const RgbaImage bare = draw();
    SceneObject& car = scene().createObject("Car");
    SceneObject& under = scene().createObject("shadow", &car);
    under.transform().setLocalPosition({0, 0.03f, 0});
    ContactShadow& shadow = under.addComponent<ContactShadow>();
    shadow.size = {2, 4};
    shadow.opacity = 0.65f;

    const RgbaImage shaded = draw();
    const int ground = brightness(bare.at(kWidth / 2, kHeight / 2));
    EXPECT_LT(brightness(centre(shaded)), ground * 0.5) << "dark in the middle";
    // Soft: half-way out along the car it is lighter than in the middle, and beyond its rim the ground is bare.
    const int halfWay = brightness(shaded.at(kWidth / 2, kHeight / 2 - 14));
    EXPECT_GT(halfWay, brightness(centre(shaded)) + 10);
    EXPECT_LT(halfWay, ground);
    EXPECT_EQ(brightness(shaded.at(kWidth / 2 + 40, kHeight / 2)), brightness(bare.at(kWidth / 2 + 40, kHeight / 2)));

    car.transform().setPosition({4, 0, 0});
    EXPECT_EQ(brightness(centre(draw())), ground) << "the shadow went with its car";
    car.setActive(false);
    car.transform().setPosition({0, 0, 0});
    EXPECT_EQ(brightness(centre(draw())), ground) << "a hidden car casts none";
}

}  // namespace
}  // namespace redline::testing
