#include "platform/scene/behaviour.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace redline {

void Behaviour::startLoop(Loop loop) {
    Scene* running = scene();
    assert(running && "startLoop needs the behaviour to be in a running scene (call it from onCreate or later)");
    if (!running) return;
    loop.start(running->time());
    if (loop.finished()) return;
    // A loop started from inside another loop's step joins after the resume pass.
    (resuming_ ? startedWhileResuming_ : loops_).push_back(std::move(loop));
    running->noteLoops(*this);
}

void Behaviour::stopAllLoops() {
    // Called from inside a loop's own step, the running coroutine must outlive the resume pass.
    if (resuming_) {
        stopRequested_ = true;
        startedWhileResuming_.clear();
        return;
    }
    loops_.clear();
}

bool Behaviour::isLive() const { return enabled && object().activeInHierarchy() && !object().isDestroyed(); }

const Time& Behaviour::time() const { return scene()->time(); }

void Behaviour::resumeLoops(const Time& clock) {
    resuming_ = true;
    for (Loop& loop : loops_) {
        if (stopRequested_) break;
        loop.resumeIfDue(clock);
    }
    resuming_ = false;
    if (std::exchange(stopRequested_, false)) loops_.clear();
    std::erase_if(loops_, [](const Loop& loop) { return loop.finished(); });
    for (Loop& loop : startedWhileResuming_) loops_.push_back(std::move(loop));
    startedWhileResuming_.clear();
}

}  // namespace redline
