/*
 * Turns a car's specification into the scene-file JSON of the whole car. carTemplate writes the
 * root's components first, builds the body, wheels, emitters, sound, spoilers and paints as
 * separate values, and copies them in as children at the end. Components find those children by
 * path strings such as ./spoilers/0, so a child's name and each path that mentions it have to
 * change together. The small helpers supply the repeated shapes, and nothing is kept between
 * calls.
 */
#include "tools/content/templates.h"

#include "tools/content/car_body.h"
#include "tools/content/parts.h"

namespace redline::content {
namespace {

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

// The position key is left out when no position is given, so no null is written for it.
Json object(const std::string& name, Json position = nullptr) {
    Json o;
    o["name"] = name;
    if (!position.is_null()) o["position"] = std::move(position);
    return o;
}

// Json::array is spelled out because nlohmann reads bare nested braces as an object or an array
// depending on what they hold. The start speed written here is a default that carTemplate replaces
// for the nitro flames.
Json emitter(const std::string& name, Json position, float rate, float lifetime, float size, Json color) {
    Json o = object(name, std::move(position));
    o["components"] = Json::array({{{"type", "particleEmitter"}, {"rateOverTime", rate}, {"lifetime", lifetime},
                                    {"startSize", size}, {"startSpeed", 1.5f}, {"startColor", std::move(color)}}});
    return o;
}

// The upgrades are a string of one-letter codes in any order; a letter that is absent means the
// upgrade is not offered.
bool offers(const CarSpec& car, char type) { return car.upgrades.find(type) != std::string::npos; }

// Spoiler levels: a low lip, a wing on struts, a tall wing on struts; the car modifier shows one of them.
Json spoilers(const CarSpec& car) {
    // The seat is in the car's own frame, because the spoilers object gets no position of its own.
    const auto [top, rear] = spoilerSeat(car);
    const struct {
        float lift, depth, thickness;
    } shapes[] = {{0.02f, 0.25f, 0.05f}, {0.28f, 0.4f, 0.06f}, {0.5f, 0.5f, 0.07f}};
    Json levels = object("spoilers");
    // The index becomes the level's name, which carModifier addresses through paths("spoilers",
    // 3). Adding a shape therefore also needs a larger count and another price there.
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        const auto& [lift, depth, thickness] = shapes[i];
        Json level = object(std::to_string(i), vec(0, top + lift, rear));
        level["active"] = i == 0;
        const float span = car.width * (i == 0 ? 0.9f : 1.0f);
        level["children"].push_back(part("wing", nullptr, Json::array({meshShape("box", vec(span, thickness, depth)), material(0.08f, 0.08f, 0.09f, 0.7f)})));
        // The wing's centre is lift above the seat and a strut is lift tall, so centring it at
        // half the lift below the wing makes it reach exactly down to the seat: at 0.28 it spans 0
        // to -0.28. The lip, at 0.02, is too low to need any.
        if (lift > 0.1f)
            for (const float side : {-0.3f, 0.3f})
                level["children"].push_back(part(side < 0 ? "left strut" : "right strut", vec(side * span, -lift * 0.5f, 0),
                                                 Json::array({meshShape("box", vec(0.06f, lift, 0.1f)), material(0.1f, 0.1f, 0.1f)})));
        levels["children"].push_back(level);
    }
    return levels;
}

// The colour levels' materials; the modifier puts the chosen one on the body.
Json paintsObject(const CarSpec& car) {
    Json all = object("paints");
    all["active"] = false;
    const auto colours = paints(car);
    // Children keep the order of paints(), and carModifier takes its path count from the same
    // list, so the index of a colour means the same in both.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Json paint = object(std::to_string(i));
        paint["components"] = Json::array({{{"type", "material"}, {"color", colours[i]}}});
        all["children"].push_back(paint);
    }
    return all;
}

// Paths start at the object that carries the component: paths("spoilers", 3) gives ./spoilers/0,
// ./spoilers/1 and ./spoilers/2. A count of 0 gives an empty array, not null.
Json paths(const std::string& parent, std::size_t count) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back("./" + parent + "/" + std::to_string(i));
    return list;
}

Json carModifier(const CarSpec& car) {
    const UpgradePrices prices = upgradePrices(car);
    // Prices and path lists are written even for upgrades the car does not offer; only the boolean
    // flags tell the two cases apart.
    return {{"type", "carModifier"},
            {"controllerRef", "."},
            {"engineUpgrade", offers(car, 'e')},
            {"P_engineUpgrade", prices.engine},
            {"spoilerUpgrade", offers(car, 's')},
            {"L_spoilerUpgrade", paths("spoilers", 3)},
            {"P_spoilerUpgrade", Json::array({prices.spoiler[0], prices.spoiler[1], prices.spoiler[2]})},
            {"nitrusUpgrade", offers(car, 'n')},
            {"P_nitrusUpgrade", prices.nitro},
            {"car", "./body"},
            {"colorUpgrade", offers(car, 'c')},
            {"L_colorUpgrade", paths("paints", paints(car).size())},
            {"P_colorUpgrade", prices.colour},
            {"wheelUpgrade", offers(car, 'w')},
            {"P_wheelUpgrade", prices.wheel},
            {"handlingUpgrade", offers(car, 'h')},
            {"P_handlingUpgrade", prices.handling}};
}

// The grip levels an opponent's tyres keep (the player's are rewritten every frame): full grip at the
// extremum, less once the tyre spins, locks or slides past it.
constexpr float kForwardAsymptoteGrip = 0.5f;
constexpr float kSidewaysAsymptoteGrip = 0.75f;

// The peak is fixed at 1, so the asymptote grip reads as a share of it: 0.5 keeps half the peak
// forward, 0.75 three quarters sideways.
Json frictionCurve(const TyreShape& shape, float asymptoteGrip) {
    return {{"extremumSlip", shape.extremumSlip}, {"extremumValue", 1.0f}, {"asymptoteSlip", shape.asymptoteSlip},
            {"asymptoteValue", asymptoteGrip}, {"stiffness", shape.stiffness}};
}

}  // namespace

Json wheelCorners(const CarSpec& car, float height) {
    // Front-left, front-right, rear-left, rear-right, as the drive model indexes them.
    const float x = car.width * 0.5f - 0.05f;
    // The wheels sit 0.7 m in from each end and 0.05 m in from each side: a car 1.8 m wide and 4.2
    // m long gets x = 0.85 and z = 1.4. carTemplate repeats the 0.7 for the tyre smoke, so the two
    // must change together.
    const float z = car.length * 0.5f - 0.7f;
    return Json::array({vec(-x, height, z), vec(x, height, z), vec(-x, height, -z), vec(x, height, -z)});
}

Json carTemplate(const CarSpec& car) {
    // Colliders hang from the mounts at 0.465 m while the visible wheels are placed at one radius,
    // 0.34 m, so that the tyres touch the ground. Both lists share the corner order.
    const Json mounts = wheelCorners(car, kMountHeight);
    const Json hubs = wheelCorners(car, kWheelRadius);
    const float rear = -car.length * 0.5f;

    Json root = object(car.carName);
    root["tag"] = "Player";
    Json power = Json::array();
    for (const auto& [rpm, value] : powerCurve(car)) power.push_back(Json::array({rpm, value}));
    // Wheels 2 and 3 are the rear pair, the only ones given a skid mark in the wheel loop below.
    Json tireMarks = Json::array({"./wheelColliders/2/skid mark", "./wheelColliders/3/skid mark"});
    root["components"] = Json::array({
        {{"type", "rigidBody"}, {"mass", car.mass}, {"drag", 0.1f}, {"angularDrag", 0.05f}},
        {{"type", "controller"},
         {"drive", car.drive},
         {"handBrakeFrictionMultiplier", car.handBrakeFrictionMultiplier},
         {"maxRPM", car.maxRPM},
         {"minRPM", car.minRPM},
         {"gears", car.gears},
         {"gearChangeSpeed", gearChangeSpeeds(car)},
         {"enginePower", power},
         {"carPrice", car.price},
         {"carName", car.carName}},
        {{"type", "inputManager"}, {"acceleration", 0.5f}},
        {{"type", "carEffects"},
         {"brakeLights", "./body/brake lights"},
         {"skidClip", "./skid sound"},
         {"tireMarks", tireMarks},
         {"smoke", Json::array({"./smoke/left", "./smoke/right"})},
         {"nitrusSmoke", Json::array({"./nitro/left", "./nitro/right"})}},
        {{"type", "finishTrigger"}, {"Controller", "."}},
        {{"type", "audio"}, {"engineSoundStyle", "FourChannel"}, {"lowAccelClip", "engine_low"}, {"lowDecelClip", "engine_idle"},
         {"highAccelClip", "engine_high"}, {"highDecelClip", "engine_mid"}, {"m_CarController", "."}, {"InputManager", "."}},
        carModifier(car),
    });

    // The colliders are boxes; what is drawn is the body's shell, with the paint the car modifier swaps.
    Json body = object("body", vec(0, bodyCentreHeight(car), 0));
    const Json bodySize = vec(car.width, car.height, car.length);
    body["components"] = Json::array({{{"type", "boxCollider"}, {"size", bodySize}}, bodyShell(car),
                                      {{"type", "material"}, {"color", car.paint}, {"smoothness", 0.8f}}});
    body["children"] = bodyTrim(car);

    // The cabin is a collider with no mesh, set back by 15% of the length. Its centre is 0.22 m
    // above 0.45 + height and its half height is 0.225 m, so its underside lies 5 mm below that
    // level.
    const Json cabinSize = vec(car.width * 0.82f, 0.45f, car.length * 0.45f);
    Json cabin = part("cabin", vec(0, 0.45f + car.height + 0.22f, -0.15f * car.length), Json::array({{{"type", "boxCollider"}, {"size", cabinSize}}}));

    Json colliders = object("wheelColliders");
    Json meshes = object("wheelMeshes");
    for (int i = 0; i < 4; ++i) {
        // Collider and visible wheel of one corner share the index as their name, in the order
        // wheelCorners gives.
        Json wheel = object(std::to_string(i), mounts[static_cast<std::size_t>(i)]);
        wheel["components"] = Json::array({{{"type", "wheelCollider"},
                                            {"radius", kWheelRadius},
                                            {"wheelDampingRate", car.wheelDamping},
                                            {"forwardFriction", frictionCurve(car.forwardTyre, kForwardAsymptoteGrip)},
                                            {"sidewaysFriction", frictionCurve(car.sidewaysTyre, kSidewaysAsymptoteGrip)}}});
        if (i >= 2) {
            // Relative to the wheel's mount: 0.465 m down and 0.02 m back up puts the trail 2 cm
            // above the ground, clear of the surface.
            Json mark = object("skid mark", vec(0, -kMountHeight + 0.02f, 0));
            mark["components"] = Json::array({{{"type", "trail"}, {"width", 0.22f}, {"time", 4.0f}}});
            wheel["children"] = Json::array({mark});
        }
        // push_back copies the wheel, so the skid mark has to be attached before this.
        colliders["children"].push_back(wheel);
        // The tyre, and a spoked rim on its faces, so a turning wheel is seen to turn.
        const float diameter = 2 * kWheelRadius;
        // The cylinder's thin side, 0.24 m, is along x, the axle's direction; the other two sizes
        // are the full diameter, 0.68 m.
        Json visible = part(std::to_string(i), hubs[static_cast<std::size_t>(i)],
                            Json::array({meshShape("cylinder", vec(0.24f, diameter, diameter)), material(0.08f, 0.08f, 0.08f, 0.2f)}));
        // Even indices are the left wheels, front and rear, so the flag tells the rim which side
        // of the car it is on.
        visible["children"] = Json::array({wheelRim(i % 2 == 0)});
        meshes["children"].push_back(visible);
    }

    const float rearAxle = -(car.length * 0.5f - 0.7f);
    Json smoke = object("smoke");
    // The smoke emitters are written with a rate of 0, so they emit nothing at the rate given
    // here.
    smoke["children"] = Json::array({emitter("left", vec(-car.width * 0.45f, 0.1f, rearAxle), 0, 1.8f, 1.0f, Json::array({0.85f, 0.85f, 0.85f, 0.12f})),
                                     emitter("right", vec(car.width * 0.45f, 0.1f, rearAxle), 0, 1.8f, 1.0f, Json::array({0.85f, 0.85f, 0.85f, 0.12f}))});
    Json nitro = object("nitro");
    nitro["children"] = Json::array({emitter("left", vec(-0.3f, 0.5f, rear - 0.1f), 160, 0.12f, 0.3f, Json::array({0.45f, 0.7f, 1.0f, 0.9f})),
                                     emitter("right", vec(0.3f, 0.5f, rear - 0.1f), 160, 0.12f, 0.3f, Json::array({0.45f, 0.7f, 1.0f, 0.9f}))});
    // Flames blow out behind the car rather than rising from the exhausts.
    for (auto& flame : nitro["children"]) {
        // The loop holds each flame by reference, so the change lands in the nitro object; index 0
        // is the single emitter component. The speed replaces the 1.5 that emitter() wrote.
        flame["components"][0]["direction"] = "backward";
        flame["components"][0]["startSpeed"] = 6.0f;
    }
    Json skid = object("skid sound", vec(0, 0.3f, 0));
    skid["components"] = Json::array({{{"type", "soundSource"}, {"clip", "skid"}, {"loop", true}, {"volume", 0.7f}}});

    // The list copies its objects, so each must be finished by now. centreOfMass holds height
    // first, then the offset along the car. For a car 4.2 m long the camera constraint lies at z =
    // -7, which is 4.9 m behind its rear end.
    root["children"] = Json::array({body, cabin, object("mass", vec(0, car.centreOfMass[0], car.centreOfMass[1])), colliders, meshes, smoke, nitro, skid,
                                    spoilers(car), paintsObject(car),
                                    // Where the chase camera aims and where it wants to be.
                                    object("camera lookAt", vec(0, 1.1f, 1.5f)),
                                    object("camera constraint", vec(0, 2.4f, -car.length - 2.8f)), contactShadowObject(car)});
    // A braced pair whose first element is a string makes an object, so the result is a single
    // "object" key holding the car.
    return Json{{"object", root}};
}

}  // namespace redline::content
