#include "tools/content/ui.h"

namespace redline::content {

Json label(const std::string& name, const std::string& text, Json anchor, Json position, float size, Json extra) {
    Json component = {{"type", "textLabel"}, {"text", text}, {"fontSize", size}, {"anchor", std::move(anchor)},
                      {"anchoredPosition", std::move(position)}, {"size", Json::array({360, size * 1.4f})}};
    for (auto& [key, value] : extra.items()) component[key] = value;
    return {{"name", name}, {"components", Json::array({component})}};
}

Json button(const std::string& name, const std::string& caption, Json anchor, Json position, Json size, Json onClick) {
    return {{"name", name},
            {"components", Json::array({{{"type", "button"}, {"anchor", std::move(anchor)}, {"anchoredPosition", std::move(position)},
                                         {"size", std::move(size)}, {"onClick", std::move(onClick)}}})},
            {"children", Json::array({label("label", caption, Json::array({0.5f, 0.5f}), Json::array({0, 0}), 34)})}};
}

Json action(const std::string& target, const std::string& component, const std::string& operation) {
    return {{"target", target}, {"component", component}, {"operation", operation}};
}

Json canvas(const std::string& name, Json children, bool active) {
    return {{"name", name}, {"active", active},
            {"components", Json::array({{{"type", "canvas"}, {"size", Json::array({1920, 1080})}}})},
            {"children", std::move(children)}};
}

}  // namespace redline::content
