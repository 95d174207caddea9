// Writes the build list, the car and character templates, the race maps, the garage and the level
// mode's scenes into a content folder:
//   make_content CONTENT_DIR
// The files are committed; a test runs this into a scratch folder and compares, so a change to the
// tables here and the files in content/ never drift apart.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/geometry/spline.h"
#include "platform/math/quat.h"
#include "tools/content/build_list.h"
#include "tools/content/car_body.h"
#include "tools/content/characters.h"
#include "tools/content/garage.h"
#include "tools/content/hud.h"
#include "tools/content/levels.h"
#include "tools/content/opponents.h"
#include "tools/content/scenery.h"
#include "tools/content/showcases.h"
#include "tools/content/surfaces.h"
#include "tools/content/templates.h"
#include "tools/content/tracks.h"
#include "tools/content/ui.h"

namespace redline::content {
namespace {

constexpr float kNodeSpacing = 12;      // m between waypoint nodes: a look-ahead of five is about 60 m
constexpr float kKerbWidth = 1.2f;      // m
constexpr float kVergeWidth = 3;        // m
constexpr float kGridGap = 8;           // m between grid rows
constexpr float kLaneOffset = 3;        // m either side of the centre line

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Rounded to centimetres and hundredths of a degree so the files stay readable and stable.
float tidy(float value) { return std::round(value * 100) / 100; }
Vec3 tidy(Vec3 v) { return {tidy(v.x), tidy(v.y), tidy(v.z)}; }
Vec3 eulerFacing(Vec3 direction) { return tidy(Quat::lookRotation(Vec3{direction.x, 0, direction.z}).eulerAngles()); }

// The track as the AI follows and the cars drive it: the waypoint nodes ("path"), the road, the
// grass under it and the scenery beside it, which must stand clear of the road.
Json trackObjects(const TrackSpec& track, const ClosedSpline& line, std::vector<std::string>& faults) {
    const float halfSurface = track.width * 0.5f + kKerbWidth + kVergeWidth;
    Json objects = Json::array();
    Json nodes = Json::array();
    Json nodeObjects = Json::array();
    const auto spaced = line.evenlySpaced(kNodeSpacing);
    for (std::size_t i = 0; i < spaced.size(); ++i) {
        nodes.push_back("Track/" + std::to_string(i));
        nodeObjects.push_back({{"name", std::to_string(i)}, {"position", vec(tidy(spaced[i]))}});
    }
    objects.push_back({{"name", "Track"}, {"tag", "path"},
                       {"components", Json::array({{{"type", "trackWaypoints"}, {"linecolor", Json::array({1, 0.8f, 0, 1})}, {"SphereRadius", 0.5f}, {"nodes", nodes}}})},
                       {"children", nodeObjects}});

    Json controlPoints = Json::array();
    for (Vec3 p : track.centreLine) controlPoints.push_back(vec(tidy(p)));
    objects.push_back({{"name", "Road"},
                       {"components", Json::array({{{"type", "splineRoad"}, {"controlPoints", controlPoints}, {"width", track.width},
                                                    {"kerbWidth", kKerbWidth}, {"shoulderWidth", kVergeWidth}}})}});
    // Grass everywhere just under the road, so a car that runs wide finds its way back, slowly.
    objects.push_back({{"name", "Ground"}, {"position", Json::array({0, -0.02f, 0})},
                       {"components", Json::array({onSurface({{"type", "planeCollider"}}, "grass"), meshShape("plane", Json::array({6000, 0, 6000})),
                                                   material(0.28f, 0.45f, 0.18f, 0.05f)})}});
    Json scenery = trackScenery(line, halfSurface);
    for (const std::string& fault : sceneryTooClose(scenery, line, halfSurface, sceneryClearance()))
        faults.push_back(track.scene + ": " + fault);
    objects.push_back(std::move(scenery));

    return objects;
}

// Grid slot `slot` just past the start line, alternating sides: a place and the heading there.
std::pair<Vec3, Vec3> gridSpot(const ClosedSpline& line, int slot) {
    const float along = 14 + kGridGap * static_cast<float>(slot);
    const Vec3 side = cross(Vec3::up(), line.tangent(along)).normalized();
    return {line.point(along) + side * ((slot % 2) ? kLaneOffset : -kLaneOffset), line.tangent(along)};
}

// A race map; what it finds wrong with the map goes to `faults`, a line each naming the map.
Json raceScene(const TrackSpec& track, std::vector<std::string>& faults) {
    const ClosedSpline line(track.centreLine);
    const float halfSurface = track.width * 0.5f + kKerbWidth + kVergeWidth;
    Json objects = Json::array();

    Json list = Json::array();
    for (const auto& car : carLineUp()) list.push_back("templates/cars/" + car.file + ".json");
    objects.push_back({{"name", "Game manager"}, {"tag", "gameManager"},
                       {"components", Json::array({{{"type", "vehicleList"}, {"vehicles", list}},
                                                   {{"type", "GameManager"}, {"list", "Game manager"}, {"neeedle", "HUD/neeedle"},
                                                    {"startPosition", "Start position"}, {"kph", "HUD/kph"}, {"currentPosition", "HUD/currentPosition"},
                                                    {"gearNum", "HUD/gearNum"}, {"nitrusSlider", "HUD/nitrusSlider"}, {"timeLeft", 4},
                                                    {"timeLeftText", "HUD/timeLeftText"}, {"raceClock", "HUD/raceClock"}, {"uiList", "HUD/Finishing list/row"},
                                                    {"uiListFolder", "HUD/Finishing list/rows"}, {"backImage", "HUD/Finishing list"}},
                                                   {{"type", "loading"}, {"loadingScreen", "HUD/Loading"}, {"slider", "HUD/Loading/bar"},
                                                    {"text", "HUD/Loading/percent"}}})}});

    for (Json& object : trackObjects(track, line, faults)) objects.push_back(std::move(object));
    objects.push_back({{"name", "Finish"}, {"tag", "Finish"}, {"position", vec(tidy(line.point(0) + Vec3{0, 1.5f, 0}))},
                       {"rotation", vec(eulerFacing(line.tangent(0)))},
                       {"components", Json::array({{{"type", "boxCollider"}, {"isTrigger", true}, {"size", Json::array({2 * halfSurface, 4, 2})}}})}});

    // The grid starts just past the line, so every car crosses it after a lap: the player at pole and
    // the opponents behind, each quicker than the one behind it. They never brake nor steer round a
    // car, so a field that the player had to pass would be rammed and spun. Two rows stay empty
    // between: the chase camera, and so the listener, waits behind the player's car, and the field
    // revving there would drown the player's own engine.
    const int pole = static_cast<int>(opponents().size()) + 2;
    const auto [start, startHeading] = gridSpot(line, pole);
    objects.push_back({{"name", "Start position"}, {"position", vec(tidy(start + Vec3{0, 0.1f, 0}))}, {"rotation", vec(eulerFacing(startHeading))}});
    for (std::size_t i = 0; i < opponents().size(); ++i) {
        const Opponent& opponent = opponents()[i];
        CarSpec rival = carOf(opponent);
        rival.gears = opponentGearsOf(opponent);
        const auto [spot, heading] = gridSpot(line, static_cast<int>(i));
        objects.push_back({{"name", "AI " + std::to_string(i + 1)}, {"tag", "AI"}, {"template", "templates/cars/" + rival.file + ".json"},
                           {"position", vec(tidy(spot + Vec3{0, 0.1f, 0}))}, {"rotation", vec(eulerFacing(heading))},
                           {"components", Json::array({{{"type", "controller"}, {"carName", opponent.carName}, {"gears", rival.gears},
                                                        {"gearChangeSpeed", gearChangeSpeeds(rival)}},
                                                       {{"type", "inputManager"}, {"acceleration", opponent.throttle}},
                                                       // Its paint is its car's colour level 0, which it never changes.
                                                       {{"type", "carModifier"}, {"L_colorUpgrade", Json::array({"./paints/" + std::to_string(opponent.paint)})}}})}});
    }
    const auto [behind, behindHeading] = gridSpot(line, pole);
    objects.push_back({{"name", "Main camera"}, {"position", vec(tidy(behind - behindHeading * 8 + Vec3{0, 3, 0}))},
                       {"rotation", vec(eulerFacing(behindHeading))},
                       {"components", Json::array({{{"type", "camera"}, {"fieldOfView", 60}}, {{"type", "cameraController"}, {"smothTime", 8}}})}});
    objects.push_back(hud(buildIndexOf(track.scene)));
    return {{"objects", objects}};
}

// The AI cars' showcase on the first map's track, from its first grid places.
Json aiShowcaseScene(std::vector<std::string>& faults) {
    const TrackSpec& track = tracks().front();
    const ClosedSpline line(track.centreLine);
    std::vector<std::pair<Vec3, Vec3>> grid;
    for (int slot = 0; slot < 3; ++slot) grid.push_back(gridSpot(line, slot));
    return aiCarShowcaseScene(trackObjects(track, line, faults), grid);
}

// Floats become the shortest double that reads back as the same six digits (0.8f → 0.8, not 0.800000011920929).
void shortenNumbers(Json& json) {
    if (json.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", json.get<double>());
        json = std::stod(text);
    }
    if (json.is_structured())
        for (auto& child : json) shortenNumbers(child);
}

// Arrays of plain numbers on one line: [1, 2, 3] rather than a line per number.
std::string joinNumberArrays(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i);
            const std::string inside = text.substr(i + 1, close - i - 1);
            if (close != std::string::npos && inside.find_first_not_of("0123456789.-e+, \n") == std::string::npos) {
                std::string joined = "[";
                bool space = false;
                for (char c : inside) {
                    if (c == ' ' || c == '\n') {
                        space = joined.back() == ',';
                        continue;
                    }
                    if (space) joined += ' ';
                    space = false;
                    joined += c;
                }
                out += joined + "]";
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void write(const std::filesystem::path& file, Json json, const std::string& comment) {
    std::filesystem::create_directories(file.parent_path());
    shortenNumbers(json);
    std::ofstream out(file);
    out << "// " << comment << "\n// Written by tools/content/make_content from its tables; edit those, not this file.\n"
        << joinNumberArrays(json.dump(1)) << "\n";
}

}  // namespace
}  // namespace redline::content

int main(int argc, char** argv) {
    using namespace redline::content;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_content CONTENT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Every car template is drawn from its body profile, so a car without one stops the tool at once.
    if (const auto missing = bodyProfileFaults(); !missing.empty()) {
        for (const std::string& fault : missing) std::fprintf(stderr, "make_content: car bodies: %s\n", fault.c_str());
        return 1;
    }
    // Every map is built and checked before anything is written, so a fault leaves the folder as it was.
    std::vector<std::string> faults;
    for (const std::string& fault : opponentFaults()) faults.push_back(fault);
    for (const std::string& fault : roadMeshSurfaceFaults()) faults.push_back("surfaces: " + fault);
    std::vector<Json> races;
    if (faults.empty())  // the maps' grids are built from the opponents' table
        for (const auto& track : tracks()) races.push_back(raceScene(track, faults));
    const Json aiShowcase = aiShowcaseScene(faults);
    for (const std::string& fault : levelListFaults()) faults.push_back("build list: " + fault);
    for (const std::string& fault : faults) std::fprintf(stderr, "make_content: %s\n", fault.c_str());
    if (!faults.empty()) return 1;
    for (const auto& car : carLineUp())
        write(dir / "templates/cars" / (car.file + ".json"), carTemplate(car), "The " + car.carName + ", a car of the garage and the grid.");
    for (const MeshFile& mesh : carMeshFiles())
        write(dir / "meshes" / (mesh.name + ".json"), mesh.json, "The mesh \"" + mesh.name + "\" of the cars' bodies, flat-shaded.");
    for (std::size_t i = 0; i < tracks().size(); ++i)
        write(dir / "scenes" / (tracks()[i].scene + ".json"), races[i], "The race map \"" + tracks()[i].scene + "\".");
    write(dir / "scenes/awakeScene.json", garageScene(), "The garage, \"awakeScene\": the shown car on its turntable and the four canvases.");
    for (const auto& character : characterLineUp())
        write(dir / "templates/characters" / (character.file + ".json"), Json{{"object", characterObject(character)}},
              character.name + ", a walker of the level mode's character picker.");
    for (const auto& level : levels())
        write(dir / "scenes" / (level.scene + ".json"), levelScene(level),
              "The level \"" + level.scene + "\" (" + level.title + (level.picker ? "), with the character picker." : "), with a car to drive."));
    write(dir / "scenes/levelMenu.json", levelMenuScene(), "The level menu: a button per level, unlocked in order, and the way back to the garage.");
    write(dir / "scenes/aiCarShowcase.json", aiShowcase, "AI cars lapping the superMarioMap track, with a camera that follows one of them.");
    write(dir / "scenes/rigShowcase.json", rigShowcaseScene(), "An open-wheel car with the three vehicle rigs, driven over bumps.");
    write(dir / kEmptyWheelShapeFile, emptyWheelShape(), "Nothing to draw: the rig car's wheels carry their own tyres.");
    write(dir / "build.json", Json{{"scenes", buildList()}}, "The scenes of the game in build order; an index into this list is a scene's build index.");
    return 0;
}
