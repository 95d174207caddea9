#pragma once
// The demo scene's behaviours: they show the loop, timed loops and the store working.
#include <string>

#include "platform/scene/component_registry.h"

namespace redline::demo {

// Turns its object about its own up axis by a fixed angle at fixed intervals of game time.
struct Spinner : Behaviour {
    float degreesPerTurn = 45;  // degrees
    float interval = 0.5f;      // s of game time between turns
    std::int32_t turns = 0;     // how many turns so far

    void onCreate() override;
    static void describe(Describe<Spinner>& d);

private:
    Loop spin();
};

// Counts the runs of the game in the store under `key` and says so in the log.
struct RunCounter : Behaviour {
    std::string key = "demoRuns";

    void onCreate() override;
    static void describe(Describe<RunCounter>& d) { d.field("key", &RunCounter::key); }
};

void registerDemoComponents(ComponentRegistry& registry);

}  // namespace redline::demo
