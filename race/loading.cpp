#include "race/loading.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace redline {
namespace {

// The engine's progress stops here while reading; the rest is the switch to the new scene.
constexpr float kReadProgress = 0.9f;

}  // namespace

std::string formatGeneral(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

void loading::describe(Describe<loading>& d) {
    d.field("loadingScreen", &loading::loadingScreen)
        .field("slider", &loading::slider)
        .field("text", &loading::text)
        .operation("LoadLevel", &loading::LoadLevel)
        .operation("Quit", &loading::Quit);
}

void loading::LoadLevel(std::int32_t sceneIndex) { startLoop(loadAsynchronously(sceneIndex)); }

void loading::Quit() {
    Log::info("Quit");
    engine()->application().quit();
}

Loop loading::loadAsynchronously(std::int32_t sceneIndex) {
    const auto operation = engine()->scenes().loadInBackground(sceneIndex);
    // A refused load never progresses; a panel shown for it would stay up over the running scene.
    if (!operation) co_return;
    if (loadingScreen) loadingScreen->setActive(true);
    while (!operation->isDone()) {
        // A scene that fails to read is dropped; the current one keeps running, so take the panel down.
        if (!operation->error().empty()) {
            if (loadingScreen) loadingScreen->setActive(false);
            co_return;
        }
        const float progress = std::clamp(operation->progress() / kReadProgress, 0.0f, 1.0f);
        if (slider) slider->setValue(progress);
        if (text) text->text = formatGeneral(progress * 100) + "%";
        co_await waitFrame();
    }
}

}  // namespace redline
