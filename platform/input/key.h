#pragma once
// Keyboard keys by position (a US layout names them), and the names input files use for them.
#include <cstddef>
#include <optional>
#include <string_view>

namespace redline {

enum class Key {
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Space, Escape, Return, Tab, Backspace,
    Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

inline constexpr std::size_t keyCount = static_cast<std::size_t>(Key::F12) + 1;

// The enumerator's own spelling: "LeftShift", "E", "Up", "Num1", "F11".
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

}  // namespace redline
