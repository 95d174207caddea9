#include "platform/input/sdl_input_device.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace redline {
namespace {

// Each table has one row per enumerator of ours, in declaration order.
template <typename Row, std::size_t N>
constexpr bool oneRowPerEnumerator(const std::array<Row, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].second) != i) return false;
    return true;
}

// Keys by scancode, so W/A/S/D stay where they are on any keyboard layout.
constexpr std::array<std::pair<SDL_Scancode, Key>, keyCount> scancodes = {{
    {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_RALT, Key::RightAlt}, {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_UP, Key::Up}, {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_B, Key::B}, {SDL_SCANCODE_C, Key::C}, {SDL_SCANCODE_D, Key::D}, {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F}, {SDL_SCANCODE_G, Key::G}, {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J}, {SDL_SCANCODE_K, Key::K}, {SDL_SCANCODE_L, Key::L}, {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_N, Key::N}, {SDL_SCANCODE_O, Key::O}, {SDL_SCANCODE_P, Key::P}, {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_R, Key::R}, {SDL_SCANCODE_S, Key::S}, {SDL_SCANCODE_T, Key::T}, {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V}, {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_X, Key::X}, {SDL_SCANCODE_Y, Key::Y},
    {SDL_SCANCODE_Z, Key::Z}, {SDL_SCANCODE_0, Key::Num0}, {SDL_SCANCODE_1, Key::Num1}, {SDL_SCANCODE_2, Key::Num2},
    {SDL_SCANCODE_3, Key::Num3}, {SDL_SCANCODE_4, Key::Num4}, {SDL_SCANCODE_5, Key::Num5},
    {SDL_SCANCODE_6, Key::Num6}, {SDL_SCANCODE_7, Key::Num7}, {SDL_SCANCODE_8, Key::Num8},
    {SDL_SCANCODE_9, Key::Num9}, {SDL_SCANCODE_F1, Key::F1}, {SDL_SCANCODE_F2, Key::F2}, {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4}, {SDL_SCANCODE_F5, Key::F5}, {SDL_SCANCODE_F6, Key::F6}, {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8}, {SDL_SCANCODE_F9, Key::F9}, {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11}, {SDL_SCANCODE_F12, Key::F12},
}};

constexpr std::array<std::pair<SDL_GameControllerAxis, GamepadAxis>, gamepadAxisCount> padAxes = {{
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX}, {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX}, {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger},
}};

constexpr std::array<std::pair<SDL_GameControllerButton, GamepadButton>, gamepadButtonCount> padButtons = {{
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A}, {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X}, {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back}, {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
}};

static_assert(oneRowPerEnumerator(scancodes) && oneRowPerEnumerator(padAxes) && oneRowPerEnumerator(padButtons));

template <typename From, typename To, std::size_t N>
const To* ourName(const std::array<std::pair<From, To>, N>& rows, From sdl) {
    const auto row = std::find_if(rows.begin(), rows.end(), [sdl](const auto& r) { return r.first == sdl; });
    return row == rows.end() ? nullptr : &row->second;
}

// Keys and pad buttons as one set, keys first: presses of either queue in one order.
constexpr std::size_t controlCount = keyCount + gamepadButtonCount;
using Controls = std::bitset<controlCount>;
constexpr std::size_t controlOf(Key key) { return static_cast<std::size_t>(key); }
constexpr std::size_t controlOf(GamepadButton button) { return keyCount + static_cast<std::size_t>(button); }

// Presses waiting to be shown beyond this are dropped: only a stalled game gets so far behind.
constexpr std::size_t kMostQueuedPresses = 64;

class SdlInputDevice final : public InputDevice {
public:
    explicit SdlInputDevice(SdlEventPump pump) : pump_(pump) {
        // Held for the watch: SDL drops every event watch when its event loop stops.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
            ownsEvents_ = true;
            SDL_AddEventWatch(&SdlInputDevice::watch, this);
        } else {
            Log::warning(std::string("input: SDL events could not be started, quick taps may be missed: ") + SDL_GetError());
        }
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
            controllersAvailable_ = true;
        } else if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            controllersAvailable_ = ownsSubsystem_ = true;
        } else {
            Log::warning(std::string("input: no game controllers, SDL could not start them: ") + SDL_GetError());
        }
    }

    ~SdlInputDevice() override {
        if (controller_) SDL_GameControllerClose(controller_);
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (ownsEvents_) {
            SDL_DelEventWatch(&SdlInputDevice::watch, this);
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
    }

    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    // What SDL's state holds down is reported as it is, except a control whose press is still
    // queued. The oldest queued press is shown each frame, unless its control was down in the last
    // frame: so a tap that came and went since the last poll is down for one frame, several taps
    // in one frame are spread over the next ones in the order they came, and each is its own press.
    void poll(InputFrame& frame, double) override {
        if (pump_ == SdlEventPump::BySelf) SDL_PumpEvents();
        Controls down;
        readKeyboard(down);
        if (controllersAvailable_) readController(frame, down);
        std::vector<TouchPoint> fingerTaps;
        {
            const std::lock_guard lock(pressesMutex_);
            Controls queued;
            for (std::size_t control : presses_) queued.set(control);
            down &= ~queued;
            if (!presses_.empty() && !shownLastPoll_.test(presses_.front())) {
                down.set(presses_.front());
                presses_.pop_front();
            }
            fingerTaps = std::exchange(fingerTaps_, {});
        }
        shownLastPoll_ = down;
        for (std::size_t i = 0; i < keyCount; ++i)
            if (down.test(i)) frame.setKeyDown(static_cast<Key>(i));
        for (std::size_t i = 0; i < gamepadButtonCount; ++i)
            if (down.test(controlOf(static_cast<GamepadButton>(i)))) frame.setPadButtonDown(static_cast<GamepadButton>(i));
        readFingers(frame, fingerTaps);
    }

private:
    // Called by SDL as each event is queued, on the thread that queues it.
    static int SDLCALL watch(void* device, SDL_Event* event) {
        static_cast<SdlInputDevice*>(device)->record(*event);
        return 0;
    }

    void record(const SDL_Event& event) {
        const std::lock_guard lock(pressesMutex_);
        switch (event.type) {
        case SDL_KEYDOWN:
            // A repeat is the key still held, which the state shows.
            if (const Key* key = ourName(scancodes, event.key.keysym.scancode); key && !event.key.repeat)
                queuePress(controlOf(*key));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const GamepadButton* button = ourName(padButtons, static_cast<SDL_GameControllerButton>(event.cbutton.button)))
                queuePress(controlOf(*button));
            break;
        case SDL_FINGERDOWN:
            fingerTaps_.push_back({static_cast<long long>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y});
            break;
        default:
            break;
        }
    }

    void queuePress(std::size_t control) {
        if (presses_.size() < kMostQueuedPresses) presses_.push_back(control);
    }

    static void readKeyboard(Controls& down) {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        if (!state) return;
        for (const auto& [scancode, key] : scancodes)
            if (scancode < count && state[scancode]) down.set(controlOf(key));
    }

    // SDL keeps every touch device's fingers down now, x and y in 0..1; a finger that came down
    // since the last poll and is already up again is reported where it came down.
    static void readFingers(InputFrame& frame, const std::vector<TouchPoint>& taps) {
        for (int device = 0; device < SDL_GetNumTouchDevices(); ++device) {
            const SDL_TouchID id = SDL_GetTouchDevice(device);
            for (int i = 0; i < SDL_GetNumTouchFingers(id); ++i)
                if (const SDL_Finger* finger = SDL_GetTouchFinger(id, i))
                    frame.addTouch({static_cast<long long>(finger->id), finger->x, finger->y});
        }
        for (const TouchPoint& tap : taps) {
            const auto& touches = frame.touches();
            if (std::none_of(touches.begin(), touches.end(), [&tap](const TouchPoint& t) { return t.finger == tap.finger; }))
                frame.addTouch(tap);
        }
    }

    void readController(InputFrame& frame, Controls& down) {
        if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
        if (!controller_) openFirstController();
        if (!controller_) return;
        for (const auto& [sdlAxis, axis] : padAxes) {
            // -32768..32767; the one extra step below zero is clamped away.
            const float value = static_cast<float>(SDL_GameControllerGetAxis(controller_, sdlAxis)) / 32767.0f;
            frame.setPadAxis(axis, value < -1.0f ? -1.0f : value);
        }
        for (const auto& [sdlButton, button] : padButtons)
            if (SDL_GameControllerGetButton(controller_, sdlButton)) down.set(controlOf(button));
    }

    void openFirstController() {
        const int joysticks = SDL_NumJoysticks();
        for (int i = 0; i < joysticks && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }

    SdlEventPump pump_;
    bool ownsEvents_ = false;
    std::mutex pressesMutex_;  // the watch may be called on another thread than the poll
    std::deque<std::size_t> presses_;  // controls pressed and not yet shown, oldest first
    std::vector<TouchPoint> fingerTaps_;  // fingers come down since the last poll, where they did
    Controls shownLastPoll_;
    bool controllersAvailable_ = false;
    bool ownsSubsystem_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<InputDevice> makeSdlInputDevice(SdlEventPump pump) { return std::make_unique<SdlInputDevice>(pump); }

}  // namespace redline
