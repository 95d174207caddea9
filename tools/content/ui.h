#pragma once
// Interface objects for scene files: labels, panels, buttons bound to operations.
#include <string>

#include <nlohmann/json.hpp>

namespace redline::content {

using Json = nlohmann::ordered_json;

// A colour with its opacity, as interface files write it.
Json rgba(float r, float g, float b, float a = 1);
Json label(const std::string& name, const std::string& text, Json anchor, Json position, float size,
           Json extra = Json::object());
// A button with a centred caption; `onClick` is a list of {target, component, operation} bindings.
Json button(const std::string& name, const std::string& caption, Json anchor, Json position, Json size, Json onClick);
Json action(const std::string& target, const std::string& component, const std::string& operation);
Json canvas(const std::string& name, Json children, bool active = true);
// The panel shown while a scene loads in the background, with its bar and percentage; it starts hidden
// and is named "Loading", with the children "bar" and "percent" that `loading` is pointed at.
Json loadingPanel();
// A `loading` behaviour showing the loading panel of the canvas named `canvasName`.
Json loadingBehaviour(const std::string& canvasName);
// A click that loads build index `index` through the `loading` behaviour on `target`.
Json loadAction(const std::string& target, int index);

}  // namespace redline::content
