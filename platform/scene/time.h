#pragma once
// Game time as the frame loop advances it. Per-frame code reads the frame's step, per-physics-step
// code the physics step: deltaTime() answers whichever is running.
#include <cstdint>

namespace redline {

class Time {
public:
    double time() const { return inPhysicsStep_ ? physicsTime_ : frameTime_; }
    float deltaTime() const { return inPhysicsStep_ ? physicsStep_ : frameDelta_; }
    double frameTime() const { return frameTime_; }
    float frameDeltaTime() const { return frameDelta_; }
    double physicsTime() const { return physicsTime_; }
    float physicsStep() const { return physicsStep_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    // Paused: frames go on with no game time, so physics, timed loops and frame deltas stand still.
    bool paused() const { return paused_; }
    // Seconds of frames run, paused or not: what input and menus go by.
    double unpausedTime() const { return unpausedTime_; }

    // The frame loop's controls.
    void setPhysicsStep(float seconds) { physicsStep_ = seconds; }
    void setPaused(bool paused) { paused_ = paused; }
    void beginFrame(float delta) {
        unpausedTime_ += static_cast<double>(delta);
        frameDelta_ = paused_ ? 0.0f : delta;
        frameTime_ += static_cast<double>(frameDelta_);
        ++frameCount_;
    }
    void beginPhysicsStep() { inPhysicsStep_ = true; }
    void endPhysicsStep() {
        physicsTime_ += static_cast<double>(physicsStep_);
        inPhysicsStep_ = false;
    }

private:
    double frameTime_ = 0;
    double physicsTime_ = 0;
    double unpausedTime_ = 0;
    float frameDelta_ = 0;
    float physicsStep_ = 0.02f;  // s
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    bool paused_ = false;
};

}  // namespace redline
