#pragma once
// Critically damped smoothing: moves a value towards a target without overshooting it, at a pace set
// by a smoothing time rather than by the length of the step.
namespace redline {

// One step of `deltaTime` seconds; `rate` is the value's rate of change, carried by the caller.
float smoothDamp(float current, float target, float& rate, float smoothTime, float deltaTime);

// The same step started from rest, its new rate dropped: engine rpm and tyre grip keep no rate
// between frames.
inline float smoothFromRest(float current, float target, float smoothTime, float deltaTime) {
    float rate = 0;
    return smoothDamp(current, target, rate, smoothTime, deltaTime);
}

}  // namespace redline
