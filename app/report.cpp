/*
 * Builds one JSON document from the state the engine is in when called and returns it as indented
 * text. jsonReport writes the run-wide fields itself, then, if a scene is loaded, passes the same
 * root object by reference to helpers that add their own top-level keys for the race, the level,
 * the rigs and the self-driving cars, and for the garage when an awakeManager is found. The
 * helpers take the scene as const and only read from it. raceReport has to run before jsonReport
 * tests "cars", because that array decides whether the object tree stays in the result.
 */
#include "app/report.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/race_observer.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/store/key_value_store.h"
#include "feedback/car_effects.h"
#include "garage/awake_manager.h"
#include "garage/car_modifier.h"
#include "levels/door1.h"
#include "levels/nav.h"
#include "levels/rides_car.h"
#include "levels/vehicle_seat.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/render_components.h"
#include "platform/ui/widgets.h"
#include "race/ai_controller.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "rigs/suspension_traction.h"
#include "rigs/suspension_wheel_bolide.h"
#include "rigs/wheel_drive.h"

namespace redline::app {
namespace {

// Written as a bare array in x, y, z order, so readers go by position and not by key.
nlohmann::json vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Recurses depth first, so one call on a root yields its whole subtree. "active" is the object's
// own flag, so a child can read true while a parent above it is switched off.
nlohmann::json objectReport(const SceneObject& object) {
    nlohmann::json entry{{"name", object.name()},
                         {"tag", object.tag()},
                         {"active", object.activeSelf()},
                         {"position", vec(object.transform().position())},
                         {"eulerAngles", vec(object.transform().eulerAngles())}};
    // A leaf gets no "children" key at all, so a reader has to test for the key instead of
    // expecting an empty array.
    if (object.childCount() > 0) {
        auto& children = entry["children"] = nlohmann::json::array();
        for (std::size_t i = 0; i < object.childCount(); ++i) children.push_back(objectReport(*object.child(i)));
    }
    return entry;
}

// An unset reference and a label with blank text both come out as an empty string.
std::string labelText(const Ref<TextLabel>& label) { return label ? label->text : std::string(); }

// A path that names siblings of the same name by index ("Upgrades/levels/#2"), as clicks do.
std::string uniquePath(const SceneObject& object) {
    // Builds the path from the root down by recursing on the parent first. A root returns its bare
    // name without looking for namesakes, so the "#index" form appears below root level only.
    std::string segment = object.name();
    if (const SceneObject* parent = object.parent()) {
        std::size_t index = 0;
        bool shared = false;
        // Finds the object's own index by address and looks for namesakes by name among the other
        // siblings, so the object never counts as its own duplicate.
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i) == &object) index = i;
            else if (parent->child(i)->name() == object.name()) shared = true;
        }
        // The index counts all siblings, not just the namesakes: children A, B, B give "A", "#1"
        // and "#2".
        if (shared) segment = "#" + std::to_string(index);
        return uniquePath(*parent) + "/" + segment;
    }
    return segment;
}

// What a car shows of its upgrades: the chosen levels, the spoiler standing and the body's paint.
nlohmann::json upgradesReport(const SceneObject& car) {
    // A car without a carModifier reports JSON null, which tells it apart from a car whose levels
    // are all 0.
    const auto* modifier = car.getComponent<carModifier>();
    if (!modifier) return nullptr;
    nlohmann::json levels = {{"engineUpgrade", modifier->I_engineUpgrade},   {"spoilerUpgrade", modifier->I_spoilerUpgrade},
                             {"nitrusUpgrade", modifier->I_nitrusUpgrade},   {"colorUpgrade", modifier->I_colorUpgrade},
                             {"wheelUpgrade", modifier->I_wheelUpgrade},     {"handlingUpgrade", modifier->I_handlingUpgrade}};
    nlohmann::json shown = {{"levels", levels}};
    // The value is the child's index under "spoilers". With no active child the key is left out,
    // and with several active the last one is kept, since each match overwrites the one before.
    if (const SceneObject* spoilers = car.findChild("spoilers"))
        for (std::size_t i = 0; i < spoilers->childCount(); ++i)
            if (spoilers->child(i)->activeSelf()) shown["spoiler"] = i;
    // Paint is an array in red, green, blue order, present only if the "body" child exists and has
    // a Material.
    if (const SceneObject* body = car.findChild("body"))
        if (const auto* paint = body->getComponent<Material>()) shown["paint"] = {paint->color.r, paint->color.g, paint->color.b};
    return shown;
}

// The garage: the car on the turntable, every label's text and which canvases are up.
void garageReport(const Scene& scene, nlohmann::json& report) {
    auto& garage = report["garage"];
    // May find nothing. The name then falls back to an empty string, as it does for an object
    // without a controller, and "shownCarUpgrades" is left out.
    const SceneObject* shown = scene.findWithTag("Player");
    const auto* drive = shown ? shown->getComponent<controller>() : nullptr;
    garage["shownCar"] = drive ? drive->carName : "";
    if (shown) garage["shownCarUpgrades"] = upgradesReport(*shown);
    // These references into the report stay valid while more keys are added, because
    // nlohmann::json by default keeps objects in a std::map, whose insertions do not move existing
    // elements.
    auto& labels = garage["labels"] = nlohmann::json::object();
    auto& canvases = garage["canvases"] = nlohmann::json::object();
    for (const SceneObject* object : scene.objects()) {
        if (object->isDestroyed()) continue;
        if (const auto* label = object->getComponent<TextLabel>()) labels[uniquePath(*object)] = label->text;
        // Keyed by bare name, unlike the labels, so of two canvases with the same name the one
        // visited last is reported.
        if (object->getComponent<Canvas>()) canvases[object->name()] = object->activeSelf();
    }
}

// The test is on presence and not on the number, so a std::optional holding 0 is written as 0 and
// an empty one as null.
nlohmann::json optional(const auto& value) { return value ? nlohmann::json(*value) : nlohmann::json(nullptr); }

// How a car's race went, from the green light to its finish; null where a run saw no race.
nlohmann::json raceFactsReport(const RaceObserver* observer, const SceneObject& car) {
    const CarRaceFacts* facts = observer ? observer->factsOf(car) : nullptr;
    // The order of the tests matters: facts is null whenever observer is, so the first test keeps
    // the second from dereferencing a null observer.
    if (!facts || !observer->secondsSinceGreen()) return nullptr;
    return {{"finishSeconds", optional(facts->finishSeconds)},
            {"reached60Seconds", optional(facts->reached60Seconds)},
            {"topKPH", facts->topKPH},
            {"lowestKPH", optional(facts->lowestKPH)},
            {"maxBodySlipDeg", facts->maxBodySlipDeg},
            {"maxHeadingErrorDeg", facts->maxHeadingErrorDeg}};
}

// The race: every car with its drive state, how its race went, and what the head-up display shows.
void raceReport(const Scene& scene, const RaceObserver* observer, nlohmann::json& report) {
    // Set before the loop so that a scene without cars still reports an empty array.
    auto& cars = report["cars"] = nlohmann::json::array();
    for (const SceneObject* object : scene.objects()) {
        const auto* drive = object->getComponent<controller>();
        if (!drive || object->isDestroyed()) continue;
        const auto* input = object->getComponent<inputManager>();
        const auto* body = object->getComponent<RigidBody>();
        const auto* effects = object->getComponent<carEffects>();
        // Empty references in the list are passed over, and an empty list counts as not playing.
        const auto anyPlaying = [](const std::vector<Ref<ParticleEmitter>>& emitters) {
            return std::any_of(emitters.begin(), emitters.end(), [](const auto& e) { return e && e->isPlaying(); });
        };
        const bool skidMarks = effects && std::any_of(effects->tireMarks.begin(), effects->tireMarks.end(),
                                                      [](const auto& trail) { return trail && trail->emitting; });
        // Where a component is missing the entry keeps its keys and takes a neutral value: node 0,
        // yaw rate 0, no smoke, no skid marks. A zero here therefore does not prove that the
        // component exists.
        cars.push_back({{"name", drive->carName},
                        {"tag", object->tag()},
                        {"currentNode", input ? input->currentNode : 0},
                        {"hasFinished", drive->hasFinished},
                        {"KPH", drive->KPH},
                        {"gearNum", drive->gearNum},
                        {"engineRPM", drive->engineRPM},
                        {"nitrusValue", drive->nitrusValue},
                        {"yawRate", body ? body->angularVelocity().y * kRadToDeg : 0.0f},  // degrees/s, positive turning right
                        {"smoke", effects && anyPlaying(effects->smoke)},
                        {"skidMarks", skidMarks},
                        {"nitro", drive->nitrusFlag},
                        {"position", vec(object->transform().position())},
                        {"upgrades", upgradesReport(*object)},
                        {"race", raceFactsReport(observer, *object)}});
    }
    const SceneObject* managerObject = scene.findWithTag("gameManager");
    const auto* manager = managerObject ? managerObject->getComponent<GameManager>() : nullptr;
    // Without a GameManager the report has no "hud" key at all, while the cars gathered above are
    // kept.
    if (!manager) return;
    // Indexing a key that does not exist yet creates it, so this line makes both "hud" and its
    // list.
    auto& rows = report["hud"]["finishingList"] = nlohmann::json::array();
    if (const SceneObject* folder = manager->uiListFolder.get())
        for (std::size_t i = 0; i < folder->childCount(); ++i) {
            const SceneObject& row = *folder->child(i);
            // A row that lacks the named child, or whose child has no label, gives an empty
            // string, so each row keeps the same three keys.
            const auto text = [&row](const char* child) {
                const SceneObject* part = row.findChild(child);
                const auto* label = part ? part->getComponent<TextLabel>() : nullptr;
                return label ? label->text : std::string();
            };
            rows.push_back({{"vehicle name", text("vehicle name")}, {"vehicle node", text("vehicle node")}, {"vehicle time", text("vehicle time")}});
        }
    report["hud"]["kph"] = labelText(manager->kph);
    report["hud"]["gearNum"] = labelText(manager->gearNum);
    report["hud"]["currentPosition"] = labelText(manager->currentPosition);
    report["hud"]["timeLeftText"] = labelText(manager->timeLeftText);
    report["hud"]["raceClock"] = labelText(manager->raceClock);
    // Which of the HUD's menus are up: the pause menu, or the settings canvas over it.
    for (const char* menu : {"Pause menu", "Settings"})
        if (const SceneObject* shown = scene.findByPath(std::string("HUD/") + menu)) report["hud"]["menus"][menu] = shown->activeSelf();
}

// The level mode: which buttons can be pressed, who walks (tagged "Player") and where, the doors,
// the car rides and seats, and the wandering agents with their points. Every scene says its buttons,
// since a menu's unlocking is read from them.
void levelReport(const Scene& scene, nlohmann::json& report) {
    auto& buttons = report["buttons"] = nlohmann::json::array();
    auto& players = report["players"] = nlohmann::json::array();
    auto& seats = report["seats"] = nlohmann::json::array();
    auto& doors = report["doors"] = nlohmann::json::array();
    auto& rides = report["rides"] = nlohmann::json::array();
    auto& agents = report["agents"] = nlohmann::json::array();
    for (const SceneObject* object : scene.objects()) {
        if (object->isDestroyed()) continue;
        // The hierarchy-wide flag is used here, so a button under a hidden panel reads inactive
        // even if its own flag is set. "interactable" is separate, and a reader needs both to tell
        // whether it can be pressed.
        if (const auto* button = object->getComponent<Button>())
            buttons.push_back({{"path", uniquePath(*object)}, {"active", object->activeInHierarchy()}, {"interactable", button->interactable}});
        // Cars can carry the "Player" tag too; the controller test leaves them to raceReport, so
        // only players on foot are listed.
        if (object->compareTag("Player") && !object->getComponent<controller>()) {
            // A player at the root of the scene has no parent and reports null. Both arms of the
            // conditional below are wrapped as json because they need a common type.
            const SceneObject* parent = object->parent();
            players.push_back({{"name", object->name()},
                               {"active", object->activeInHierarchy()},
                               {"parent", parent ? nlohmann::json(parent->name()) : nlohmann::json(nullptr)},
                               {"position", vec(object->transform().position())},
                               {"yaw", object->transform().eulerAngles().y}});
        }
        if (const auto* door = object->getComponent<Door1>())
            doors.push_back({{"path", uniquePath(*object)},
                             {"isOpen", door->isOpen},
                             {"targetAngle", door->targetAngle},
                             {"yaw", object->transform().localEulerAngles().y}});  // degrees about its hinge, 0..360
        if (const auto* ride = object->getComponent<RidesCar>()) {
            // The player reference may be empty. "playerActive" is then false, the same as for a
            // player that is switched off, and "playerParent" is null.
            const SceneObject* player = ride->player.get();
            const SceneObject* parent = player ? player->parent() : nullptr;
            rides.push_back({{"path", uniquePath(*object)},
                             {"inCarl", ride->inCarl},
                             {"playerActive", player && player->activeSelf()},
                             {"playerParent", parent ? nlohmann::json(parent->name()) : nlohmann::json(nullptr)},
                             {"carActive", ride->car && ride->car->activeSelf()}});
        }
        if (const auto* agent = object->getComponent<NavAgent>()) {
            // Stays an empty array for an agent without a Nav, and unset entries are dropped, so
            // an index here need not match the index in the agent's own list.
            nlohmann::json points = nlohmann::json::array();
            if (const auto* wander = object->getComponent<Nav>())
                for (const auto& point : wander->des)
                    if (point) points.push_back(vec(point->transform().position()));
            agents.push_back({{"path", uniquePath(*object)},
                              {"position", vec(object->transform().position())},
                              {"destination", vec(agent->destination())},
                              {"pathPending", agent->pathPending()},
                              {"remainingDistance", agent->remainingDistance()},  // m along the path
                              {"onMesh", agent->onMesh()},
                              {"points", std::move(points)}});
        }
        // The speed is the length of the whole velocity vector, so vertical motion counts and the
        // sign of reversing is lost.
        if (const auto* seat = object->getComponent<vehicleSeat>()) {
            const auto* body = object->getComponent<RigidBody>();
            seats.push_back({{"path", uniquePath(*object)},
                             {"occupied", seat->occupied()},
                             {"position", vec(object->transform().position())},
                             {"speed", body ? body->velocity().length() : 0.0f}});  // m/s
        }
    }
}


// The self-driving cars: the drive model's state and where on their track they are, by node index.
void aiCarReport(const Scene& scene, nlohmann::json& report) {
    auto& cars = report["aiCars"] = nlohmann::json::array();
    for (const SceneObject* object : scene.objects()) {
        const auto* ai = object->getComponent<AIcontroller>();
        if (!ai || object->isDestroyed()) continue;
        const Vec3 at = object->transform().position();
        const auto& nodes = ai->nodes();
        // Null means that nothing has been found yet, and it stays in the report if the list has
        // no usable node or does not contain the current waypoint.
        nlohmann::json nearest = nullptr, current = nullptr;
        // Has a meaning only once nearest is set, which is why the comparison tests nearest first
        // and the report writes null otherwise.
        float nearestDistance = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Skipped slots still use up an index and still count in "nodeCount", so the reported
            // indices fit the car's own node list.
            if (!nodes[i]) continue;
            const float distance = (nodes[i]->transform().position() - at).length();
            // Straight-line distance, with a strict comparison so that a tie keeps the earlier
            // node: distances 5, 3, 3 give index 1.
            if (nearest.is_null() || distance < nearestDistance) {
                nearest = i;
                nearestDistance = distance;
            }
            // Unset nodes were skipped above, so an empty waypoint cannot match an empty slot. If
            // a node is listed twice, the later index is reported.
            if (nodes[i] == ai->currentWaypoint) current = i;
        }
        cars.push_back({{"name", ai->carName},
                        {"object", object->name()},
                        {"tag", object->tag()},
                        {"KPH", ai->KPH},
                        {"engineRPM", ai->engineRPM},
                        {"wheelsRPM", ai->wheelsRPM},
                        {"gearNum", ai->gearNum},
                        {"position", vec(at)},
                        {"nearestNode", nearest},
                        {"nearestNodeDistance", nearest.is_null() ? nlohmann::json(nullptr) : nlohmann::json(nearestDistance)},  // m
                        {"currentNode", current},  // the node steered at
                        {"nodeCount", nodes.size()}});
    }
}

// The rigs: each wheel drive with its wheels' commands, each strut's stretch and aim, and how far
// each bolide's suspension parts sit from their wheels.
void rigReport(const Scene& scene, nlohmann::json& report) {
    auto& drives = report["wheelDrives"] = nlohmann::json::array();
    auto& struts = report["struts"] = nlohmann::json::array();
    auto& bolides = report["bolides"] = nlohmann::json::array();
    for (const SceneObject* object : scene.objects()) {
        if (object->isDestroyed()) continue;
        if (object->getComponent<WheelDrive>()) {
            nlohmann::json wheels = nlohmann::json::array();
            // The list is rebuilt for each drive, and it can be moved into the entry because
            // nothing reads it afterwards.
            for (const WheelCollider* wheel : object->getComponentsInChildren<WheelCollider>())
                wheels.push_back({{"name", wheel->object().name()},
                                  {"steerAngle", wheel->steerAngle},
                                  {"motorTorque", wheel->motorTorque},
                                  {"brakeTorque", wheel->brakeTorque}});
            const auto* body = object->getComponent<RigidBody>();
            drives.push_back({{"path", uniquePath(*object)},
                              {"position", vec(object->transform().position())},
                              {"speed", body ? body->velocity().length() : 0.0f},  // m/s
                              {"yaw", object->transform().eulerAngles().y},       // degrees
                              {"wheels", std::move(wheels)}});
        }
        if (const auto* rig = object->getComponent<SuspensionTraction>())
            for (const auto& strut : SuspensionTraction::struts()) {
                const SceneObject* first = (rig->*strut.first).get();
                const SceneObject* second = (rig->*strut.second).get();
                if (!first || !second) continue;
                const Vec3 towards = second->transform().position() - first->transform().position();
                // The cosine between the first part's forward axis and the line to the second. Two
                // parts at the same point have no direction between them, so they count as
                // perfectly aimed instead of normalizing a zero vector.
                const float cosine = towards.length() > 0 ? dot(first->transform().forward(), towards.normalized()) : 1.0f;
                // Facing +z with the partner at (1, 0, 1) gives a cosine of about 0.707 and an
                // error of 45 degrees. Rounding can push the cosine just past 1, where acos
                // returns NaN, hence the clamp.
                struts.push_back({{"pair", std::string(strut.firstName)},
                                  {"scale", first->transform().localScale().z},
                                  {"aimErrorDeg", std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg}});
            }
        if (const auto* rig = object->getComponent<SuspensionWheelBolide>()) {
            // Holds pointers to the rig's references, each suspension part beside the wheel of the
            // same corner, so one loop can handle the four corners.
            const std::pair<const Ref<SceneObject>*, const Ref<SceneObject>*> corners[] = {
                {&rig->suspensionFL, &rig->wheelFL}, {&rig->suspensionFR, &rig->wheelFR},
                {&rig->suspensionBL, &rig->wheelBL}, {&rig->suspensionBR, &rig->wheelBR}};
            // The worst corner is kept, so one stray part is not averaged away: gaps of 0.01,
            // 0.02, 0.3 and 0 give 0.3. It also stays 0 when no corner has both parts set.
            float maxHubGap = 0;  // m
            for (const auto& [part, wheel] : corners)
                if (*part && *wheel)
                    maxHubGap = std::max(maxHubGap, ((*part)->transform().position() - (*wheel)->transform().position()).length());
            bolides.push_back({{"path", uniquePath(*object)}, {"maxHubGap", maxHubGap}});
        }
    }
}

}  // namespace

std::string jsonReport(Engine& engine, const RunFacts& facts) {
    nlohmann::json report;
    // May be null; the scene-dependent sections are then skipped and "objects" stays an empty
    // array.
    const Scene* scene = engine.scene();
    report["scene"] = engine.scenes().activeSceneName();
    report["buildIndex"] = engine.scenes().activeSceneIndex();
    report["frames"] = facts.frames;
    report["simulatedSeconds"] = engine.time().frameTime();
    report["paused"] = engine.paused();
    report["wallSeconds"] = facts.wallSeconds;
    report["touchControls"] = engine.input().touchControlsShown();
    auto& objects = report["objects"] = nlohmann::json::array();
    if (scene) {
        for (std::size_t i = 0; i < scene->rootCount(); ++i) objects.push_back(objectReport(*scene->root(i)));
        // The observer may be null when the engine has no such system; each car's "race" is then
        // null.
        raceReport(*scene, engine.system<RaceObserver>(), report);
        levelReport(*scene, report);
        rigReport(*scene, report);
        aiCarReport(*scene, report);
        // Stops at the first match because garageReport walks the whole scene itself, so one call
        // is enough.
        for (const SceneObject* object : scene->objects())
            if (object->getComponent<awakeManager>()) {
                garageReport(*scene, report);
                break;
            }
        // This also ends the life of the objects reference taken above, so nothing after this line
        // may use it.
        if (!report["cars"].empty()) report.erase("objects");  // a race says what matters in "cars" and "hud"
    }

    if (const auto* quality = engine.system<GraphicsQuality>()) report["quality"] = std::string(quality->level().name);

    KeyValueStore& store = engine.store();
    auto& stored = report["store"] = nlohmann::json::object();
    // Integers stay JSON numbers and other entries become strings, so a stored 5 and a stored "5"
    // can be told apart.
    for (const auto& entry : store.entries())
        stored[entry.key] = entry.isInteger ? nlohmann::json(entry.integer) : nlohmann::json(entry.text);
    report["storeFile"] = store.file().string();
    report["storeHealthy"] = store.healthy();
    // Keys come out in alphabetical order, not in the order they were set. dump throws if a string
    // is not valid UTF-8.
    return report.dump(2);
}

}  // namespace redline::app
