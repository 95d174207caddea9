/*
 * Builds interface fragments as plain JSON values that callers nest into a canvas. Buttons and the
 * loading panel reuse label for their text, and loadAction extends a plain action. The loading
 * panel and its behaviour are tied only by names, so both have to agree on them.
 */
#include "tools/content/ui.h"

namespace redline::content {

Json rgba(float r, float g, float b, float a) { return Json::array({r, g, b, a}); }

Json label(const std::string& name, const std::string& text, Json anchor, Json position, float size, Json extra) {
    // The box is 360 wide whatever the text, and 1.4 times the font size high: a size of 34 gives
    // 47.6.
    Json component = {{"type", "textLabel"}, {"text", text}, {"fontSize", size}, {"anchor", std::move(anchor)},
                      {"anchoredPosition", std::move(position)}, {"size", Json::array({360, size * 1.4f})}};
    // Applied last, so a key in extra replaces the default of the same name, the box size
    // included, and other keys are added.
    for (auto& [key, value] : extra.items()) component[key] = value;
    return {{"name", name}, {"components", Json::array({component})}};
}

// The caption is a child label with its own 360-wide box, which does not follow the button's size.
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

Json loadingPanel() {
    // The bar sits between the title at 60 and the percentage at -110, measured from the centre
    // for both labels.
    Json bar = {{"name", "bar"}, {"components", Json::array({{{"type", "slider"}, {"anchoredPosition", Json::array({0, -40})},
                                                               {"size", Json::array({900, 36})}, {"fillColor", Json::array({1, 0.6f, 0.1f, 1})}}})}};
    return {{"name", "Loading"}, {"active", false},
            {"components", Json::array({{{"type", "panel"}, {"size", Json::array({1920, 1080})}, {"color", Json::array({0.02f, 0.02f, 0.04f, 0.92f})}}})},
            {"children", Json::array({label("title", "Loading", Json::array({0.5f, 0.5f}), Json::array({0, 60}), 64), bar,
                                      label("percent", "", Json::array({0.5f, 0.5f}), Json::array({0, -110}), 40)})}};
}

Json loadingBehaviour(const std::string& canvasName) {
    // For a canvas named Menu the slider path is Menu/Loading/bar, so the panel must be a direct
    // child of that canvas.
    return {{"type", "loading"}, {"loadingScreen", canvasName + "/Loading"}, {"slider", canvasName + "/Loading/bar"},
            {"text", canvasName + "/Loading/percent"}};
}

Json loadAction(const std::string& target, int index) {
    Json a = action(target, "loading", "LoadLevel");
    // The build index travels as the binding's argument, a key that plain actions lack. The result
    // is one binding, which goes inside a button's onClick list.
    a["argument"] = index;
    return a;
}

}  // namespace redline::content
