#include "platform/scene/loop.h"

#include "platform/scene/time.h"

namespace redline {

std::suspend_always Loop::promise_type::await_transform(WaitSeconds wait) {
    resumeAt = time->frameTime() + wait.seconds;
    resumeAfterFrame = time->frameCount();
    return {};
}

std::suspend_always Loop::promise_type::await_transform(WaitFrame) {
    resumeAt = time->frameTime();
    resumeAfterFrame = time->frameCount();
    return {};
}

void Loop::start(const Time& time) {
    if (!handle_) return;
    handle_.promise().time = &time;
    handle_.resume();
}

bool Loop::resumeIfDue(const Time& time) {
    if (finished()) return false;
    const promise_type& promise = handle_.promise();
    // A wait never ends in the frame it began in, and a timed wait ends once its game time has come.
    if (time.frameCount() > promise.resumeAfterFrame && time.frameTime() >= promise.resumeAt - 1e-9)
        handle_.resume();
    return !handle_.done();
}

}  // namespace redline
