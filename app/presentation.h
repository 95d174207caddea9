#pragma once
// What a windowed run adds to the engine: the window, the scene and interface renderers, and
// mouse and touch presses handed to the interface. Headless runs have none of it.
#include <filesystem>
#include <memory>

#include "platform/render/window.h"

namespace redline {

class Engine;
class SceneRenderer;
class UiRenderer;

class Presentation {
public:
    // Null, with a log line saying why, when no window or renderer can be had.
    static std::unique_ptr<Presentation> open(const WindowOptions& options);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Handles the window's events and passes presses to the interface; false once the window is closed.
    bool pumpEvents(Engine& engine);
    // Draws the engine's scene and its interface, and shows them.
    void drawFrame(Engine& engine);
    // Draws the scene again and saves that frame; false (with a log line) when the file cannot be written.
    bool saveScreenshot(Engine& engine, const std::filesystem::path& file);

private:
    Presentation() = default;
    void draw(Engine& engine);

    // Declared before the renderers, so they are destroyed while its GL context still exists.
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> interface_;
};

}  // namespace redline
