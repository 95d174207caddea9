#include "levels/wow.h"

#include "garage/stored_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

// Leaving this scene is marked in the log.
constexpr int kMarkedScene = 6;
// What the exit reads when no level has been left yet.
constexpr std::int32_t kNothingUnlocked = 0;

}  // namespace

void Wow::describe(Describe<Wow>& d) { d.field("nextScene", &Wow::nextScene); }

void Wow::onStart() { nextScene = scene()->buildIndex() + 1; }

void Wow::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (scene()->buildIndex() == kMarkedScene) Log::info("Yas");
    engine()->scenes().load(nextScene);
    KeyValueStore& store = engine()->store();
    if (store.getInt(storedKeys::kLevelNum, kNothingUnlocked) < nextScene) store.setInt(storedKeys::kLevelNum, nextScene);
}

}  // namespace redline
