#include "tools/content/showcases.h"

#include <array>
#include <cmath>

#include "tools/content/build_list.h"
#include "tools/content/cars.h"
#include "tools/content/templates.h"
#include "tools/content/ui.h"

namespace redline::content {
namespace {

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }
Json vec(Vec3 v) { return vec(v.x, v.y, v.z); }
Json xy(float x, float y) { return Json::array({x, y}); }
float tidy(float value) { return std::round(value * 100) / 100; }

// A canvas with a line of hints and the "Menu" button back to the level menu, plus `extra` buttons.
Json showcaseCanvas(const std::string& name, const std::string& manager, const std::string& title, const std::string& hint, Json extra,
                    bool arrowsNavigate) {
    Json children = Json::array({label("title", title, xy(0.5f, 1), xy(0, -60), 56), label("hint", hint, xy(0.5f, 0), xy(0, 40), 28, {{"size", xy(1400, 40)}})});
    for (Json& b : extra) children.push_back(std::move(b));
    children.push_back(button("Menu", "Menu", xy(0, 1), xy(160, -60), xy(240, 64), Json::array({loadAction(manager, buildIndexOf("levelMenu"))})));
    children.push_back(loadingPanel());
    Json c = canvas(name, children);
    c["components"][0]["arrowNavigation"] = arrowsNavigate;
    return c;
}

// ---- AI cars ------------------------------------------------------------------------------------

constexpr std::size_t kAiCars = 2;
const char* const kAiNames[kAiCars] = {"AI 1", "AI 2"};
// Look-ahead and steering gain of the AI's follower: five nodes of 12 m aim about 60 m ahead, and a
// gain of 1 keeps the steer angles inside the drive model's range.
constexpr int kLookAhead = 5;
constexpr float kSteerGain = 1;
// m/s the showcase cars settle at on a straight: quicker than the race opponents, so a lap takes
// under two minutes, and still within what the track's bends hold without braking.
constexpr float kShowcaseSpeed = 33;

// A car of the line-up that drives itself: its template with the self-driving `AIcontroller` in place of
// the race drive model and its driver input, and without what reads those (effects, sound, upgrades,
// finish line). It keeps its own wheels, mass and body.
Json aiCar(const CarSpec& row, const std::string& name, Vec3 spot, Vec3 heading) {
    CarSpec car = row;
    // Three short gears: the constant throttle runs the car to the limiter of the top one, which
    // holds the superMarioMap's bends without braking.
    car.gears = {3.6f, 2.8f, 2.3f};
    Json object = carTemplate(car)["object"];
    const Json body = object["components"][0];
    // The template's drive model keeps its engine, gears, price and name; only the driver changes.
    Json drive = object["components"][1];
    drive["type"] = "AIcontroller";
    drive["distanceOffset"] = kLookAhead;
    drive["sterrForce"] = kSteerGain;
    drive["acceleration"] = throttleFor(car, kShowcaseSpeed);
    object["components"] = Json::array({body, drive});
    Json kept = Json::array();
    for (const char* part : {"body", "cabin", "mass", "wheelColliders", "wheelMeshes", "spoilers"})
        for (const Json& child : object["children"])
            if (child["name"] == part) kept.push_back(child);
    object["children"] = kept;
    object["name"] = name;
    object["tag"] = "AI";
    object["position"] = vec(tidy(spot.x), tidy(spot.y + 0.1f), tidy(spot.z));
    object["rotation"] = vec(0, tidy(std::atan2(heading.x, heading.z) * 180 / 3.14159265f), 0);
    return object;
}

// ---- The rig car --------------------------------------------------------------------------------

constexpr float kTrack = 0.85f;        // m from the centre line to each wheel
constexpr float kFrontAxle = 1.5f;     // m ahead of the car's origin
constexpr float kRearAxle = -1.3f;     // m
constexpr float kBolideMass = 650;     // kg
// Soft springs for a light car, so the bumps show travel: 1.6 kN per wheel presses 8 cm of 0.25 m.
constexpr float kSpring = 20000;       // N/m
constexpr float kDamper = 2200;        // N·s/m
// At rest the wheel sits the spring's sag below its mount; hubs and struts are authored there, so the
// struts' rest lengths are those of the car standing on level ground.
constexpr float kRestSag = 0.08f;      // m
constexpr float kWheelCentre = kMountHeight - kRestSag;  // m above the car's origin
// Quarter the race cars' wheel drive per wheel: about 2 m/s², so a few seconds stay on the pad.
constexpr float kRigMotorTorque = 110;  // N·m per wheel
constexpr float kUprightInset = 0.24f;  // m from the wheel centre to the upright's pick-ups
constexpr float kBumpAhead[] = {10, 17};  // m ahead of the start
constexpr float kBumpHeight = 0.1f, kBumpDepth = 1.2f, kBumpWidth = 8;  // m
// The start kerb under the front left wheel alone twists the car at rest, so the corners' struts differ.
constexpr float kKerbHeight = 0.12f, kKerbDepth = 1.2f;  // m
// One wheel sub-step above the critical speed sets this light car bouncing on its soft springs.
constexpr int kRigStepsAbove = 5;

const std::array<float, 3> kStrutColour = {0.8f, 0.8f, 0.85f};
const std::array<float, 3> kHubColour = {0.95f, 0.55f, 0.1f};

struct Corner {
    std::string key;        // FL, FR, BL, BR
    std::string wheel;      // the wheel drive's wheel name
    float side;             // −1 left, +1 right
    float z;                // m, its axle
    std::array<std::string, 4> wishbones;  // stretched struts: upper front, upper rear, lower front, lower rear
    std::array<std::string, 2> damper;     // aimed-only pair: body tube, hub rod
};
// The rig's pair letters, shared out over the corners in its field order.
const Corner kCorners[] = {
    {"FL", "a0l", -1, kFrontAxle, {"A", "B", "C", "D"}, {"V", "N"}},
    {"FR", "a0r", 1, kFrontAxle, {"F", "G", "E", "Q"}, {"M", "H"}},
    {"BL", "a1l", -1, kRearAxle, {"W", "R", "T", "Y"}, {"E_SP", "F_SP"}},
    {"BR", "a1r", 1, kRearAxle, {"A_SP", "B_SP", "C_SP", "D_SP"}, {"G_SP", "Q_SP"}},
};

// The field names of a pair's two objects: "susScal_1A" (pair A alone), "susScale_1B", "sus_1A_SP".
std::pair<std::string, std::string> strutFields(const std::string& pair) {
    if (pair.size() > 1) return {"sus_1" + pair, "sus_2" + pair};
    const std::string prefix = pair == "A" ? "susScal_" : "susScale_";
    return {prefix + "1" + pair, prefix + "2" + pair};
}

Json colour(const std::array<float, 3>& c, float smoothness = 0.5f) { return material(c[0], c[1], c[2], smoothness); }

// A mount turned to face `towards`, carrying a thin cylinder along its forward axis `share` of the way there.
Json strutEnd(const std::string& name, Vec3 at, Vec3 towards, float radius, float share, const std::array<float, 3>& c) {
    const Vec3 d = towards - at;
    const float length = d.length();
    const float yaw = std::atan2(d.x, d.z) * 180 / 3.14159265f;
    const float pitch = -std::asin(d.y / length) * 180 / 3.14159265f;
    Json end = part(name, vec(at), Json::array());
    end["rotation"] = vec(tidy(pitch), tidy(yaw), 0);
    // The cylinder's axis is its x: a quarter turn lays it along the mount's forward.
    Json rod = part("rod", vec(0, 0, tidy(length * share / 2)), Json::array({meshShape("cylinder", vec(tidy(length * share), 2 * radius, 2 * radius)), colour(c, 0.8f)}));
    rod["rotation"] = vec(0, 90, 0);
    end["children"] = Json::array({rod});
    return end;
}

Json tyre(const Corner& corner) {
    const float diameter = 2 * kWheelRadius;
    Json t = part("tyre", vec(0, -kRestSag, 0), Json::array({meshShape("cylinder", vec(0.34f, diameter, diameter)), material(0.07f, 0.07f, 0.07f, 0.2f)}));
    // The wheel drive turns the left wheels' model about, so one model serves both sides.
    if (corner.side < 0) t["rotation"] = vec(0, 180, 0);
    Json children = Json::array({part("rim", nullptr, Json::array({meshShape("cylinder", vec(0.35f, 0.42f, 0.42f)), material(0.2f, 0.2f, 0.22f, 0.9f)})),
                                 part("spoke", nullptr, Json::array({meshShape("box", vec(0.36f, 0.4f, 0.07f)), colour(kHubColour)}))});
    // On the axle line and outboard (the turned-about left model has its x outboard too), so the spin
    // leaves it where it is and the steer carries it round.
    if (corner.z > 0) children.push_back(part("look", vec(0.3f, 0, 0), Json::array()));
    t["children"] = children;
    return t;
}

Json bolide() {
    Json car = part("Bolide", vec(0, 0.1f, 0),
                    Json::array({{{"type", "rigidBody"}, {"mass", kBolideMass}, {"drag", 0.05f}, {"angularDrag", 0.05f}},
                                 {{"type", "WheelDrive"}, {"maxTorque", kRigMotorTorque}, {"driveType", "AllWheelDrive"}, {"stepsAbove", kRigStepsAbove}, {"wheelShape", kEmptyWheelShapeFile}}}));
    Json bolideRig = {{"type", "SuspensionWheelBolide"}};
    Json strutRig = {{"type", "SuspensionTraction"}};
    Json children = Json::array();
    // The tub, nose, cockpit, wings and engine cover: only the tub is solid.
    const std::array<float, 3> paint = {0.8f, 0.05f, 0.08f};
    children.push_back(part("tub", vec(0, 0.5f, 0), Json::array({{{"type", "boxCollider"}, {"size", vec(0.7f, 0.36f, 3.4f)}}, meshShape("box", vec(0.7f, 0.36f, 3.4f)), colour(paint, 0.8f)})));
    children.push_back(part("nose", vec(0, 0.42f, 2.2f), Json::array({meshShape("box", vec(0.36f, 0.22f, 1.1f)), colour(paint, 0.8f)})));
    children.push_back(part("cockpit", vec(0, 0.72f, 0.1f), Json::array({meshShape("box", vec(0.5f, 0.12f, 0.8f)), material(0.05f, 0.05f, 0.06f, 0.9f)})));
    children.push_back(part("engine cover", vec(0, 0.82f, -0.8f), Json::array({meshShape("box", vec(0.5f, 0.3f, 1.2f)), colour(paint, 0.8f)})));
    children.push_back(part("front wing", vec(0, 0.18f, 2.55f), Json::array({meshShape("box", vec(1.9f, 0.05f, 0.4f)), material(0.1f, 0.1f, 0.12f, 0.7f)})));
    children.push_back(part("rear wing", vec(0, 1.05f, -1.95f), Json::array({meshShape("box", vec(1.1f, 0.06f, 0.45f)), material(0.1f, 0.1f, 0.12f, 0.7f)})));
    children.push_back(part("wing pillar", vec(0, 0.85f, -1.9f), Json::array({meshShape("box", vec(0.06f, 0.4f, 0.2f)), material(0.1f, 0.1f, 0.12f, 0.7f)})));
    children.push_back(part("mass", vec(0, 0.35f, 0.1f), Json::array()));

    for (const Corner& c : kCorners) {
        const Vec3 centre{c.side * kTrack, kWheelCentre, c.z};
        Json wheel = part(c.wheel, vec(c.side * kTrack, kMountHeight, c.z),
                          Json::array({{{"type", "wheelCollider"}, {"radius", kWheelRadius}, {"spring", kSpring}, {"damper", kDamper}, {"wheelDampingRate", kWheelDamping}}}));
        wheel["children"] = Json::array({tyre(c)});
        children.push_back(wheel);

        // The hub (upright) follows the wheel's centre; its pick-ups sit inboard of the tyre.
        const std::string hubName = "hub " + c.key;
        Json hub = part(hubName, vec(centre), Json::array());
        const float in = -c.side * kUprightInset;
        Json hubParts = Json::array({part("upright", vec(in, 0, 0), Json::array({meshShape("box", vec(0.07f, 0.34f, 0.12f)), colour(kHubColour)})),
                                     part("axle", vec(in / 2, 0, 0), Json::array({meshShape("cylinder", vec(kUprightInset, 0.09f, 0.09f)), colour(kHubColour)}))});
        const Vec3 upperPick{centre.x + in, centre.y + 0.13f, centre.z}, lowerPick{centre.x + in, centre.y - 0.12f, centre.z};
        const Vec3 damperPick{centre.x + in, centre.y + 0.04f, centre.z - 0.06f};
        const Vec3 bodyMounts[4] = {{c.side * 0.33f, centre.y + 0.16f, c.z + 0.3f}, {c.side * 0.33f, centre.y + 0.16f, c.z - 0.3f},
                                    {c.side * 0.3f, centre.y - 0.1f, c.z + 0.32f}, {c.side * 0.3f, centre.y - 0.1f, c.z - 0.32f}};
        const Vec3 picks[4] = {upperPick, upperPick, lowerPick, lowerPick};
        for (int i = 0; i < 4; ++i) {
            const auto [first, second] = strutFields(c.wishbones[static_cast<std::size_t>(i)]);
            const std::string pair = c.wishbones[static_cast<std::size_t>(i)];
            children.push_back(strutEnd("strut " + pair, bodyMounts[i], picks[i], 0.018f, 1, kStrutColour));
            // The hub end is a child of the hub, placed in the hub's frame (the car's, offset to the wheel).
            Json end = strutEnd("strut " + pair + " end", picks[i] - centre, bodyMounts[i] - centre, 0.03f, 0.06f, kHubColour);
            hubParts.push_back(end);
            strutRig[first] = "Bolide/strut " + pair;
            strutRig[second] = "Bolide/" + hubName + "/strut " + pair + " end";
        }
        // The damper: a tube from the body and a rod from the hub, each aimed at the other, sliding
        // one inside the other as the wheel moves.
        const Vec3 damperTop{c.side * 0.2f, centre.y + 0.36f, c.z - 0.06f};
        const auto [tubeField, tubeMate] = strutFields(c.damper[0]);
        const auto [rodMate, rodField] = strutFields(c.damper[1]);
        children.push_back(strutEnd("damper " + c.damper[0], damperTop, damperPick, 0.04f, 0.55f, {0.15f, 0.35f, 0.85f}));
        hubParts.push_back(strutEnd("damper " + c.damper[0] + " rod", damperPick - centre, damperTop - centre, 0.018f, 0.6f, kStrutColour));
        strutRig[tubeField] = "Bolide/damper " + c.damper[0];
        strutRig[tubeMate] = "Bolide/" + hubName + "/damper " + c.damper[0] + " rod";
        // The second aimed-only pair of the corner: a spring perch on the tube and one on the rod.
        children.push_back(strutEnd("perch " + c.damper[1], damperTop, damperPick, 0.06f, 0.12f, {0.9f, 0.85f, 0.1f}));
        hubParts.push_back(strutEnd("perch " + c.damper[1] + " low", damperPick - centre, damperTop - centre, 0.06f, 0.12f, {0.9f, 0.85f, 0.1f}));
        strutRig[rodMate] = "Bolide/perch " + c.damper[1];
        strutRig[rodField] = "Bolide/" + hubName + "/perch " + c.damper[1] + " low";
        bolideRig["wheel" + c.key] = "Bolide/" + c.wheel + "/tyre";
        bolideRig["suspension" + c.key] = "Bolide/" + hubName;
        if (c.z > 0) {
            // The steering arm turns with the front wheel; it hangs from the hub, pointing inboard.
            Json arm = part("steering arm", vec(in, -0.05f, 0), Json::array());
            arm["children"] = Json::array({part("arm", vec(0, 0, 0.16f), Json::array({meshShape("box", vec(0.05f, 0.05f, 0.32f)), colour(kHubColour)}))});
            hubParts.push_back(arm);
            bolideRig["wheelLook_" + c.key] = "Bolide/" + c.wheel + "/tyre/look";
            bolideRig["susLook_" + c.key] = "Bolide/" + hubName + "/steering arm";
        }
        hub["children"] = hubParts;
        children.push_back(hub);
    }
    car["children"] = children;
    // The hubs are moved before the struts aim at them, so the bolide rig comes first.
    car["components"].push_back(bolideRig);
    car["components"].push_back(strutRig);
    return car;
}

}  // namespace

Json aiCarShowcaseScene(Json track, const std::vector<std::pair<Vec3, Vec3>>& grid) {
    Json objects = Json::array();
    objects.push_back({{"name", "Showcase manager"}, {"components", Json::array({loadingBehaviour("Showcase canvas")})}});
    for (Json& object : track) objects.push_back(std::move(object));
    Json targets = Json::array();
    for (std::size_t i = 0; i < kAiCars && i < grid.size(); ++i) {
        objects.push_back(aiCar(carLineUp()[i], kAiNames[i], grid[i].first, grid[i].second));
        targets.push_back(kAiNames[i]);
    }
    Json camera = part("Main camera", vec(grid[0].first - grid[0].second * 9 + Vec3{0, 3, 0}),
                       Json::array({{{"type", "camera"}, {"fieldOfView", 60}},
                                    {{"type", "followCamera"}, {"targets", targets}, {"offset", vec(0, 3, -9)}, {"aim", vec(0, 1, 4)}, {"lag", 0.4f}}}));
    objects.push_back(camera);
    Json next = button("Next car", "Next car", xy(1, 1), xy(-160, -60), xy(240, 64), Json::array({action("Main camera", "followCamera", "nextTarget")}));
    objects.push_back(showcaseCanvas("Showcase canvas", "Showcase manager", "AI cars", "Tab to a button, Return to press it: Next car follows the other car",
                                     Json::array({next}), true));
    return {{"objects", objects}};
}

Json rigShowcaseScene() {
    Json objects = Json::array();
    objects.push_back({{"name", "Rig manager"}, {"components", Json::array({loadingBehaviour("Rig canvas")})}});
    objects.push_back(part("Ground", vec(0, 0, 0), Json::array({{{"type", "planeCollider"}}, meshShape("plane", vec(400, 0, 400)), material(0.28f, 0.45f, 0.18f, 0.05f)})));
    objects.push_back(part("Pad", vec(0, 0.005f, 20), Json::array({meshShape("box", vec(40, 0.01f, 80)), material(0.22f, 0.22f, 0.24f, 0.3f)})));
    for (std::size_t i = 0; i < std::size(kBumpAhead); ++i) {
        const Json size = vec(kBumpWidth, kBumpHeight, kBumpDepth);
        objects.push_back(part("Bump " + std::to_string(i + 1), vec(0, kBumpHeight / 2, kBumpAhead[i]),
                               Json::array({{{"type", "boxCollider"}, {"size", size}}, meshShape("box", size), material(0.95f, 0.8f, 0.1f, 0.4f)})));
    }
    const Json kerb = vec(0.6f, kKerbHeight, kKerbDepth);
    objects.push_back(part("Kerb", vec(-kTrack, kKerbHeight / 2, kFrontAxle), Json::array({{{"type", "boxCollider"}, {"size", kerb}}, meshShape("box", kerb), material(0.85f, 0.15f, 0.1f, 0.4f)})));
    objects.push_back(bolide());
    objects.push_back(part("Main camera", vec(3, 2, -6),
                           Json::array({{{"type", "camera"}, {"fieldOfView", 55}},
                                        {{"type", "followCamera"}, {"target", "Bolide"}, {"offset", vec(2.2f, 1.8f, -4.5f)}, {"aim", vec(0, 0.4f, 0.6f)}, {"lag", 0.25f}}})));
    // The arrows drive, so Tab and Return reach the Menu button.
    objects.push_back(showcaseCanvas("Rig canvas", "Rig manager", "Rigs", "W/S or Up/Down drive   A/D or Left/Right steer   X brake   Tab, Return: Menu",
                                     Json::array(), false));
    return {{"objects", objects}};
}

Json emptyWheelShape() { return {{"object", {{"name", "wheel shape"}}}}; }

}  // namespace redline::content
