#pragma once
// Building blocks of the objects the renderer draws: primitives, materials, named parts.
#include <string>

#include <nlohmann/json.hpp>

namespace redline::content {

using Json = nlohmann::ordered_json;

// A primitive the renderer draws with the object's material.
Json meshShape(const char* kind, Json size);
Json material(float r, float g, float b, float smoothness = 0.5f);
// An object with its components; a null position leaves it at its parent's origin.
Json part(const std::string& name, Json position, Json components);

}  // namespace redline::content
