/*
 * Turns load requests into a waiting scene and swaps it in for the running one. An immediate load
 * puts a fully read scene in next_, while a background load is stepped through building_ until its
 * scene lands there too. switchIfReady() then moves next_ into active_ and opens it. background_
 * is shared with the caller, who watches progress, completion or refusal through it.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/log.h"

namespace redline {

SceneManager::SceneManager(ContentLibrary& content, const Time& time, Engine* engine)
    : content_(content), time_(time), engine_(engine) {}

SceneManager::~SceneManager() = default;

const std::string& SceneManager::activeSceneName() const {
    static const std::string none;
    return active_ ? active_->name() : none;
}

// With three names in the build list, 0 to 2 give a name, while -1 or 3 gives an empty string,
// which callers treat as no such scene.
std::string SceneManager::sceneNameAt(int buildIndex) {
    const auto& names = content_.buildList();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= names.size()) return {};
    return names[static_cast<std::size_t>(buildIndex)];
}

bool SceneManager::load(std::string_view sceneName) {
    try {
        const int index = content_.buildIndexOf(sceneName);
        if (index < 0) {
            std::string known;
            for (const std::string& name : content_.buildList()) known += (known.empty() ? "" : ", ") + name;
            const std::string staying = activeSceneName().empty() ? "" : "; staying in '" + activeSceneName() + "'";
            Log::error("scene '" + std::string(sceneName) + "' is not in the build list (build.json: " + known + ")" + staying);
            return false;
        }
        // Read into a local first: if this throws, a scene already waiting and a background load
        // in progress are left as they were.
        auto scene = content_.loadScene(sceneName, index, time_, engine_);
        // A load at once supersedes a background load still in progress.
        building_.reset();
        // Also keeps switchIfReady() from marking that older load done when this scene is switched
        // in.
        background_.reset();
        next_ = std::move(scene);
        return true;
    } catch (const ContentError& error) {
        Log::error(std::string("scene refused: ") + error.what());
        return false;
    }
}

bool SceneManager::load(int buildIndex) {
    try {
        const std::string name = sceneNameAt(buildIndex);
        if (name.empty()) {
            Log::error("no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
                       std::to_string(content_.buildList().size()) + ")");
            return false;
        }
        return load(name);
    } catch (const ContentError& error) {
        Log::error(std::string("scene refused: ") + error.what());
        return false;
    }
}

Scene& SceneManager::openEmptyScene(std::string name) {
    building_.reset();
    background_.reset();
    next_ = std::make_unique<Scene>(std::move(name), -1, time_, content_.registry(), engine_);
    // next_ was set just above, so this switches at once and active_ is not null below.
    switchIfReady();
    return *active_;
}

std::shared_ptr<const BackgroundLoad> SceneManager::loadInBackground(int buildIndex) {
    std::string name;
    try {
        name = sceneNameAt(buildIndex);
    } catch (const ContentError& error) {
        Log::error(std::string("scene refused: ") + error.what());
        return nullptr;
    }
    if (name.empty()) {
        Log::error("no scene at build index " + std::to_string(buildIndex) + " to load in the background");
        return nullptr;
    }
    building_ = content_.beginScene(name, buildIndex, time_, engine_);
    background_ = std::make_shared<BackgroundLoad>();
    // A scene still waiting is dropped, or the next switch would bring it in and report this new
    // load as done.
    next_.reset();
    return background_;
}

void SceneManager::advanceBackgroundLoad() {
    if (!building_) return;
    try {
        const bool more = building_->step();
        // Reading tops out at 0.9; the last tenth is the switch itself.
        background_->progress_ = 0.9f * building_->progress();
        if (!more) {
            next_ = building_->take();
            building_.reset();
        }
    } catch (const ContentError& error) {
        Log::error(std::string("scene refused: ") + error.what());
        // Written before the manager lets go of background_, since the caller's handle is where
        // the refusal is seen.
        background_->error_ = error.what();
        building_.reset();
        background_.reset();
    }
}

bool SceneManager::switchIfReady() {
    if (!next_) return false;
    // The old scene goes first: nothing of it survives into the new one.
    active_.reset();
    // The move leaves next_ null, so a further call does nothing until another load is ready.
    active_ = std::move(next_);
    ++switchCount_;
    if (background_) {
        background_->progress_ = 1;
        background_->done_ = true;
        background_.reset();
    }
    // Opened last, so anything it runs that asks this manager finds the new scene and the new
    // count.
    active_->open();
    return true;
}

}  // namespace redline
