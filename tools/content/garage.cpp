#include "tools/content/garage.h"

#include "tools/content/build_list.h"
#include "tools/content/cars.h"
#include "tools/content/parts.h"
#include "tools/content/scenery.h"
#include "tools/content/settings.h"

namespace redline::content {
namespace {

constexpr const char* kManager = "Garage manager";
constexpr const char* kShop = "Upgrades";

Json xy(float x, float y) { return Json::array({x, y}); }
Json size(float w, float h) { return Json::array({w, h}); }
Json manager(const char* operation) { return Json::array({action(kManager, "awakeManager", operation)}); }

Json mainCanvas() {
    Json levelsAction = action(kManager, "loading", "LoadLevel");
    levelsAction["argument"] = buildIndexOf("levelMenu");
    return canvas("Main canvas",
                  Json::array({label("title", "REDLINE", xy(0.5f, 1), xy(0, -140), 120),
                               label("money", "$0", xy(0, 1), xy(220, -60), 44),
                               button("Play", "Play", xy(0.5f, 0), xy(0, 160), size(360, 90), manager("DeafaultCanvasStartButton")),
                               // Below Play in reading order, so Tab still lands on Play first.
                               button("Levels", "Levels", xy(1, 0), xy(-220, 80), size(300, 80), Json::array({levelsAction})),
                               // Empty unless saving has stopped; wide and amber so the one notice is read.
                               label("store notice", "", xy(0.5f, 0), xy(0, 60), 30,
                                     {{"size", size(1600, 42)}, {"color", Json::array({1, 0.75f, 0.2f, 1})}}),
                               // After the notice, so the notice's strip never takes a tap meant for it; a hair
                               // below Levels, so Tab still goes Play, Levels, then Settings.
                               button("Settings", "Settings", xy(0, 0), xy(220, 72), size(300, 80), Json::array({openSettings("Settings")})),
                               loadingPanel()}));
}

Json carSelectionCanvas() {
    return canvas("Car selection",
                  Json::array({label("money", "0", xy(0, 1), xy(220, -60), 44),
                               // Shadowed: it runs across the car, and a white car would swallow white text.
                               label("car info", "", xy(0.5f, 0), xy(0, 300), 48, {{"shadowColor", rgba(0, 0, 0, 0.75f)}}),
                               button("Left", "<", xy(0, 0.5f), xy(120, 0), size(120, 120), manager("leftButton")),
                               button("Right", ">", xy(1, 0.5f), xy(-120, 0), size(120, 120), manager("rightButton")),
                               button("Buy", "Buy", xy(0.5f, 0), xy(0, 170), size(300, 84), manager("BuyButton")),
                               button("Start", "Race", xy(0.5f, 0), xy(0, 170), size(300, 84), manager("startGameButton")),
                               button("Upgrades button", "Upgrades", xy(1, 0), xy(-220, 170), size(300, 84), manager("upgradesCanvasButton")),
                               button("Back", "Back", xy(0, 0), xy(200, 80), size(240, 70), manager("vehicleSelectCanvasStartButton"))}),
                  false);
}

Json upgradesCanvas() {
    // Type buttons in a row; each is the template of its level buttons and carries its price label.
    const char* const types[][2] = {{"engineUpgrade", "Engine"},   {"handlingUpgrade", "Handling"}, {"nitrusUpgrade", "Nitro"},
                                    {"wheelUpgrade", "Wheels"},    {"spoilerUpgrade", "Spoiler"},   {"colorUpgrade", "Paint"}};
    Json row = Json::array();
    for (const auto& [word, caption] : types) {
        const std::string operation = std::string(word) + "Button";
        Json type = button(word, caption, xy(0.5f, 0.5f), xy(0, 0), size(190, 120), Json::array({action(kShop, "CarUpgrades", operation)}));
        type["active"] = false;
        type["children"].push_back(label("price", "", xy(0.5f, 0), xy(0, 24), 26));
        row.push_back(type);
    }
    // Both rows run along the bottom of the screen, under the turntable and clear of the car, above
    // the Back and Done buttons. The shop packs buttons from x = -520 at 210 apart, so six of them
    // centre on the screen.
    const Json rowPanel = {{"type", "panel"}, {"anchor", xy(0.5f, 0)}, {"anchoredPosition", xy(0, 205)}, {"size", size(1400, 140)},
                           {"color", Json::array({0, 0, 0, 0})}};
    Json typesRow = {{"name", "types"}, {"components", Json::array({rowPanel})}, {"children", row}};
    Json levels = {{"name", "levels"}, {"components", Json::array({rowPanel})}};
    Json shop = canvas(kShop,
                       Json::array({label("money", "$0", xy(0, 1), xy(220, -60), 44), typesRow, levels,
                                    button("Done", "Done", xy(1, 0), xy(-200, 80), size(240, 70), manager("DeafaultCanvasStartButton")),
                                    button("Back", "Back", xy(0, 0), xy(200, 80), size(240, 70), Json::array({action(kShop, "CarUpgrades", "backButton")}))}),
                       false);
    Json fields = {{"type", "CarUpgrades"}, {"list", kManager}, {"chilldObject", std::string(kShop) + "/levels"},
                   {"exitPanelButton", std::string(kShop) + "/Done"}};
    const char* const priceFields[][2] = {{"engineUpgrade", "enginePrice"}, {"spoilerUpgrade", "spoilerPrice"}, {"nitrusUpgrade", "nitrusPrice"},
                                          {"colorUpgrade", "colorPrice"},   {"wheelUpgrade", "wheelPrice"},     {"handlingUpgrade", "handlingPrice"}};
    for (const auto& [word, price] : priceFields) {
        fields[word] = std::string(kShop) + "/types/" + word;
        fields[price] = std::string(kShop) + "/types/" + word + "/price";
    }
    shop["components"].push_back(fields);
    return shop;
}

// Under a track's button: the selected car's best time there.
Json bestTime(const std::string& map, float x) {
    const std::string name = map + " best";
    Json text = label(name, "", xy(0.5f, 0), xy(x, 118), 34, {{"size", xy(440, 48)}, {"shadowColor", rgba(0, 0, 0, 0.7f)}});
    text["components"].push_back({{"type", "bestTimeLabel"}, {"label", "Map selection/" + name}, {"list", kManager}, {"map", map}});
    return text;
}

Json mapSelectionCanvas() {
    return canvas("Map selection",
                  // The title sits between the back wall's two stripes as the camera sees them from its final
                  // mark, and the tracks' buttons under the car, as in the shop.
                  Json::array({label("title", "Choose a track", xy(0.5f, 1), xy(0, -224), 72),
                               button("superMarioMap", "Sunset Loop", xy(0.5f, 0), xy(-260, 205), size(440, 120), manager("loadMarioMap")),
                               button("ComunityMap", "Hairpin Straight", xy(0.5f, 0), xy(260, 205), size(440, 120), manager("loadComunityMap")),
                               bestTime("superMarioMap", -260), bestTime("ComunityMap", 260),
                               button("Back", "Back", xy(0, 0), xy(200, 80), size(240, 70), manager("DeafaultCanvasStartButton"))}),
                  false);
}

}  // namespace

Json garageScene() {
    Json list = Json::array();
    for (const auto& car : carLineUp()) list.push_back("templates/cars/" + car.file + ".json");
    Json objects = Json::array();
    objects.push_back({{"name", kManager},
                       {"components", Json::array({{{"type", "vehicleList"}, {"vehicles", list}},
                                                   {{"type", "awakeManager"}, {"lerpTime", 2.5f}, {"CameraObject", "Camera"},
                                                    {"finalCameraPosition", "Camera final"}, {"startCameraPosition", "Camera start"},
                                                    {"DeafaultCanvas", "Main canvas"}, {"DeafaultCanvasCurrency", "Main canvas/money"},
                                                    {"mapSelectorCanvas", "Map selection"}, {"upgradesCurrency", std::string(kShop) + "/money"},
                                                    {"upgradesCanvas", kShop}, {"vehicleSelectCanvas", "Car selection"},
                                                    {"buyButton", "Car selection/Buy"}, {"startButton", "Car selection/Start"},
                                                    {"listOfVehicles", kManager}, {"currency", "Car selection/money"},
                                                    {"carInfo", "Car selection/car info"}, {"toRotate", "Turntable"}, {"rotateSpeed", 12},
                                                    {"storeNotice", "Main canvas/store notice"}},
                                                   {{"type", "loading"}, {"loadingScreen", "Main canvas/Loading"}, {"slider", "Main canvas/Loading/bar"},
                                                    {"text", "Main canvas/Loading/percent"}}})}});
    objects.push_back({{"name", "Floor"}, {"components", Json::array({{{"type", "planeCollider"}}, meshShape("plane", Json::array({80, 0, 80})),
                                                                      material(0.18f, 0.18f, 0.2f, 0.6f)})}});
    // The disc is a child standing on its edge turned upright, since a cylinder's axle runs along x.
    Json disc = part("disc", Json::array({0, -0.05f, 0}), Json::array({meshShape("cylinder", Json::array({0.1f, 7, 7})), material(0.35f, 0.35f, 0.38f, 0.7f)}));
    disc["rotation"] = Json::array({0, 0, 90});
    objects.push_back({{"name", "Turntable"}, {"children", Json::array({disc})}});
    objects.push_back(showroom());
    objects.push_back({{"name", "Camera"}, {"position", Json::array({0, 2.4f, -8})}, {"rotation", Json::array({10, 0, 0})},
                       {"components", Json::array({{{"type", "camera"}, {"fieldOfView", 50}}})}});
    objects.push_back({{"name", "Camera start"}, {"position", Json::array({0, 2.4f, -8})}});
    objects.push_back({{"name", "Camera final"}, {"position", Json::array({0, 1.9f, -6.6f})}});
    objects.push_back(mainCanvas());
    objects.push_back(carSelectionCanvas());
    objects.push_back(upgradesCanvas());
    objects.push_back(mapSelectionCanvas());
    objects.push_back(settingsCanvas("Settings", "Main canvas"));
    return {{"objects", objects}};
}

}  // namespace redline::content
