// redline: the game's executable. Builds the engine, registers every component type, opens the
// first scene (or --scene) and runs frames until the window closes, the game quits, or the headless
// run's --seconds/--frames are spent.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/exit_code.h"
#include "app/game.h"
#include "app/options.h"
#include "app/presentation.h"
#include "app/race_observer.h"
#include "app/report.h"
#include "app/start_jitter.h"
#include "garage/stored_settings.h"
#include "platform/audio/sound_device.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_file_error.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input_device.h"
#include "platform/render/graphics_quality.h"
#include "platform/scene/content_error.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace redline::app {
namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60;
constexpr float kLongestWindowedFrame = 0.1f;  // s; a stall longer than this is not chased

// Options that take a name or an index: the index, when the whole text is a number.
std::optional<int> indexIn(const std::string& text) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error == std::errc() && end == text.data() + text.size()) return index;
    return std::nullopt;
}

bool openStartScene(Engine& engine, const std::string& scene) {
    if (scene.empty()) return engine.scenes().load(0);
    if (const auto index = indexIn(scene)) return engine.scenes().load(*index);
    return engine.scenes().load(scene);
}

// A level by name ("High") or index into the quality table.
bool chooseQuality(Engine& engine, const std::string& level) {
    auto* quality = engine.system<GraphicsQuality>();
    std::optional<int> found = indexIn(level);
    if (!found) found = GraphicsQuality::findLevel(level);
    if (found) {
        quality->setLevel(*found);
        return true;
    }
    std::string names;
    for (const QualityLevel& known : GraphicsQuality::levels()) names += (names.empty() ? "" : ", ") + std::string(known.name);
    Log::error("--quality: no level '" + level + "' (levels: " + names + ")");
    return false;
}

// Whether the running scene is a race, whose interface is the HUD: looked for again only when
// another scene comes in or the running one changes its objects.
class RaceInterfaceWatch {
public:
    bool shown(Engine& engine) {
        const Scene* scene = engine.scene();
        if (!scene) return false;
        const std::uint64_t switches = engine.scenes().switchCount();
        if (switches != switches_ || scene->structureVersion() != structure_) {
            shown_ = scene->find("HUD") != nullptr;
            switches_ = switches;
            structure_ = scene->structureVersion();
        }
        return shown_;
    }

private:
    std::uint64_t switches_ = 0;
    std::uint64_t structure_ = 0;
    bool shown_ = false;
};

int reported(const std::exception& error, int exitCode) {
    Log::error(error.what());
    return exitCode;
}

int run(const Options& options) {
    const std::filesystem::path content = options.contentDir.empty() ? REDLINE_CONTENT_DIR : options.contentDir;
    EngineSettings settings = loadProjectSettings(content);
    settings.seed = options.seed;
    Engine engine(settings);
    GameOptions game;
    game.autopilot = options.autopilot;
    game.drawn = !options.headless || !options.screenshot.empty();
    setUpGame(engine, game);
    // After the physics world, so each step's facts include its finish-line crossings.
    if (options.report == "json") engine.addSystem(std::make_unique<RaceObserver>());
    engine.setStore(KeyValueStore::open(options.dataDir.empty() ? defaultDataDirectory() : std::filesystem::path(options.dataDir)));
    const PlayerSettings stored = loadPlayerSettings(engine.store());
    InputBindings bindings = loadInputBindings(content / "input.json");
    applyKeyBindings(stored, bindings);
    engine.input().setBindings(std::move(bindings));
    engine.input().setTouchKeys(touchKeysOf(stored));
    engine.input().setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    if (options.touch) engine.input().showTouchControls();
    engine.system<GraphicsQuality>()->setLevel(stored.qualityLevel);
    if (!options.inputFile.empty()) engine.input().addDevice(loadTimeline(options.inputFile, engine.input().axisNames()));

    if (!options.quality.empty() && !chooseQuality(engine, options.quality)) return kExitRefused;

    std::unique_ptr<Presentation> window;
    if (!options.headless) {
        // Vsync would hold a fixed-step run (a recording, a test) to the display's pace for nothing.
        window = Presentation::open({.width = options.width, .height = options.height, .vsync = !options.frameTime,
                                     .fullscreen = stored.fullscreen, .gles = options.gles});
        if (!window) return kExitCannotRun;
        engine.input().addDevice(makeSdlInputDevice());
        auto sound = openSoundDevice();
        sound->setMasterVolume(static_cast<float>(stored.masterVolume) / PlayerSettings::kMaxVolume);
        engine.addSystem(std::move(sound));
    }

    if (!openStartScene(engine, options.scene)) return kExitRefused;
    engine.scenes().switchIfReady();
    if (options.startJitterSeed && engine.scene()) jitterStartPositions(*engine.scene(), *options.startJitterSeed);

    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    RunFacts facts;
    RaceInterfaceWatch raceInterface;
    while (!engine.application().quitRequested()) {
        if (options.frames && facts.frames >= *options.frames) break;
        // Counted in frames run, paused or not, so a run left paused still ends.
        if (options.seconds && engine.time().unpausedTime() >= *options.seconds - 1e-9) break;
        float delta = options.frameTime.value_or(kHeadlessFrameTime);
        if (window) {
            if (!window->pumpEvents(engine)) break;
            const auto now = std::chrono::steady_clock::now();
            if (!options.frameTime) delta = std::min(std::chrono::duration<float>(now - last).count(), kLongestWindowedFrame);
            last = now;
        }
        // The touch controls drive a race only.
        engine.input().setTouchDriving(raceInterface.shown(engine));
        engine.runFrame(delta);
        if (window) window->drawFrame(engine);
        ++facts.frames;
    }
    if (!options.screenshot.empty()) {
        // A headless run keeps everything a frame shows, so its last frame is drawn once, unseen, at the end.
        if (!window) window = Presentation::open({.width = options.width, .height = options.height, .hidden = true, .gles = options.gles});
        if (!window || !window->saveScreenshot(engine, options.screenshot)) return kExitCannotRun;
    }
    facts.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.report == "json") std::printf("%s\n", jsonReport(engine, facts).c_str());
    return kExitRanToEnd;
}

}  // namespace
}  // namespace redline::app

int main(int argc, char** argv) {
    redline::app::Options options;
    if (const auto exitCode = redline::app::parseOptions(argc, argv, options)) return *exitCode;
    try {
        return redline::app::run(options);
    } catch (const redline::InputFileError& error) {  // the timeline, or the content folder's bindings
        return redline::app::reported(error, redline::app::kExitRefused);
    } catch (const redline::ContentError& error) {
        return redline::app::reported(error, redline::app::kExitRefused);
    } catch (const std::exception& error) {
        return redline::app::reported(error, redline::app::kExitCannotRun);
    }
}
