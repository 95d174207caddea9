#pragma once
// The --report json summary printed when a run ends.
#include <string>

namespace redline {
class Engine;
}

namespace redline::app {

struct RunFacts {
    std::int64_t frames = 0;
    double wallSeconds = 0;
};

std::string jsonReport(Engine& engine, const RunFacts& facts);

}  // namespace redline::app
