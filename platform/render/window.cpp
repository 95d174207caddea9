#include "platform/render/window.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/log.h"

namespace redline {

struct Window::Handles {
    SDL_Window* window = nullptr;
    bool fullscreen = false;

    ~Handles() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: no display could be used (") + SDL_GetError() + "); try --headless");
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!handles->window) {
        Log::error(std::string("window: could not be opened (") + SDL_GetError() + "); try --headless");
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(std::move(handles)));
}

bool Window::pumpEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            handles_->fullscreen = !handles_->fullscreen;
            SDL_SetWindowFullscreen(handles_->window, handles_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    }
    return open;
}

void Window::present(Color clear) {
    SDL_Surface* surface = SDL_GetWindowSurface(handles_->window);
    if (!surface) return;
    const auto channel = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, channel(clear.r), channel(clear.g), channel(clear.b)));
    SDL_UpdateWindowSurface(handles_->window);
}

}  // namespace redline
