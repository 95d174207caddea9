/*
 * Combines devices, touches and bindings into the key and axis state that behaviours read during a
 * frame. beginFrame lets the devices fill frame_, adds the touched keys, derives held_ from it and
 * only then updates the axes, because updateAxis reads the held keys. Between frames only the
 * smoothed axis values, the previous keys and the touch flag carry over.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace redline {
namespace {

float clampUnit(float value) { return std::clamp(value, -1.0f, 1.0f); }

// Lands exactly on the target instead of overshooting: from 0 to 1 in steps of 0.3 it gives 0.3,
// 0.6, 0.9, 1.
float moveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

// With a dead zone of 0.1, −0.55 becomes (0.55 − 0.1) / 0.9 = 0.5, and copysign makes it −0.5.
float afterDeadZone(float value, float deadZone) {
    const float magnitude = std::abs(value);
    if (magnitude < deadZone) return 0;
    return std::copysign(std::min(1.0f, (magnitude - deadZone) / (1 - deadZone)), value);
}

// The reading with the larger magnitude; the first on a tie.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

template <typename Source, typename IsDown>
bool anyDown(const std::vector<Source>& sources, IsDown isDown) {
    return std::any_of(sources.begin(), sources.end(), isDown);
}

}  // namespace

float Input::axis(std::string_view name) const {
    // Checked before the bindings, so a device can drive an axis name that is not bound at all.
    if (const auto direct = frame_.directAxis(name)) return clampUnit(*direct);
    const auto found = axes_.find(name);
    return found == axes_.end() ? 0.0f : found->second.reading;
}

float Input::axisRaw(std::string_view name) const {
    if (const auto direct = frame_.directAxis(name)) return clampUnit(*direct);
    const auto found = axes_.find(name);
    return found == axes_.end() ? 0.0f : found->second.raw;
}

bool Input::axisFromKeys(std::string_view name) const {
    if (frame_.directAxis(name)) return false;
    const auto found = axes_.find(name);
    return found != axes_.end() && found->second.fromKeys;
}

void Input::beginFrame(double gameTime, float deltaTime) {
    frame_.clear();
    for (const auto& device : devices_) device->poll(frame_, gameTime);
    if (!frame_.touches().empty()) touchControlsShown_ = true;
    if (touchDriving())
        for (Key key : touchedKeys(frame_.touches(), screenSize_, touchKeys_)) frame_.setKeyDown(key);

    // Must be saved before held_ is replaced: keyPressed and keyReleased compare the two sets.
    heldBefore_ = held_;
    held_ = frame_.keysDown();
    // These keys go into held_ before the axes update, so a pad button bound to a key also moves
    // the axes that use that key.
    for (const ButtonBinding& binding : buttons_)
        if (frame_.padButtonDown(binding.button)) held_.set(index(binding.key));

    for (auto& [name, state] : axes_) {
        if (const auto direct = frame_.directAxis(name)) {
            // fromKeys is left as it was; axisFromKeys answers false for a direct value before
            // looking at it.
            state.value = state.reading = state.raw = clampUnit(*direct);
            continue;
        }
        // A negative step would push the value away from its target, so time running backwards
        // counts as none.
        updateAxis(state, std::max(0.0f, deltaTime));
    }
}

void Input::updateAxis(AxisState& state, float deltaTime) const {
    const AxisBinding& binding = state.binding;
    const auto keyDown = [this](Key key) { return keyHeld(key); };
    const auto buttonDown = [this](GamepadButton button) { return frame_.padButtonDown(button); };
    const bool positive = anyDown(binding.positiveKeys, keyDown) || anyDown(binding.positiveButtons, buttonDown);
    const bool negative = anyDown(binding.negativeKeys, keyDown) || anyDown(binding.negativeButtons, buttonDown);
    const float target = static_cast<float>(positive) - static_cast<float>(negative);

    if (target == 0) {
        state.value = moveTowards(state.value, 0, binding.gravity * deltaTime);
    } else {
        // Opposite signs give a negative product. From 0.8 towards −1 with a step of 0.3, snap
        // gives −0.3 this frame; without it the value is 0.5.
        if (binding.snap && state.value * target < 0) state.value = 0;
        state.value = moveTowards(state.value, target, binding.sensitivity * deltaTime);
    }

    float pad = 0;
    for (const PadAxisBinding& padAxis : binding.padAxes) {
        const float reading = afterDeadZone(frame_.padAxis(padAxis.axis), binding.deadZone);
        pad = stronger(pad, padAxis.invert ? -reading : reading);
    }
    state.reading = clampUnit(stronger(state.value, pad));
    // Stays true after release while the value falls back, until it reaches 0 or a pad outweighs
    // it. A tie goes to the keys, as in stronger().
    state.fromKeys = state.value != 0 && std::abs(state.value) >= std::abs(pad);
    state.raw = clampUnit(stronger(target, pad));
}

void Input::addDevice(std::unique_ptr<InputDevice> device) {
    if (device) devices_.push_back(std::move(device));
}

void Input::setAxisBindings(std::vector<AxisBinding> axes) {
    axes_.clear();
    for (AxisBinding& binding : axes) {
        // Copied first, because the binding that holds the name is moved into the state on the
        // next line.
        std::string name = binding.name;
        axes_.insert_or_assign(std::move(name), AxisState{std::move(binding)});
    }
}

std::vector<std::string> Input::axisNames() const {
    std::vector<std::string> names;
    for (const auto& [name, state] : axes_) names.push_back(name);
    return names;
}

void Input::setButtonBindings(std::vector<ButtonBinding> buttons) { buttons_ = std::move(buttons); }

void Input::setBindings(InputBindings bindings) {
    setAxisBindings(std::move(bindings.axes));
    setButtonBindings(std::move(bindings.buttons));
}

InputBindings Input::bindings() const {
    InputBindings bindings{.axes = {}, .buttons = buttons_};
    for (const auto& [name, state] : axes_) bindings.axes.push_back(state.binding);
    return bindings;
}

}  // namespace redline
