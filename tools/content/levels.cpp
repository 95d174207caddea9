#include "tools/content/levels.h"

#include <algorithm>

#include "platform/math/vec.h"

#include "tools/content/build_list.h"
#include "tools/content/cars.h"
#include "tools/content/characters.h"
#include "tools/content/templates.h"
#include "tools/content/ui.h"

namespace redline::content {
namespace {

// Every level shares one plan round the start, so one set of key timings walks each the same way:
// the start at the origin facing +z, the exit gate straight ahead, a house to either side with its
// door facing the start, and in the car levels the car behind.
constexpr float kHalfSize = 30;             // m from the centre to the boundary walls
constexpr float kWallHeight = 2.5f;         // m
constexpr float kExitAhead = 9;             // m from the start to the exit gate
constexpr float kGateWidth = 4.4f;          // m between the gate's posts
constexpr float kHouseWidth = 6, kHouseDepth = 6, kHouseHeight = 3;  // m
constexpr float kWallThickness = 0.3f;      // m
constexpr float kDoorWidth = 1.2f, kDoorHeight = 2.2f;               // m
constexpr float kDoorOpenSpeed = 3;         // per second: a door is most of the way round in a second
// Door leaves swing, so they stay out of the navigation mesh: a closed leaf would cut the doorway off.
constexpr int kDoorLayer = 1;
constexpr int kNavigationLayers = ~(1 << kDoorLayer);
constexpr float kCarBehind = 8;             // m from the start to the car's centre
constexpr float kSignSpin = 45;             // degrees/s of the turning sign
constexpr float kPickerOrbit = 15;          // degrees/s of the picker camera round the start
// The picker camera circles well outside the houses (which reach 10 m from the start), looking down
// over their roofs on the podium.
constexpr float kPickerRadius = 16, kPickerHeight = 7, kPickerPitch = 21;  // m, m, degrees
constexpr float kMenuSpin = 20;             // degrees/s of the menu's turntable
constexpr int kLevelMenuIndexOffset = 2;    // the menu's button j stands for build index j + 2

// The car levels' drive: about 2 m/s² from the two rear wheels, so a few seconds of throttle
// stay inside the walls.
constexpr float kSeatMotorTorque = 400;     // N·m on each rear wheel
constexpr float kSeatSteer = 28;            // degrees
constexpr float kParkBrake = 3000;          // N·m on each wheel while nobody drives

struct HousePlan {
    Vec3 position;
    float yaw;          // degrees: the front (local +z), with its door, faces this way
    bool openInwards;
    std::array<float, 3> colour;
};
// The first house stands on the start's left, its doorway on the line a quarter turn left leads along.
const HousePlan kHouses[] = {{{-7, 0, 0}, 90, true, {0.78f, 0.66f, 0.5f}}, {{7, 0, 3}, -90, false, {0.6f, 0.68f, 0.78f}}};

// Each agent wanders its own corner, clear of the houses, the gate and the car.
const Vec3 kAgentPoints[3][5] = {
    {{-24, 0, 12}, {-14, 0, 14}, {-18, 0, 24}, {-26, 0, 22}, {-12, 0, 22}},
    {{14, 0, 14}, {24, 0, 12}, {22, 0, 24}, {13, 0, 24}, {26, 0, 19}},
    {{-14, 0, -14}, {-24, 0, -12}, {-22, 0, -24}, {-13, 0, -24}, {-26, 0, -19}},
};

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }
Json vec(Vec3 v) { return vec(v.x, v.y, v.z); }
Json rgb(const std::array<float, 3>& c, float smoothness = 0.3f) { return material(c[0], c[1], c[2], smoothness); }
Json xy(float x, float y) { return Json::array({x, y}); }

// A solid box: seen and walked into.
Json block(const std::string& name, Vec3 at, Vec3 size, const std::array<float, 3>& colour) {
    return part(name, vec(at), Json::array({{{"type", "boxCollider"}, {"size", vec(size)}}, meshShape("box", vec(size)), rgb(colour)}));
}

Json glowing(float r, float g, float b, float strength) {
    return {{"type", "material"}, {"color", Json::array({r, g, b})}, {"emission", Json::array({r * strength, g * strength, b * strength})}};
}

Json walls(const std::array<float, 3>& colour) {
    Json all{{"name", "Walls"}, {"children", Json::array()}};
    const float length = 2 * kHalfSize + 1;
    all["children"].push_back(block("north", {0, kWallHeight / 2, kHalfSize}, {length, kWallHeight, 1}, colour));
    all["children"].push_back(block("south", {0, kWallHeight / 2, -kHalfSize}, {length, kWallHeight, 1}, colour));
    all["children"].push_back(block("east", {kHalfSize, kWallHeight / 2, 0}, {1, kWallHeight, length}, colour));
    all["children"].push_back(block("west", {-kHalfSize, kWallHeight / 2, 0}, {1, kWallHeight, length}, colour));
    return all;
}

// The leaf turns about its hinge, the object's origin, so its collider and panel sit beside it.
Json doorLeaf(bool openInwards) {
    const Vec3 middle{kDoorWidth / 2, kDoorHeight / 2, 0};
    Json leaf = part("Door leaf", vec(-kDoorWidth / 2, 0, kHouseDepth / 2 - kWallThickness / 2),
                     Json::array({{{"type", "Door1"}, {"openInwards", openInwards}, {"openSpeed", kDoorOpenSpeed}},
                                  {{"type", "boxCollider"}, {"center", vec(middle)}, {"size", vec(kDoorWidth, kDoorHeight, 0.08f)}, {"layer", kDoorLayer}}}));
    leaf["children"] = Json::array({part("panel", vec(middle), Json::array({meshShape("box", vec(kDoorWidth - 0.04f, kDoorHeight - 0.04f, 0.06f)), material(0.45f, 0.27f, 0.13f, 0.4f)})),
                                    part("handle", vec(kDoorWidth - 0.15f, 1.0f, 0.06f), Json::array({meshShape("sphere", vec(0.08f, 0.08f, 0.08f)), material(0.85f, 0.75f, 0.3f, 0.9f)}))});
    return leaf;
}

Json house(int number, const HousePlan& plan) {
    const float front = kHouseDepth / 2 - kWallThickness / 2;
    const float side = (kHouseWidth - kDoorWidth) / 2;  // width of the front wall on each side of the doorway
    const std::array<float, 3> roof = {0.55f, 0.2f, 0.15f};
    Json o{{"name", "House " + std::to_string(number)}, {"position", vec(plan.position)}, {"rotation", vec(0, plan.yaw, 0)}};
    Json children = Json::array({
        block("back", {0, kHouseHeight / 2, -front}, {kHouseWidth, kHouseHeight, kWallThickness}, plan.colour),
        block("left", {-(kHouseWidth - kWallThickness) / 2, kHouseHeight / 2, 0}, {kWallThickness, kHouseHeight, kHouseDepth}, plan.colour),
        block("right", {(kHouseWidth - kWallThickness) / 2, kHouseHeight / 2, 0}, {kWallThickness, kHouseHeight, kHouseDepth}, plan.colour),
        block("front left", {-(kDoorWidth + side) / 2, kHouseHeight / 2, front}, {side, kHouseHeight, kWallThickness}, plan.colour),
        block("front right", {(kDoorWidth + side) / 2, kHouseHeight / 2, front}, {side, kHouseHeight, kWallThickness}, plan.colour),
        block("lintel", {0, (kHouseHeight + kDoorHeight) / 2, front}, {kDoorWidth, kHouseHeight - kDoorHeight, kWallThickness}, plan.colour),
    });
    // A pitched roof of two tilted slabs, only to be seen.
    for (const float tilt : {-1.0f, 1.0f}) {
        Json slab = part(tilt < 0 ? "roof left" : "roof right", vec(tilt * kHouseWidth / 4, kHouseHeight + 0.8f, 0),
                         Json::array({meshShape("box", vec(kHouseWidth / 2 + 0.9f, 0.2f, kHouseDepth + 0.6f)), rgb(roof)}));
        slab["rotation"] = vec(0, 0, -tilt * 28);
        children.push_back(slab);
    }
    children.push_back(part("Doorway", vec(0, 0, front), Json::array({{{"type", "Door"}}})));
    children.push_back(doorLeaf(plan.openInwards));
    o["children"] = children;
    return o;
}

Json exitGate() {
    const std::array<float, 3> post = {0.85f, 0.85f, 0.88f};
    Json gate{{"name", "Exit gate"}, {"position", vec(0, 0, kExitAhead)}};
    gate["children"] = Json::array({
        block("left post", {-kGateWidth / 2 - 0.2f, 2, 0}, {0.4f, 4, 0.4f}, post),
        block("right post", {kGateWidth / 2 + 0.2f, 2, 0}, {0.4f, 4, 0.4f}, post),
        part("lintel", vec(0, 4.2f, 0), Json::array({meshShape("box", vec(kGateWidth + 0.8f, 0.45f, 0.45f)), glowing(0.2f, 0.9f, 0.35f, 1.2f)})),
        part("threshold", vec(0, 0.02f, 0), Json::array({meshShape("box", vec(kGateWidth, 0.04f, 0.8f)), glowing(0.2f, 0.9f, 0.35f, 0.8f)})),
        part("Exit", vec(0, 1.5f, 0),
             Json::array({{{"type", "boxCollider"}, {"isTrigger", true}, {"size", vec(kGateWidth, 3, 0.8f)}}, {{"type", "Wow"}}})),
    });
    return gate;
}

Json agent(int slot) {
    const auto& points = kAgentPoints[slot];
    const std::string name = "Agent " + std::to_string(slot + 1);
    Json list = Json::array();
    Json markers = Json::array();
    for (std::size_t i = 0; i < std::size(points); ++i) {
        const std::string point = "Point " + std::to_string(i + 1);
        list.push_back(name + " points/" + point);
        markers.push_back(part(point, vec(points[i]), Json::array({meshShape("cylinder", vec(0.02f, 0.6f, 0.6f)), glowing(0.9f, 0.6f, 0.1f, 0.4f)})));
        markers.back()["rotation"] = vec(0, 0, 90);  // a cylinder's axle runs along x: laid flat as a disc
    }
    Json walker = part(name, vec(points[0]),
                       Json::array({{{"type", "navigationAgent"}, {"speed", 2.5f}, {"angularSpeed", 240}, {"acceleration", 8},
                                     {"radius", 0.35f}, {"height", 1.7f}, {"baseOffset", 0}},
                                    {{"type", "Nav"}, {"des", list}}}));
    walker["children"] = Json::array({part("body", vec(0, 0.75f, 0), Json::array({meshShape("box", vec(0.5f, 1.1f, 0.35f)), material(0.55f, 0.57f, 0.6f, 0.7f)})),
                                      part("head", vec(0, 1.5f, 0), Json::array({meshShape("sphere", vec(0.36f, 0.36f, 0.36f)), material(0.7f, 0.72f, 0.75f, 0.8f)})),
                                      part("visor", vec(0, 1.52f, 0.16f), Json::array({meshShape("box", vec(0.26f, 0.08f, 0.06f)), glowing(1, 0.45f, 0.1f, 1.5f)}))});
    Json group{{"name", name + " points"}, {"children", markers}};
    return Json::array({walker, group});
}

Json turningSign() {
    Json sign{{"name", "Sign"}, {"position", vec(3.5f, 0, 6)}};
    Json board = part("board", vec(0, 2.6f, 0), Json::array({{{"type", "Cam"}, {"speed", kSignSpin}}, meshShape("box", vec(1.6f, 0.8f, 0.1f)), material(0.95f, 0.8f, 0.1f, 0.5f)}));
    board["children"] = Json::array({part("arrow", vec(0, 0, 0.06f), Json::array({meshShape("box", vec(1.1f, 0.18f, 0.02f)), material(0.1f, 0.1f, 0.1f)}))});
    sign["children"] = Json::array({part("post", vec(0, 1.1f, 0), Json::array({meshShape("box", vec(0.12f, 2.2f, 0.12f)), material(0.4f, 0.4f, 0.42f)})), board});
    return sign;
}

// The car the walker gets into: its drive listens only while "Driver seat" is on.
Json levelCar() {
    const CarSpec& row = carLineUp().front();
    const Json mounts = wheelCorners(row, kMountHeight);
    const Json hubs = wheelCorners(row, kWheelRadius);
    const Json bodySize = vec(row.width, row.height, row.length);
    // Not tagged "Player": its own colliders sit in its door zone, and only the walker may get in.
    Json car{{"name", "car"}, {"position", vec(0, 0, -kCarBehind)}, {"rotation", vec(0, 180, 0)}};
    car["components"] = Json::array({{{"type", "rigidBody"}, {"mass", row.mass}, {"drag", 0.1f}, {"angularDrag", 0.05f}, {"centerOfMass", vec(0, 0.35f, 0.1f)}},
                                     {{"type", "vehicleSeat"}, {"seat", "car/Driver seat"}, {"motorTorque", kSeatMotorTorque},
                                      {"maxSteerAngle", kSeatSteer}, {"brakeTorque", kParkBrake}}});
    Json colliders{{"name", "wheelColliders"}, {"children", Json::array()}};
    Json meshes{{"name", "wheelMeshes"}, {"children", Json::array()}};
    for (std::size_t i = 0; i < 4; ++i) {
        colliders["children"].push_back(part(std::to_string(i), mounts[i],
                                             Json::array({{{"type", "wheelCollider"}, {"radius", kWheelRadius}, {"wheelDampingRate", kWheelDamping}}})));
        const float diameter = 2 * kWheelRadius;
        Json wheel = part(std::to_string(i), hubs[i], Json::array({meshShape("cylinder", vec(0.24f, diameter, diameter)), material(0.08f, 0.08f, 0.08f, 0.2f)}));
        wheel["children"] = Json::array({part("rim", nullptr, Json::array({meshShape("cylinder", vec(0.25f, 0.42f, 0.42f)), material(0.72f, 0.72f, 0.76f, 0.85f)}))});
        meshes["children"].push_back(wheel);
    }
    const Json cabinSize = vec(row.width * 0.82f, 0.45f, row.length * 0.45f);
    Json seat{{"name", "Driver seat"}, {"active", false}};
    seat["children"] = Json::array({part("Camera", vec(0, 2.6f, -6.5f), Json::array({{{"type", "camera"}, {"fieldOfView", 60}}}))});
    seat["children"][0]["rotation"] = vec(12, 0, 0);
    Json zone = part("Door zone", nullptr,
                     Json::array({{{"type", "boxCollider"}, {"isTrigger", true}, {"center", vec(0, 1.25f, 0)},
                                   {"size", vec(row.width + 3, 2.5f, row.length + 1.5f)}},
                                  {{"type", "RidesCar"}, {"player", "Walker"}, {"car", "car/Driver seat"}}}));
    car["children"] = Json::array({
        part("body", vec(0, 0.45f + row.height * 0.5f, 0), Json::array({{{"type", "boxCollider"}, {"size", bodySize}}, meshShape("box", bodySize),
                                                                          {{"type", "material"}, {"color", row.paint}, {"smoothness", 0.8f}}})),
        part("cabin", vec(0, 0.45f + row.height + 0.22f, -0.15f * row.length),
             Json::array({{{"type", "boxCollider"}, {"size", cabinSize}}, meshShape("box", cabinSize), material(0.1f, 0.12f, 0.15f, 0.95f)})),
        colliders, meshes, seat, zone,
    });
    return car;
}

// The canvas while walking: the arrows walk, so Tab and Return reach its one button.
Json levelCanvas(const LevelRow& level, Json exitButton) {
    const char* const hint = "W/S walk   A/D turn   E open a door, get in   Q get out   Space brake   Tab, Return: leave";
    Json c = canvas("Level canvas",
                    Json::array({label("title", level.title, xy(0, 1), xy(240, -50), 44, {{"alignment", "Left"}}),
                                 label("hint", hint, xy(0.5f, 0), xy(0, 40), 28, {{"size", xy(1700, 40)}}), std::move(exitButton), loadingPanel()}),
                    !level.picker);
    c["components"][0]["arrowNavigation"] = false;
    return c;
}

Json pickerCanvas(const LevelRow& level) {
    Json children = Json::array({label("title", level.title + ": choose your walker", xy(0.5f, 1), xy(0, -90), 56, {{"size", xy(1400, 80)}})});
    const auto& characters = characterLineUp();
    constexpr int kPerRow = 6;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const int row = static_cast<int>(i) / kPerRow;
        const int column = static_cast<int>(i) % kPerRow;
        const int inRow = std::min<int>(kPerRow, static_cast<int>(characters.size()) - row * kPerRow);
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * 250;
        children.push_back(button("Player" + std::to_string(i + 1), characters[i].name, xy(0.5f, 0.5f), xy(x, 220 - 130 * static_cast<float>(row)),
                                  xy(220, 100), Json::array({action("Spawn", "Carw", "Player" + std::to_string(i + 1))})));
    }
    const char* const qualities[] = {"Low", "Medium", "High"};
    children.push_back(label("quality", "Quality", xy(0.5f, 0), xy(-520, 120), 34));
    for (int q = 0; q < 3; ++q) {
        Json change = action("Spawn", "Carw", "ChangeQuality");
        change["argument"] = q;
        children.push_back(button(qualities[q], qualities[q], xy(0.5f, 0), xy(-260 + 230 * static_cast<float>(q), 120), xy(210, 80), Json::array({change})));
    }
    children.push_back(button("Exit", "Garage", xy(1, 0), xy(-200, 120), xy(240, 80), Json::array({action("Spawn", "Carw", "Eixt")})));
    return canvas("Picker canvas", children);
}

// The picker: its camera circles the empty start until a character is picked.
Json pickerObjects(const LevelRow& level) {
    Json spawn{{"name", "Spawn"}, {"position", vec(0, 0, 0)}};
    Json carw{{"type", "Carw"}, {"er", "Picker camera pivot/Picker camera"}, {"Canves", "Picker canvas"}, {"Canves1", "Level canvas"}};
    const auto& characters = characterLineUp();
    for (std::size_t i = 0; i < characters.size(); ++i)
        carw["player" + std::to_string(i + 1)] = "templates/characters/" + characters[i].file + ".json";
    spawn["components"] = Json::array({carw});
    spawn["children"] = Json::array({part("podium", vec(0, 0.01f, 0), Json::array({meshShape("cylinder", vec(0.02f, 2.2f, 2.2f)), glowing(0.3f, 0.5f, 0.9f, 0.5f)}))});
    spawn["children"][0]["rotation"] = vec(0, 0, 90);
    Json pivot = part("Picker camera pivot", vec(0, 0, 0), Json::array({{{"type", "Cam"}, {"speed", kPickerOrbit}}}));
    Json camera = part("Picker camera", vec(0, kPickerHeight, kPickerRadius), Json::array({{{"type", "camera"}, {"fieldOfView", 55}}}));
    camera["rotation"] = vec(kPickerPitch, 180, 0);
    pivot["children"] = Json::array({camera});
    return Json::array({spawn, pivot, pickerCanvas(level),
                        levelCanvas(level, button("Exit", "Garage", xy(1, 1), xy(-160, -60), xy(240, 64), Json::array({action("Spawn", "Carw", "Eixt")})))});
}

Json carLevelObjects(const LevelRow& level) {
    Json walker = characterObject(characterLineUp().front());
    walker["name"] = "Walker";
    walker["position"] = vec(0, 0, 0);
    return Json::array({walker, levelCar(), turningSign(),
                        {{"name", "Level manager"}, {"components", Json::array({loadingBehaviour("Level canvas")})}},
                        levelCanvas(level, button("Exit", "Menu", xy(1, 1), xy(-160, -60), xy(240, 64),
                                                  Json::array({loadAction("Level manager", buildIndexOf("levelMenu"))})))});
}

// The fixed loads of the menu's behaviours, by the build index each reaches; any other level is
// reached through the loading screen.
struct FixedLoad {
    int index;
    const char* component;
    const char* operation;
};
const FixedLoad kFixedLoads[] = {{3, "Game", "Play"},        {4, "Game", "Play2"},       {5, "Game", "Play3"},
                                 {7, "PlayGame", "Level1"}, {8, "PlayGame", "Level2"}, {9, "PlayGame", "Level3"}};

Json menuButtonAction(int index) {
    for (const auto& load : kFixedLoads)
        if (load.index == index) return action("Menu manager", load.component, load.operation);
    return loadAction("Menu manager", index);
}

}  // namespace

const std::vector<LevelRow>& levels() {
    static const std::vector<LevelRow> all = {
        {"level1", "Meadow", true, {0.3f, 0.5f, 0.2f}, {0.5f, 0.45f, 0.4f}, 2},
        {"level2", "Orchard", true, {0.36f, 0.46f, 0.18f}, {0.55f, 0.4f, 0.3f}, 3},
        {"level3", "Dunes", true, {0.76f, 0.66f, 0.45f}, {0.6f, 0.5f, 0.35f}, 2},
        {"level4", "Frost", true, {0.82f, 0.86f, 0.9f}, {0.45f, 0.5f, 0.6f}, 3},
        {"level5", "Harbour", false, {0.42f, 0.44f, 0.46f}, {0.3f, 0.35f, 0.45f}, 3},
        {"level6", "Quarry", false, {0.55f, 0.5f, 0.45f}, {0.45f, 0.4f, 0.36f}, 2},
        {"level7", "Dusk", false, {0.3f, 0.28f, 0.38f}, {0.5f, 0.35f, 0.4f}, 3},
        {"level8", "Summit", false, {0.5f, 0.55f, 0.5f}, {0.4f, 0.42f, 0.45f}, 2},
    };
    return all;
}

Json levelScene(const LevelRow& level) {
    Json objects = Json::array();
    objects.push_back(part("Ground", vec(0, 0, 0), Json::array({{{"type", "planeCollider"}}, meshShape("plane", vec(2 * kHalfSize, 0, 2 * kHalfSize)), rgb(level.ground, 0.1f)})));
    // The floor, walls and houses make the mesh; the planes are bounded by the walls' square.
    objects.push_back(part("Navigation", nullptr,
                           Json::array({{{"type", "navigationMesh"}, {"agentRadius", 0.4f}, {"agentHeight", 1.8f}, {"maxClimb", 0.4f}, {"maxSlope", 45},
                                         {"cellSize", 0.2f}, {"cellHeight", 0.1f}, {"size", xy(2 * kHalfSize, 2 * kHalfSize)},
                                         {"layerMask", kNavigationLayers}}})));
    objects.push_back(walls(level.walls));
    for (std::size_t i = 0; i < std::size(kHouses); ++i) objects.push_back(house(static_cast<int>(i) + 1, kHouses[i]));
    objects.push_back(exitGate());
    for (int slot = 0; slot < level.agents; ++slot)
        for (auto& object : agent(slot)) objects.push_back(object);
    for (auto& object : level.picker ? pickerObjects(level) : carLevelObjects(level)) objects.push_back(object);
    return {{"objects", objects}};
}

Json levelMenuScene() {
    Json objects = Json::array();
    Json buttons = Json::array();
    Json lvlButton = Json::array();
    const auto& all = levels();
    // Two rows along the bottom, under the turning backdrop.
    for (std::size_t j = 0; j < all.size(); ++j) {
        const int row = static_cast<int>(j) / 4;
        const int column = static_cast<int>(j) % 4;
        const std::string name = "Level " + std::to_string(j + 1);
        lvlButton.push_back("Menu canvas/" + name);
        buttons.push_back(button(name, std::to_string(j + 1) + "  " + all[j].title, xy(0.5f, 0), xy(-480 + 320 * static_cast<float>(column), 300 - 140 * static_cast<float>(row)),
                                 xy(290, 100), Json::array({menuButtonAction(static_cast<int>(j) + kLevelMenuIndexOffset)})));
    }
    objects.push_back({{"name", "Menu manager"},
                       {"components", Json::array({{{"type", "Game"}, {"lvlButton", lvlButton}}, {{"type", "PlayGame"}}, loadingBehaviour("Menu canvas")})}});
    objects.push_back(part("Ground", vec(0, 0, 0), Json::array({{{"type", "planeCollider"}}, meshShape("plane", vec(80, 0, 80)), material(0.25f, 0.4f, 0.2f, 0.1f)})));
    // The backdrop: three walkers and a little house turning on a disc.
    Json turntable = part("Turntable", vec(0, 0, 4), Json::array({{{"type", "Cam"}, {"speed", kMenuSpin}}}));
    Json disc = part("disc", vec(0, 0.05f, 0), Json::array({meshShape("cylinder", vec(0.1f, 9, 9)), material(0.4f, 0.4f, 0.44f, 0.6f)}));
    disc["rotation"] = vec(0, 0, 90);
    Json shown = Json::array({disc});
    for (int i = 0; i < 3; ++i) {
        Json figure = characterObject(characterLineUp()[static_cast<std::size_t>(i * 5)]);
        figure.erase("components");
        figure.erase("tag");
        figure["children"].erase(figure["children"].size() - 1);  // its eye camera
        figure["position"] = vec(-1.6f + 1.6f * static_cast<float>(i), 0.1f, -1.5f);
        figure["rotation"] = vec(0, 180, 0);
        shown.push_back(figure);
    }
    Json model = house(1, {{0, 0.1f, 1.8f}, 180, true, {0.78f, 0.66f, 0.5f}});
    model["scale"] = vec(0.4f, 0.4f, 0.4f);
    shown.push_back(model);
    turntable["children"] = shown;
    objects.push_back(turntable);
    Json camera = part("Menu camera", vec(0, 3.2f, -6), Json::array({{{"type", "camera"}, {"fieldOfView", 50}}}));
    camera["rotation"] = vec(14, 0, 0);
    objects.push_back(camera);
    buttons.insert(buttons.begin(), label("title", "Levels", xy(0.5f, 1), xy(0, -110), 96));
    buttons.push_back(button("Garage", "Garage", xy(0, 0), xy(200, 80), xy(240, 70), Json::array({loadAction("Menu manager", buildIndexOf("awakeScene"))})));
    // The showcases of the AI car and the vehicle rigs, in the other corner, apart from the levels.
    buttons.push_back(button("Rigs", "Rigs", xy(1, 0), xy(-460, 80), xy(240, 70), Json::array({loadAction("Menu manager", buildIndexOf("rigShowcase"))})));
    buttons.push_back(button("AI car", "AI car", xy(1, 0), xy(-200, 80), xy(240, 70), Json::array({loadAction("Menu manager", buildIndexOf("aiCarShowcase"))})));
    buttons.push_back(loadingPanel());
    objects.push_back(canvas("Menu canvas", buttons));
    return {{"objects", objects}};
}

std::vector<std::string> levelListFaults() {
    std::vector<std::string> faults;
    const auto& list = buildList();
    const auto& all = levels();
    for (std::size_t j = 0; j < all.size(); ++j) {
        const int index = buildIndexOf(all[j].scene);
        const int expected = static_cast<int>(j) + kLevelMenuIndexOffset;
        if (index != expected)
            faults.push_back(all[j].scene + " is at build index " + std::to_string(index) + ", but the menu's button " + std::to_string(j) +
                             " stands for index " + std::to_string(expected));
        if (index + 1 >= static_cast<int>(list.size()))
            faults.push_back(all[j].scene + " has an exit, but no scene follows it in the build list");
    }
    // The race game opens the garage first, and the picker's exit loads index 0.
    if (buildIndexOf("awakeScene") != 0) faults.push_back("awakeScene must open the build list");
    for (const char* scene : {"levelMenu", "rigShowcase", "aiCarShowcase"})
        if (buildIndexOf(scene) < 0) faults.push_back(std::string(scene) + " is not in the build list");
    return faults;
}

}  // namespace redline::content
