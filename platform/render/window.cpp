#include "platform/render/window.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/render/gl_dialect.h"

namespace redline {
namespace {

// A Wayland connection needs a socket handed over, or the runtime folder its socket lives in, or
// a socket path of its own.
bool waylandReachable() {
    if (std::getenv("WAYLAND_SOCKET") || std::getenv("XDG_RUNTIME_DIR")) return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display && display[0] == '/';
}

// SDL's video drivers in its own order of preference, as a list for SDL_HINT_VIDEODRIVER.
std::string videoDriversExcept(const char* leftOut) {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* driver = SDL_GetVideoDriver(i); std::strcmp(driver, leftOut) != 0)
            list += (list.empty() ? "" : ",") + std::string(driver);
    return list;
}

// Drivers that open a window nobody can see. SDL falls back to one when no display answers.
bool unseen(const char* driver) { return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0); }

// Desktop OpenGL 3.3 core, or OpenGL ES 3.0 as phones have it; null when the driver has neither.
SDL_GLContext createContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    return SDL_GL_CreateContext(window);
}

}  // namespace

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    std::vector<Vec2> presses;

    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window coordinates (origin top-left, in points) to drawable pixels with the origin bottom-left.
    Vec2 toDrawable(float x, float y) const {
        int points[2] = {1, 1};
        int pixels[2] = {1, 1};
        SDL_GetWindowSize(window, &points[0], &points[1]);
        SDL_GL_GetDrawableSize(window, &pixels[0], &pixels[1]);
        const float sx = points[0] > 0 ? static_cast<float>(pixels[0]) / static_cast<float>(points[0]) : 1;
        const float sy = points[1] > 0 ? static_cast<float>(pixels[1]) / static_cast<float>(points[1]) : 1;
        return {x * sx, static_cast<float>(pixels[1]) - y * sy};
    }
};

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::open(const std::string& title, const WindowOptions& options) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    // A Wayland probe that cannot connect prints an error of its own on standard error; it is skipped.
    if (!driverAsked && !waylandReachable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriversExcept("wayland").c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: no display could be used (") + SDL_GetError() + "); try --headless");
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    // A visible window on a driver that shows nothing would run unseen for ever; a hidden one is
    // what such a driver is for, and SDL_VIDEODRIVER=offscreen asks for it on purpose.
    if (!options.hidden && !driverAsked && unseen(SDL_GetCurrentVideoDriver())) {
        Log::error("window: no display could be opened (no DISPLAY or WAYLAND_DISPLAY answers); try --headless");
        return nullptr;
    }
    // Loaded by hand and never unloaded, the driver stays mapped until exit; unmapped earlier, the
    // allocations it keeps for the process would be reported as leaks of an unknown module.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::error(std::string("window: no OpenGL library (") + SDL_GetError() + "); try --headless");
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into framebuffers of its own, with their own depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Touches arrive as their own events; their synthesised mouse copies would click twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    handles->fullscreen = options.fullscreen && !options.hidden;
    handles->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                           (options.hidden ? SDL_WINDOW_HIDDEN : 0) |
                                           (handles->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!handles->window) {
        Log::error(std::string("window: could not be opened (") + SDL_GetError() + "); try --headless");
        return nullptr;
    }
    if (!options.gles) handles->context = createContext(handles->window, false);
    if (!handles->context) {
        if (!options.gles)
            Log::info(std::string("window: no desktop OpenGL 3.3 context (") + SDL_GetError() +
                      "); falling back to OpenGL ES 3.0");
        handles->context = createContext(handles->window, true);
    }
    if (!handles->context) {
        Log::error(std::string("window: no OpenGL 3.3 or OpenGL ES 3.0 context (") + SDL_GetError() +
                   "); try --headless");
        return nullptr;
    }
    // A desktop run stays quiet about the usual case; ES is worth a line.
    Log::write(contextIsEs() ? LogLevel::Info : LogLevel::Debug, "window: drawing with " + contextVersion());
    auto window = std::unique_ptr<Window>(new Window(std::move(handles)));
    window->setVsync(options.vsync);
    return window;
}

bool Window::pumpEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                handles_->fullscreen = !handles_->fullscreen;
                SDL_SetWindowFullscreen(handles_->window, handles_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                handles_->presses.push_back(
                    handles_->toDrawable(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN: {
            const Vec2 size = drawableSize();
            handles_->presses.push_back({event.tfinger.x * size.x, (1 - event.tfinger.y) * size.y});
            break;
        }
        default:
            break;
        }
    }
    return open;
}

std::vector<Vec2> Window::takePointerPresses() { return std::exchange(handles_->presses, {}); }

Vec2 Window::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(handles_->window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void Window::setVsync(bool on) {
    // Adaptive sync first, plain vsync when the driver has no adaptive form.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::swapBuffers() { SDL_GL_SwapWindow(handles_->window); }

}  // namespace redline
