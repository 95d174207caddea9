#pragma once
// Timed loops: a behaviour's coroutine that waits game seconds or one frame between its steps.
//
//   Loop steeringRadius() { while (true) { radius = ...; co_await waitSeconds(0.7); } }
//   onCreate() { startLoop(steeringRadius()); }
//
// A loop runs up to its first wait inside startLoop, then resumes once per frame, after every
// behaviour's onFrame and before onLateFrame, never during a physics step. It dies with its owner.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace redline {

struct WaitSeconds {
    double seconds;
};
struct WaitFrame {};

inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline WaitFrame waitFrame() { return {}; }

class Time;

class Loop {
public:
    struct promise_type {
        const Time* time = nullptr;
        double resumeAt = 0;              // game time
        std::uint64_t resumeAfterFrame = 0;  // frame count that must have passed

        Loop get_return_object() { return Loop(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitFrame);
    };

    Loop() = default;
    Loop(Loop&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Loop& operator=(Loop&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;
    ~Loop() { destroy(); }

    bool finished() const { return !handle_ || handle_.done(); }
    // Runs the loop up to its first wait, reading game time from `time`.
    void start(const Time& time);
    // Resumes the loop if its wait is over; returns whether it is still running.
    bool resumeIfDue(const Time& time);

private:
    explicit Loop(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace redline
