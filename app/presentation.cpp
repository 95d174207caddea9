/*
 * Ties one window to the renderers that fill it from the engine's running scene. In each pass of
 * the main loop pumpEvents comes first, giving input and interface the current size, and drawFrame
 * follows the engine's frame. Drawing and showing are separate steps, so a screenshot can draw
 * without a swap.
 */
#include "app/presentation.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"

namespace redline {

std::unique_ptr<Presentation> Presentation::open(const WindowOptions& options) {
    std::unique_ptr<Presentation> presentation(new Presentation);
    // The window comes first because the renderers need its GL context; on an early return the
    // unique_ptr releases whatever was already made.
    presentation->window_ = Window::open("Redline", options);
    if (!presentation->window_) return nullptr;
    presentation->scene_ = SceneRenderer::create();
    presentation->interface_ = UiRenderer::create();
    if (!presentation->scene_ || !presentation->interface_) return nullptr;
    return presentation;
}

// Defined here, where the renderer types that the header only forward-declares are complete.
Presentation::~Presentation() = default;

bool Presentation::pumpEvents(Engine& engine) {
    if (!window_->pumpEvents()) return false;
    const Vec2 size = window_->drawableSize();
    engine.input().setScreenSize(size);
    if (auto* ui = engine.system<UiSystem>()) {
        ui->setScreenSize(size);
        for (const Vec2 press : window_->takePointerPresses()) ui->pointerPressed(press, size);
    }
    return true;
}

void Presentation::draw(Engine& engine) {
    const Scene* scene = engine.scene();
    if (!scene) return;
    const Vec2 size = window_->drawableSize();
    const auto* quality = engine.system<GraphicsQuality>();
    scene_->draw(*scene, size, quality ? quality->level() : GraphicsQuality::levels()[GraphicsQuality::kDefaultLevel]);
    const auto* ui = engine.system<UiSystem>();
    interface_->draw(*scene, size, ui ? ui->focusedButton() : nullptr, engine.input().touchDriving());
}

void Presentation::drawFrame(Engine& engine) {
    draw(engine);
    window_->swapBuffers();
}

bool Presentation::saveScreenshot(Engine& engine, const std::filesystem::path& file) {
    draw(engine);
    // Qualified because the member of the same name hides the free function.
    return redline::saveScreenshot(file, window_->drawableSize());
}

}  // namespace redline
