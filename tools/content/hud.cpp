#include "tools/content/hud.h"

#include "tools/content/settings.h"

namespace redline::content {
namespace {

Json xy(float x, float y) { return Json::array({x, y}); }

const Json kShadow = rgba(0, 0, 0, 0.7f);  // under every readout, so white text reads over sky and kerbs

// The rev counter's scale must be the needle's: the race turns the needle to 32° at 0 rpm and
// -211° at 10000 rpm, so the marks stand there too (degrees counter-clockwise from straight up).
constexpr float kRevScaleEnd = 10000;  // rpm
constexpr float kRevAngleAtZero = 32;
constexpr float kRevAngleAtEnd = -211;

// Bottom right: the dial, with the gear in the gap the scale leaves on its left, and the speed
// beside it. All are anchored to the corner so the cluster keeps together on any window.
constexpr float kDialX = -260, kDialY = 260;  // reference pixels from the bottom-right corner
constexpr float kDialSize = 420;

Json revCounter() {
    Json dial = {{"type", "dial"}, {"anchor", xy(1, 0)}, {"anchoredPosition", xy(kDialX, kDialY)}, {"size", xy(kDialSize, kDialSize)},
                 {"minValue", 0}, {"maxValue", kRevScaleEnd}, {"startAngle", kRevAngleAtZero}, {"endAngle", kRevAngleAtEnd},
                 {"majorStep", 1000}, {"minorMarks", 1}, {"numberScale", 0.001f},
                 // Until the player's car is read, the common limit; revCounterRedZone moves it to the car's own.
                 {"redFrom", 7000}, {"fontSize", 36},
                 // All but opaque: a red kerb seen through the face read as a second red zone.
                 {"faceColor", rgba(0.03f, 0.03f, 0.05f, 0.95f)}, {"markColor", rgba(0.95f, 0.95f, 0.95f)},
                 {"redColor", rgba(0.95f, 0.15f, 0.1f)}};
    return {{"name", "rev dial"},
            {"components", Json::array({dial, {{"type", "revCounterRedZone"}, {"dial", "HUD/rev dial"}}})}};
}

// Stands on its foot at the dial's centre and points up until the race turns it.
Json needle() {
    return {{"name", "neeedle"},
            {"components", Json::array({{{"type", "panel"}, {"anchor", xy(1, 0)}, {"anchoredPosition", xy(kDialX, kDialY)},
                                         {"size", xy(10, kDialSize * 0.44f)}, {"pivot", xy(0.5f, 0.1f)}, {"color", rgba(1, 0.3f, 0.1f)}}})}};
}

// Over the needle's foot: a dial with no scale is a plain round face.
Json needleCap() {
    return {{"name", "needle cap"},
            {"components", Json::array({{{"type", "dial"}, {"anchor", xy(1, 0)}, {"anchoredPosition", xy(kDialX, kDialY)}, {"size", xy(40, 40)},
                                         {"majorStep", 0}, {"redFrom", 10}, {"faceColor", rgba(0.2f, 0.2f, 0.22f)},
                                         {"markColor", rgba(1, 0.3f, 0.1f)}}})}};
}

Json speedAndGear() {
    const Json right = {{"alignment", "Right"}, {"pivot", xy(1, 0.5f)}, {"shadowColor", kShadow}};
    Json speed = label("kph", "0", xy(1, 0), xy(kDialX - kDialSize / 2 - 10, kDialY - 10), 130, right);
    speed["components"][0]["size"] = xy(340, 130);
    Json unit = label("kph unit", "km/h", xy(1, 0), xy(kDialX - kDialSize / 2 - 14, kDialY - 110), 36, right);
    unit["components"][0]["size"] = xy(200, 50);
    unit["components"][0]["color"] = rgba(0.85f, 0.85f, 0.85f);
    // In the gap of the scale, left of the needle's foot, where the needle never sweeps.
    Json gearBox = {{"name", "gear box"},
                    {"components", Json::array({{{"type", "panel"}, {"anchor", xy(1, 0)}, {"anchoredPosition", xy(kDialX - 120, kDialY)},
                                                 {"size", xy(88, 96)}, {"color", rgba(1, 1, 1, 0.12f)}}})}};
    Json gear = label("gearNum", "1", xy(1, 0), xy(kDialX - 120, kDialY + 4), 80, {{"size", xy(88, 96)}, {"color", rgba(1, 0.8f, 0.2f)}});
    Json rpm = label("rpm unit", "rpm ×1000", xy(1, 0), xy(kDialX, kDialY - 62), 22, {{"size", xy(160, 30)}, {"color", rgba(0.7f, 0.7f, 0.7f)}});
    return Json::array({speed, unit, gearBox, gear, rpm});
}

// Bottom left: the nitro reserve with its name over it.
Json nitroGauge() {
    Json caption = label("nitro label", "NITRO", xy(0, 0), xy(80, 150), 34,
                         {{"alignment", "Left"}, {"pivot", xy(0, 0.5f)}, {"size", xy(300, 48)}, {"shadowColor", kShadow},
                          {"color", rgba(0.55f, 0.8f, 1)}});
    Json bar = {{"name", "nitrusSlider"},
                {"components", Json::array({{{"type", "slider"}, {"anchor", xy(0, 0)}, {"pivot", xy(0, 0.5f)}, {"anchoredPosition", xy(80, 104)},
                                             {"size", xy(440, 30)}, {"fillColor", rgba(0.25f, 0.65f, 1)},
                                             {"backgroundColor", rgba(0.02f, 0.02f, 0.04f, 0.7f)}}})}};
    return Json::array({caption, bar});
}

// The finishing list: a row per car, first place at the top. The race places rows 50 apart at rising
// offsets, so the rows' folder counts them downwards; a column of places runs beside them.
constexpr int kCars = 6;          // five rivals and the player
constexpr float kFirstRow = -112; // the race's offset of the first row
constexpr float kRowStep = 50;
constexpr float kListWidth = 640, kListHeight = 360;

Json finishingList() {
    const Json plain = Json::array({0, 0, 0, 0});
    Json row = {{"name", "row"}, {"active", false},
                {"components", Json::array({{{"type", "panel"}, {"size", xy(kListWidth, 44)}, {"color", plain}}})},
                // Name, then the finishing time, then "finished" at the right edge.
                {"children", Json::array({label("vehicle name", "", xy(0, 0.5f), xy(110, 0), 32,
                                                {{"alignment", "Left"}, {"pivot", xy(0, 0.5f)}, {"size", xy(220, 44)}}),
                                          label("vehicle time", "", xy(1, 0.5f), xy(-200, 0), 28,
                                                {{"alignment", "Right"}, {"pivot", xy(1, 0.5f)}, {"size", xy(130, 44)}}),
                                          label("vehicle node", "", xy(1, 0.5f), xy(-30, 0), 28,
                                                {{"alignment", "Right"}, {"pivot", xy(1, 0.5f)}, {"size", xy(170, 44)},
                                                 {"color", rgba(0.5f, 0.9f, 0.5f)}})})}};
    Json places = Json::array();
    for (int k = 0; k < kCars; ++k) {
        Json place = label("place " + std::to_string(k + 1), std::to_string(k + 1) + ".", xy(0, 0.5f),
                           xy(30, kFirstRow + kRowStep * static_cast<float>(k)), 32,
                           {{"alignment", "Right"}, {"pivot", xy(0, 0.5f)}, {"size", xy(60, 44)}, {"color", rgba(1, 0.8f, 0.2f)}});
        places.push_back(place);
    }
    const auto list = [&](const char* name, Json children) {
        Json panel = {{"name", name},
                      {"components", Json::array({{{"type", "panel"}, {"anchoredPosition", xy(0, -20)}, {"size", xy(kListWidth, kListHeight)},
                                                   {"color", plain}, {"childrenTopDown", true}}})}};
        if (!children.empty()) panel["children"] = std::move(children);
        return panel;
    };
    return {{"name", "Finishing list"}, {"active", false},
            // Above the middle, clear of the speed and rev counter in the corner below it.
            {"components", Json::array({{{"type", "panel"}, {"anchoredPosition", xy(0, 40)}, {"size", xy(720, 440)},
                                         {"color", rgba(0.04f, 0.04f, 0.07f, 0.88f)}}})},
            {"children", Json::array({label("title", "Results", xy(0.5f, 1), xy(0, -50), 48),
                                      list("places", places), list("rows", Json::array()), row})}};
}

// In the middle over a dimmed race; the HUD's pauseMenu shows it while the game is paused.
Json pauseMenu() {
    const auto item = [](const char* caption, float y, const char* operation) {
        return button(std::string(caption) + " button", caption, xy(0.5f, 0.5f), xy(0, y), xy(360, 72),
                      Json::array({action("HUD", "pauseMenu", operation)}));
    };
    return {{"name", "Pause menu"}, {"active", false},
            {"components", Json::array({{{"type", "panel"}, {"size", xy(520, 560)}, {"color", rgba(0.04f, 0.04f, 0.07f, 0.9f)}}})},
            {"children", Json::array({label("title", "Paused", xy(0.5f, 1), xy(0, -60), 64), item("Resume", 80, "resume"),
                                      item("Restart", -10, "restart"),
                                      button("Settings button", "Settings", xy(0.5f, 0.5f), xy(0, -100), xy(360, 72),
                                             Json::array({openSettings("HUD/Settings")})),
                                      item("Garage", -190, "garage")})}};
}

}  // namespace

Json hud(int buildIndex) {
    Json garage = button("Garage button", "Garage", xy(1, 1), xy(-160, -60), xy(240, 64),
                         Json::array({action("Game manager", "GameManager", "loadAwakeScene")}));
    Json restart = button("Restart button", "Restart", xy(1, 1), xy(-420, -60), xy(240, 64), Json::array({loadAction("Game manager", buildIndex)}));
    Json children = Json::array({revCounter(), needle(), needleCap()});
    for (Json& part : speedAndGear()) children.push_back(std::move(part));
    for (Json& part : nitroGauge()) children.push_back(std::move(part));
    children.push_back(label("currentPosition", "", xy(0, 1), xy(200, -80), 80, {{"shadowColor", kShadow}}));
    // Large and in the middle, over the road ahead: the one thing to read on the grid.
    children.push_back(label("timeLeftText", "", xy(0.5f, 0.5f), xy(0, 170), 280,
                             {{"size", xy(900, 340)}, {"color", rgba(1, 0.85f, 0.2f)}, {"shadowColor", rgba(0, 0, 0, 0.8f)}}));
    // Top middle, clear of the place on the left and the buttons on the right.
    children.push_back(label("raceClock", "0:00.00", xy(0.5f, 1), xy(0, -60), 64, {{"size", xy(320, 90)}, {"shadowColor", kShadow}}));
    children.push_back(finishingList());
    children.push_back(garage);
    children.push_back(restart);
    children.push_back(pauseMenu());
    children.push_back(settingsCanvas("HUD/Settings", "HUD/Pause menu"));
    children.push_back(loadingPanel());
    Json hudCanvas = canvas("HUD", children);
    hudCanvas["components"].push_back({{"type", "pauseMenu"}, {"menu", "HUD/Pause menu"}, {"raceScene", buildIndex}});
    // The arrows steer in a race; Tab reaches the HUD's buttons.
    hudCanvas["components"][0]["arrowNavigation"] = false;
    return hudCanvas;
}

}  // namespace redline::content
