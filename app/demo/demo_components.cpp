/*
 * Turns an object in timed steps and keeps a count of runs in the store; both behaviours are
 * registered here by name.
 */
#include "app/demo/demo_components.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace redline::demo {

void Spinner::describe(Describe<Spinner>& d) {
    d.field("degreesPerTurn", &Spinner::degreesPerTurn).field("interval", &Spinner::interval);
}

void Spinner::onCreate() { startLoop(spin()); }

Loop Spinner::spin() {
    while (true) {
        // The wait comes first, so the first turn falls one interval after creation.
        co_await waitSeconds(interval);
        transform().rotate(Vec3::up(), degreesPerTurn);
        ++turns;
    }
}

void RunCounter::onCreate() {
    KeyValueStore& store = engine()->store();
    // The fallback 0 makes a first run count as 1.
    const std::int32_t runs = store.getInt(key, 0) + 1;
    store.setInt(key, runs);
    Log::info("demo: run " + std::to_string(runs) + " (stored as '" + key + "')");
}

void registerDemoComponents(ComponentRegistry& registry) {
    registry.add<Spinner>("spinner");
    registry.add<RunCounter>("runCounter");
}

}  // namespace redline::demo
