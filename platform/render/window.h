#pragma once
// The game's window: opened with SDL and an OpenGL 3.3 core context (or OpenGL ES 3.0 when asked
// for, or when the driver has no desktop OpenGL), resizable, F11 toggles
// fullscreen. Mouse and touch presses are collected for the interface to click through.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace redline {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;  // drawn into but never shown (a headless run's screenshot)
    bool fullscreen = false;  // covering the desktop; F11 still toggles it
    bool gles = false;        // OpenGL ES 3.0 even where desktop OpenGL is available
};

class Window {
public:
    // Null, with one log line saying why, when no display, window or OpenGL context can be had.
    // Logs which OpenGL it draws with (at debug level when it is the usual desktop one).
    // A visible window on SDL's offscreen driver counts as no display unless SDL_VIDEODRIVER asks for it.
    static std::unique_ptr<Window> open(const std::string& title, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the window's events; false once the player has closed it.
    bool pumpEvents();
    // The presses of the left mouse button and touches since the last call, in drawable pixels with
    // the origin at the bottom-left (the interface's layout frame), oldest first.
    std::vector<Vec2> takePointerPresses();
    // The size of what is drawn, in pixels (larger than the window on high-density displays).
    Vec2 drawableSize() const;
    void setVsync(bool on);
    // Shows the frame drawn since the last call.
    void swapBuffers();

private:
    struct Handles;
    explicit Window(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace redline
