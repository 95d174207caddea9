#pragma once
// The scenes the garage loads or tests for, by name.
#include <string_view>

namespace redline::sceneNames {

inline constexpr std::string_view kGarage = "awakeScene";
inline constexpr std::string_view kMarioMap = "superMarioMap";
inline constexpr std::string_view kComunityMap = "ComunityMap";

}  // namespace redline::sceneNames
