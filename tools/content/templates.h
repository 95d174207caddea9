#pragma once
// Car templates as scene-file JSON.
#include <nlohmann/json.hpp>

#include "tools/content/cars.h"

namespace redline::content {

using Json = nlohmann::ordered_json;

constexpr float kMountHeight = 0.465f;  // m: wheel radius + travel − rest compression above the ground
constexpr float kWheelRadius = 0.34f;   // m

Json carTemplate(const CarSpec& car);
// The four wheel positions at `height` above the ground: front-left, front-right, rear-left, rear-right.
Json wheelCorners(const CarSpec& car, float height);

}  // namespace redline::content
