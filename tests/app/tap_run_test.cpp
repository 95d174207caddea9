// The live keyboard's taps, each pressed and released within one frame, take the player from the
// title to a race, as keys held for a few frames do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/input/axis_binding.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_device.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace redline::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

// Queued as the keyboard queues a tap shorter than a frame: down and up before the next poll.
void tap(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    event.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(TapRun, TapsWithinOneFrameTakeThePlayerFromTheTitleToARace) {
    const auto dataDir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-tap-run";
    std::filesystem::remove_all(dataDir);
    Engine engine(loadProjectSettings(REDLINE_CONTENT_DIR));
    setUpGame(engine, {.drawn = false});
    engine.setStore(KeyValueStore::open(dataDir));
    engine.input().setBindings(loadInputBindings(std::filesystem::path(REDLINE_CONTENT_DIR) / "input.json"));
    engine.input().addDevice(makeSdlInputDevice(SdlEventPump::BySelf));
    ASSERT_TRUE(engine.scenes().load("awakeScene"));
    engine.scenes().switchIfReady();

    // Tab shows the focus on Play and Return presses it; Return takes the free starting car and
    // then races; Left moves to the first track, which Return picks. All typed within one frame.
    for (SDL_Scancode key : {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN,
                             SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN})
        tap(key);
    for (int frame = 0; frame < 240; ++frame) engine.runFrame(kFrame);
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), "superMarioMap");
}

}  // namespace
}  // namespace redline::testing
