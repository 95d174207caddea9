#pragma once
// Which scene runs, and the switch to the next one. A load replaces the whole scene at the end of the
// frame; a background load reads the scene a piece per frame while the old one keeps running.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/content_library.h"
#include "platform/scene/scene.h"

namespace redline {

class Engine;
class Time;

// What a loading screen watches: progress runs 0 .. 0.9 while the scene is read, 1 once switched in.
class BackgroundLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Set when the load was refused; the current scene keeps running.
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

class SceneManager {
public:
    SceneManager(ContentLibrary& content, const Time& time, Engine* engine = nullptr);
    ~SceneManager();

    // Reads the scene now and switches to it at the end of the frame. A scene that is not in the
    // build list or whose file is faulty is refused with one log line; the current scene stays.
    bool load(std::string_view sceneName);
    bool load(int buildIndex);
    // Replaces the active scene at once with an empty one that is in no file (tests, tools).
    Scene& openEmptyScene(std::string name);
    // Starts reading the scene a piece per frame; null (with a log line) for an unknown index.
    std::shared_ptr<const BackgroundLoad> loadInBackground(int buildIndex);

    Scene* activeScene() const { return active_.get(); }
    // "" and -1 before the first scene.
    const std::string& activeSceneName() const;
    int activeSceneIndex() const { return active_ ? active_->buildIndex() : -1; }

    // Frame loop: one piece of background work, then (at the end of the frame) the switch.
    void advanceBackgroundLoad();
    // Replaces the active scene if a load is ready; returns whether it did.
    bool switchIfReady();
    // How many scenes have been switched in so far: what was kept of the active scene is of this
    // one while it stands still, even when the new scene sits where the old one was.
    std::uint64_t switchCount() const { return switchCount_; }

private:
    std::string sceneNameAt(int buildIndex);

    ContentLibrary& content_;
    const Time& time_;
    Engine* engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> next_;
    std::unique_ptr<SceneBuild> building_;
    std::shared_ptr<BackgroundLoad> background_;
    std::uint64_t switchCount_ = 0;
};

}  // namespace redline
