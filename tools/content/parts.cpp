/*
 * Builds JSON objects for shapes and materials, which callers gather into the components array of
 * a part.
 */
#include "tools/content/parts.h"

namespace redline::content {

Json meshShape(const char* kind, Json size) { return {{"type", "meshShape"}, {"shape", kind}, {"size", std::move(size)}}; }

Json material(float r, float g, float b, float smoothness) {
    return {{"type", "material"}, {"color", Json::array({r, g, b})}, {"smoothness", smoothness}};
}

Json part(const std::string& name, Json position, Json components) {
    Json o{{"name", name}};
    // A null is left out, not stored: readVec3 in scenery.cpp falls back only when the key is
    // missing.
    if (!position.is_null()) o["position"] = std::move(position);
    o["components"] = std::move(components);
    return o;
}

}  // namespace redline::content
