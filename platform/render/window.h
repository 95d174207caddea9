#pragma once
// The game's window: opened with SDL, resizable, F11 toggles fullscreen. Until the renderer draws
// into it, a frame is a clear to the sky colour.
#include <memory>
#include <string>

#include "platform/math/vec.h"

namespace redline {

class Window {
public:
    // Null, with one log line saying why, when no window can be opened (no display, say).
    static std::unique_ptr<Window> open(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the window's events; false once the player has closed it.
    bool pumpEvents();
    void present(Color clear);

private:
    struct Handles;
    explicit Window(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace redline
