#include "tools/content/settings.h"

#include "garage/stored_settings.h"

namespace redline::content {
namespace {

Json xy(float x, float y) { return Json::array({x, y}); }

// Reference pixels from the panel's centre. The panel fills most of a 16:9 screen, so its texts
// stay as large as the other menus' on a phone held either way.
constexpr float kPanelWidth = 1560, kPanelHeight = 940;
constexpr float kTopRow = 250, kRowStep = 100;  // picture and sound, on the left
constexpr float kKeyRowStep = 84;              // six keys fit the same height on the right
constexpr float kCaptionX = -720, kControlX = -110;
constexpr float kKeyCaptionX = 120, kKeyButtonX = 600;
constexpr float kButtonHeight = 76;

const Json kCaptionColor = rgba(0.85f, 0.85f, 0.9f);
const Json kValueColor = rgba(1, 0.8f, 0.2f);

Json caption(const std::string& name, const std::string& text, float x, float y) {
    return label(name, text, xy(0.5f, 0.5f), xy(x, y), 36,
                 {{"alignment", "Left"}, {"pivot", xy(0, 0.5f)}, {"size", xy(420, 52)}, {"color", kCaptionColor}});
}

struct Row {
    const char* name;
    const char* caption;
    const char* less;  // the operation of a "-" button, or null where one button steps through the choices
    const char* more;
};

// Top to bottom, which is also the focus's reading order.
constexpr Row kRows[] = {
    {"quality", "Graphics quality", nullptr, "nextQuality"},
    {"master volume", "Master volume", "masterVolumeDown", "masterVolumeUp"},
    {"engine volume", "Engine volume", "engineVolumeDown", "engineVolumeUp"},
    {"fullscreen", "Fullscreen", nullptr, "toggleFullscreen"},
};

}  // namespace

Json openSettings(const std::string& path) { return action(path, "settingsMenu", "open"); }

Json settingsCanvas(const std::string& path, const std::string& returnTo) {
    const std::string panelPath = path + "/panel";
    const auto click = [&](const std::string& operation) { return Json::array({action(path, "settingsMenu", operation)}); };
    Json children = Json::array({label("title", "Settings", xy(0.5f, 1), xy(0, -64), 72, {{"size", xy(600, 100)}})});
    Json menu = {{"type", "settingsMenu"}, {"returnTo", returnTo}};

    float y = kTopRow;
    for (const Row& row : kRows) {
        children.push_back(caption(std::string(row.name) + " caption", row.caption, kCaptionX, y));
        if (row.less) {
            // "-", the value, "+": the value sits between the buttons as a label of its own.
            children.push_back(button(std::string(row.name) + " down", "-", xy(0.5f, 0.5f), xy(kControlX - 130, y),
                                      xy(kButtonHeight, kButtonHeight), click(row.less)));
            children.push_back(label(row.name, "", xy(0.5f, 0.5f), xy(kControlX, y), 36, {{"size", xy(170, 52)}, {"color", kValueColor}}));
            children.push_back(button(std::string(row.name) + " up", "+", xy(0.5f, 0.5f), xy(kControlX + 130, y),
                                      xy(kButtonHeight, kButtonHeight), click(row.more)));
            menu[row.name == std::string("master volume") ? "masterVolume" : "engineVolume"] = panelPath + "/" + row.name;
        } else {
            children.push_back(button(row.name, "", xy(0.5f, 0.5f), xy(kControlX, y), xy(336, kButtonHeight), click(row.more)));
            menu[row.name] = panelPath + "/" + row.name + "/label";
        }
        y -= kRowStep;
    }
    children.push_back(caption("fullscreen note", "Fullscreen takes effect at the next start", kCaptionX, y));
    children.back()["components"][0]["fontSize"] = 26;
    children.back()["components"][0]["size"] = xy(700, 40);

    children.push_back(caption("keys caption", "Driving keys", kKeyCaptionX, kTopRow + 80));
    menu["keys"] = Json::array();
    float keyY = kTopRow;
    for (std::size_t i = 0; i < kDrivingActions.size(); ++i) {
        const std::string name = "key " + std::string(kDrivingActions[i].name);
        children.push_back(caption(name + " caption", std::string(kDrivingActions[i].label), kKeyCaptionX, keyY));
        Json bind = action(path, "settingsMenu", "bindKey");
        bind["argument"] = i;
        children.push_back(button(name, "", xy(0.5f, 0.5f), xy(kKeyButtonX, keyY), xy(260, 68), Json::array({bind})));
        menu["keys"].push_back(panelPath + "/" + name + "/label");
        keyY -= kKeyRowStep;
    }

    // Amber and across the panel: a refused key must be read.
    children.push_back(label("message", "", xy(0.5f, 0.5f), xy(0, -300), 34, {{"size", xy(1440, 50)}, {"color", rgba(1, 0.75f, 0.2f)}}));
    menu["message"] = panelPath + "/message";
    children.push_back(button("Back", "Back", xy(0.5f, 0), xy(0, 70), xy(260, 72), click("back")));

    Json panel = {{"name", "panel"},
                  {"components", Json::array({{{"type", "panel"}, {"size", xy(kPanelWidth, kPanelHeight)},
                                               {"color", rgba(0.04f, 0.04f, 0.07f, 0.97f)}}})},
                  {"children", children}};
    Json settings = canvas("Settings", Json::array({panel}), false);
    // Over the HUD and the garage's canvases, whose buttons it must not let through.
    settings["components"][0]["sortOrder"] = 10;
    settings["components"].push_back(menu);
    return settings;
}

}  // namespace redline::content
