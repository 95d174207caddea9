#pragma once
// Car templates as scene-file JSON.
#include <nlohmann/json.hpp>

#include "tools/content/cars.h"

namespace redline::content {

using Json = nlohmann::ordered_json;

Json carTemplate(const CarSpec& car);

}  // namespace redline::content
