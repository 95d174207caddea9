/*
 * Translates keys to the names used in input files and back, with both directions reading one
 * compile-time table so that they cannot disagree.
 */
#include "platform/input/key.h"

#include "platform/input/detail/name_table.h"

namespace redline {
namespace {

// A new Key needs its row here at the same position as in the enum. keyCount is computed from F12,
// so a key added after F12 is not counted until that constant changes too.
constexpr detail::NameTable<Key, keyCount> keyNames({{
    {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"}, {Key::RightControl, "RightControl"},
    {Key::LeftAlt, "LeftAlt"}, {Key::RightAlt, "RightAlt"},
    {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::Return, "Return"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::Left, "Left"}, {Key::Right, "Right"},
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Num0, "Num0"}, {Key::Num1, "Num1"}, {Key::Num2, "Num2"}, {Key::Num3, "Num3"},
    {Key::Num4, "Num4"}, {Key::Num5, "Num5"}, {Key::Num6, "Num6"}, {Key::Num7, "Num7"},
    {Key::Num8, "Num8"}, {Key::Num9, "Num9"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"},
    {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"},
    {Key::F11, "F11"}, {Key::F12, "F12"},
}});
// Checked at compile time, so a swapped row stops the build instead of giving a key another key's
// name.
static_assert(keyNames.inDeclarationOrder(), "one row per Key, in declaration order");

}  // namespace

std::string_view keyName(Key key) { return keyNames.name(key); }

// The timeline parser passes this function as the lookup for its "key" and "press" entries.
std::optional<Key> keyFromName(std::string_view name) { return keyNames.find(name); }

}  // namespace redline
