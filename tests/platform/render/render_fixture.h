#pragma once
// A real window and scene renderer on SDL's offscreen video driver (Mesa's software OpenGL, no
// display needed), with a headless engine whose scene is drawn and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "platform/render/camera.h"
#include "platform/render/detail/gl_errors.h"
#include "platform/render/gl_dialect.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline {
inline std::ostream& operator<<(std::ostream& out, Rgba8 p) {
    return out << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
}  // namespace redline

namespace redline::testing {

inline int brightness(Rgba8 p) { return p.r + p.g + p.b; }
inline bool redDominant(Rgba8 p) { return p.r > p.g + 60 && p.r > p.b + 60; }
inline bool skyBlue(Rgba8 p) { return p.b > p.r + 20 && p.b > p.g && p.b > 150; }

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // REDLINE_TEST_GLES=1 runs the same tests on OpenGL ES 3.0 (a CTest entry of its own).
        const bool gles = std::getenv("REDLINE_TEST_GLES") != nullptr;
        window_ = Window::open("renderer test", {.width = kWidth, .height = kHeight, .vsync = false, .gles = gles});
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(contextIsEs(), gles) << contextVersion();
        renderer_ = SceneRenderer::create();
        ASSERT_NE(renderer_, nullptr);
        ASSERT_EQ(detail::takeGlErrors(), "");
    }
    // The renderer's objects go while the window's context still exists.
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    Scene& scene() { return world_.scene(); }
    Vec2 size() const { return window_->drawableSize(); }

    // Draws the scene and reads the frame back, failing the test on any OpenGL error.
    RgbaImage draw(const QualityLevel& quality = GraphicsQuality::levels()[GraphicsQuality::kDefaultLevel]) {
        renderer_->draw(scene(), size(), quality);
        const RgbaImage image = readWindowPixels(size());
        EXPECT_EQ(detail::takeGlErrors(), "");
        return image;
    }

    Camera& addCamera(Vec3 position, Vec3 eulerDegrees, float fieldOfView = 60) {
        SceneObject& object = scene().createObject("Camera");
        object.transform().setPosition(position);
        object.transform().setEulerAngles(eulerDegrees);
        Camera& camera = object.addComponent<Camera>();
        camera.fieldOfView = fieldOfView;
        return camera;
    }

    SceneObject& addShape(const char* name, PrimitiveShape shape, Vec3 position, Vec3 size, Color color,
                          SceneObject* parent = nullptr) {
        SceneObject& object = scene().createObject(name, parent);
        object.transform().setPosition(position);
        MeshShape& mesh = object.addComponent<MeshShape>();
        mesh.shape = shape;
        mesh.size = size;
        object.addComponent<Material>().color = color;
        return object;
    }

    TestWorld world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace redline::testing
