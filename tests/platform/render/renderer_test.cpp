/*
 * Draws small scenes into an offscreen window and judges the renderer by the pixels that come
 * back. A test places a camera and shapes in the fixture's scene, calls draw(), which renders one
 * frame, reads it back and checks for OpenGL errors, then classifies pixels as red box or blue
 * sky. Window, renderer and scene live through a whole test, so repeated draws also show whether
 * anything kept between frames goes stale. Changes to the scene go straight to the next draw()
 * without an engine frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "tests/platform/render/render_fixture.h"

namespace redline::testing {
namespace {

// Red is far above green and blue, so redDominant's margin of 60 still holds on a lit face.
constexpr Color kRed{0.8f, 0.1f, 0.1f, 1};

// Pixels of one row that are red-dominant.
int redPixelsInRow(const RgbaImage& image, int y) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) count += redDominant(image.at(x, y)) ? 1 : 0;
    return count;
}

class SceneRendering : public RenderFixture {
protected:
    // With an even width and height no pixel is the exact middle; for 160 by 120 this takes (80,
    // 60).
    Rgba8 centre(const RgbaImage& image) const { return image.at(image.width / 2, image.height / 2); }
};

TEST_F(SceneRendering, ABoxInFrontOfTheCameraIsDrawnInItsColourUnderASkyBlueTop) {
    // Unrotated, the camera looks along +z, and it stands at the box's own height, so the box
    // covers the centre pixel.
    addCamera({0, 1, -6}, {0, 0, 0});
    SceneObject& box = addShape("Box", PrimitiveShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, kRed);
    // A mirrored placement still shows the box's outside, not its inside.
    struct Case {
        const char* name;
        Vec3 scale;
    };
    // Negating one axis reverses the winding of the triangles on screen, and winding is what tells
    // front faces from back faces.
    for (const Case& c : {Case{"plain", {1, 1, 1}}, Case{"mirrored", {-1, 1, 1}}}) {
        box.transform().setLocalScale(c.scale);
        const RgbaImage image = draw();
        const Rgba8 middle = centre(image);
        EXPECT_TRUE(redDominant(middle)) << c.name << ": " << middle;
        EXPECT_GT(middle.r, 120) << c.name << ": the face towards the camera is lit";
        // Both sides and the middle of a row near the top, clear of the box.
        for (const int x : {5, kWidth / 2, kWidth - 5}) {
            const Rgba8 top = image.at(x, 2);
            EXPECT_TRUE(skyBlue(top)) << c.name << ": " << top;
        }
    }
}

TEST_F(SceneRendering, WithoutACameraOnlyTheSkyIsDrawn) {
    // Spans z = 1 to 5 around the axis, so a renderer that fell back to a camera at the origin
    // facing +z would show it.
    addShape("Box", PrimitiveShape::Box, {0, 1, 3}, {4, 4, 4}, kRed);
    const RgbaImage image = draw();
    EXPECT_EQ(std::count_if(image.pixels.begin(), image.pixels.end(), redDominant), 0);
    EXPECT_TRUE(skyBlue(image.at(kWidth / 2, 0)));
    // Zenith-wards the sky deepens towards the blue it has overhead.
    EXPECT_LT(image.at(kWidth / 2, 0).r, image.at(kWidth / 2, kHeight - 1).r);
}

TEST_F(SceneRendering, ObjectsInactiveInTheHierarchyAreNotDrawn) {
    addCamera({0, 1, -6}, {0, 0, 0});
    SceneObject& car = scene().createObject("Car");
    addShape("Body", PrimitiveShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, kRed, &car);
    ASSERT_TRUE(redDominant(centre(draw())));
    // Only the parent is switched off; the body's own flag stays on.
    car.setActive(false);
    EXPECT_FALSE(redDominant(centre(draw())));
    car.setActive(true);
    EXPECT_TRUE(redDominant(centre(draw())));
}

TEST_F(SceneRendering, EmissionGlowsAboveTheLitColourAndBrighterBeyondOne) {
    addCamera({0, 1, -6}, {0, 0, 0});
    const Color darkRed{0.3f, 0.05f, 0.05f, 1};
    SceneObject& lamp = addShape("Lamp", PrimitiveShape::Sphere, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, darkRed);
    Material& material = *lamp.getComponent<Material>();
    // Below any brightness, so the first comparison passes even for black.
    int previous = -1;
    // The step from 1 to 3 must still brighten the pixel, so emission cannot be clamped to 1 on
    // its way to the shader.
    for (const float glow : {0.0f, 1.0f, 3.0f}) {
        material.setColor("_EmissionColor", {glow, 0, 0, 1});
        const Rgba8 middle = centre(draw());
        EXPECT_GT(brightness(middle), previous) << "emission " << glow;
        EXPECT_GT(middle.r, middle.b) << "emission " << glow;
        previous = brightness(middle);
    }
}

// Scenery that stays put is drawn from solids kept between frames: a field of boxes costs one draw
// call, those behind the camera are left out, and a box moved, destroyed or made anew shows so on
// the very next frame (under the address sanitiser, a solid kept for a freed object would be caught).
TEST_F(SceneRendering, SceneryIsBatchedCulledAndFollowsEveryChange) {
    addCamera({0, 1, -6}, {0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        // Seven metres above the camera's height and 36 m ahead: inside the view, yet away from
        // the centre pixel that the checks below read.
        addShape("Ahead", PrimitiveShape::Box, {static_cast<float>(i - 5), 8, 30}, {0.5f, 0.5f, 0.5f}, kRed);
        addShape("Behind", PrimitiveShape::Box, {static_cast<float>(i - 5), 1, -30}, {0.5f, 0.5f, 0.5f}, kRed);
    }
    SceneObject* box = &addShape("Box", PrimitiveShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, kRed);
    ASSERT_TRUE(redDominant(centre(draw())));
    // A reference, not a copy: after each later draw it shows that frame's numbers.
    const RenderStats& stats = renderer_->lastFrameStats();
    // Ten boxes ahead and the one in the middle; the ten behind the camera make up the culled
    // count.
    EXPECT_EQ(stats.solidsDrawn, 11);
    EXPECT_EQ(stats.solidsCulled, 10);
    EXPECT_EQ(stats.drawCalls, 2) << "the sky and one batch of boxes";
    draw();
    EXPECT_FALSE(stats.sceneryPlaced) << "an unchanged scene keeps its placed scenery";

    // 40 m to the side at only 6 m ahead is far outside the view.
    box->transform().setPosition({40, 1, 0});
    EXPECT_FALSE(redDominant(centre(draw()))) << "moved out of view";
    EXPECT_TRUE(stats.sceneryPlaced);
    box->transform().setPosition({0, 1, 0});
    ASSERT_TRUE(redDominant(centre(draw())));

    scene().destroy(*box);
    // No engine frame runs here, so the destroyed object is swept by hand before the next draw.
    scene().sweepDestroyed();
    EXPECT_FALSE(redDominant(centre(draw()))) << "destroyed";
    // Same place, shape and colour as the one destroyed. The pointer is set anew before its next
    // use, as the old object is gone.
    box = &addShape("NewBox", PrimitiveShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, kRed);
    EXPECT_TRUE(redDominant(centre(draw()))) << "made anew";
}

TEST_F(SceneRendering, ANarrowerFieldOfViewShowsTheBoxLarger) {
    // Twice as far away as in the other tests, so the box still fits in the frame at 30°; a box
    // cut off by the edges would spoil the ratio.
    Camera& camera = addCamera({0, 1, -12}, {0, 0, 0});
    addShape("Box", PrimitiveShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, kRed);
    camera.fieldOfView = 60;
    const int wide = redPixelsInRow(draw(), kHeight / 2);
    camera.fieldOfView = 30;
    const int narrow = redPixelsInRow(draw(), kHeight / 2);
    // With a count near zero, one pixel more or less would swing the ratio, and zero would divide
    // by zero.
    ASSERT_GT(wide, 3);
    // tan(30°) / tan(15°) ≈ 2.15 times as many pixels across.
    EXPECT_NEAR(static_cast<float>(narrow) / static_cast<float>(wide), 2.15f, 0.3f);
}

TEST_F(SceneRendering, ABadLensIsRepairedWithOneWarningNamingTheCamera) {
    Camera& camera = addCamera({0, 1, -6}, {0, 0, 0});
    addShape("Box", PrimitiveShape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, kRed);
    camera.fieldOfView = 0;
    camera.nearClip = -1;
    // Captures from before the first draw: two frames with two bad values each must leave a single
    // line that names both fields.
    LogCapture log;
    draw();
    const RgbaImage image = draw();
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("camera 'Camera'")) << log.joined();
    EXPECT_TRUE(log.contains("fieldOfView")) << log.joined();
    EXPECT_TRUE(log.contains("nearClip")) << log.joined();
    // A field of view of 1°: the box fills the frame.
    EXPECT_TRUE(redDominant(image.at(2, 2)));
}

// Pixels that are neither sky nor box: the blends smoothing leaves along the box's edges.
int edgeBlends(const RgbaImage& image) {
    // Blue separates the two: the box stays at 70 or below and the sky at 170 or above. An even
    // mix of, say, 40 and 200 gives 120 and is counted.
    return static_cast<int>(std::count_if(image.pixels.begin(), image.pixels.end(),
                                          [](Rgba8 p) { return p.b > 70 && p.b < 170; }));
}

// A box turned by 45° gives slanted edges, which cross pixel rows in steps; upright edges would
// leave smoothing little to do.
class EdgeSmoothing : public SceneRendering {
protected:
    void SetUp() override {
        // The base opens the window and makes the renderer; the camera and box are then added to
        // its scene.
        SceneRendering::SetUp();
        addCamera({0, 1, -6}, {0, 0, 0});
        SceneObject& box = addShape("Diamond", PrimitiveShape::Box, {0, 1, 0}, {2, 2, 2}, kRed);
        box.transform().setEulerAngles({0, 0, 45});
        box.getComponent<Material>()->smoothness = 0;
    }
};

TEST_F(EdgeSmoothing, FollowsTheQualityLevelFromOneFrameToTheNext) {
    GraphicsQuality quality;
    std::vector<int> blends;
    // Levels 0 and 2 come up twice, so anything left over from the level before would make the
    // second count differ from the first.
    for (const int level : {0, 2, 1, 0, 2}) {
        quality.setLevel(level);
        const RgbaImage image = draw(quality.level());
        EXPECT_TRUE(redDominant(centre(image))) << quality.level().name;
        blends.push_back(edgeBlends(image));
    }
    EXPECT_EQ(blends[0], 0);
    EXPECT_GT(blends[1], 40);  // along four edges of some 25 pixels each
    // Levels 1 and 2 smooth alike, so their counts match exactly.
    EXPECT_EQ(blends[2], blends[1]);
    EXPECT_EQ(blends[3], 0);
    EXPECT_EQ(blends[4], blends[1]);
}

TEST_F(EdgeSmoothing, ChangesOnlyPixelsNextToABrightnessStep) {
    // The two levels differ in their name and the smoothing flag only, so any changed pixel comes
    // from smoothing.
    const RgbaImage sharp = draw({"Sharp", false, 700});
    const RgbaImage smoothed = draw({"Smoothed", true, 700});
    ASSERT_EQ(sharp.pixels.size(), smoothed.pixels.size());
    int changed = 0;
    // The outermost pixels are skipped because each pixel is compared with all eight neighbours.
    for (int y = 1; y + 1 < sharp.height; ++y)
        for (int x = 1; x + 1 < sharp.width; ++x) {
            // Brightness is the sum of three channels. If the nine pixels range from 300 to 308,
            // the spread of 8 is under 12 and the middle one must not change at all.
            int least = brightness(sharp.at(x, y)), most = least;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    least = std::min(least, brightness(sharp.at(x + dx, y + dy)));
                    most = std::max(most, brightness(sharp.at(x + dx, y + dy)));
                }
            const bool differs = smoothed.at(x, y) != sharp.at(x, y);
            changed += differs ? 1 : 0;
            // The sky's gradient and the box's flat faces stay exactly as drawn.
            if (most - least < 12) {
                EXPECT_FALSE(differs) << x << ", " << y << ": " << sharp.at(x, y) << " became " << smoothed.at(x, y);
            }
        }
    // Without this, a smoothing pass that did nothing would pass.
    EXPECT_GT(changed, 40);
}

TEST_F(SceneRendering, AScreenshotIsTheFrameJustDrawnAndRoundTripsThroughItsFile) {
    addCamera({0, 1, -6}, {0, 0, 0});
    addShape("Box", PrimitiveShape::Box, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, kRed);
    const RgbaImage frame = draw();
    // The box sits low in the frame: rows are top first in the image.
    EXPECT_TRUE(skyBlue(frame.at(kWidth / 2, 5)));
    // Row 80 of 120. Were the rows bottom first, this would read row 39 from the top, which is
    // above the box.
    EXPECT_TRUE(redDominant(frame.at(kWidth / 2, kHeight / 2 + 20)));

    const auto file = std::filesystem::temp_directory_path() / "redline_renderer_screenshot.png";
    // Reads the window as the last draw left it, so nothing may be drawn between draw() and this
    // call.
    ASSERT_TRUE(saveScreenshot(file, size()));
    std::string problem;
    const auto saved = readPng(file, problem);
    // Removed before the assertion, which would otherwise leave the file behind when it fails.
    std::filesystem::remove(file);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->width, kWidth);
    EXPECT_EQ(saved->height, kHeight);
    // Compared inside EXPECT_TRUE to keep the pixel lists out of a failure message.
    EXPECT_TRUE(saved->pixels == frame.pixels);

    // Starts after the successful save, so the one line expected can only come from the failed
    // one.
    LogCapture log;
    const auto nowhere = std::filesystem::temp_directory_path() / "redline_no_such_folder" / "shot.png";
    EXPECT_FALSE(saveScreenshot(nowhere, size()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.contains(nowhere.string())) << log.joined();
}

}  // namespace
}  // namespace redline::testing
