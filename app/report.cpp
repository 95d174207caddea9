#include "app/report.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace redline::app {
namespace {

nlohmann::json vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json objectReport(const SceneObject& object) {
    nlohmann::json entry{{"name", object.name()},
                         {"tag", object.tag()},
                         {"active", object.activeSelf()},
                         {"position", vec(object.transform().position())},
                         {"eulerAngles", vec(object.transform().eulerAngles())}};
    if (object.childCount() > 0) {
        auto& children = entry["children"] = nlohmann::json::array();
        for (std::size_t i = 0; i < object.childCount(); ++i) children.push_back(objectReport(*object.child(i)));
    }
    return entry;
}

}  // namespace

std::string jsonReport(Engine& engine, const RunFacts& facts) {
    nlohmann::json report;
    const Scene* scene = engine.scene();
    report["scene"] = engine.scenes().activeSceneName();
    report["buildIndex"] = engine.scenes().activeSceneIndex();
    report["frames"] = facts.frames;
    report["simulatedSeconds"] = engine.time().frameTime();
    report["wallSeconds"] = facts.wallSeconds;
    auto& objects = report["objects"] = nlohmann::json::array();
    if (scene)
        for (std::size_t i = 0; i < scene->rootCount(); ++i) objects.push_back(objectReport(*scene->root(i)));

    KeyValueStore& store = engine.store();
    auto& stored = report["store"] = nlohmann::json::object();
    for (const auto& entry : store.entries())
        stored[entry.key] = entry.isInteger ? nlohmann::json(entry.integer) : nlohmann::json(entry.text);
    report["storeFile"] = store.file().string();
    report["storeHealthy"] = store.healthy();
    return report.dump(2);
}

}  // namespace redline::app
