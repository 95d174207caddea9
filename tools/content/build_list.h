#pragma once
// The build list: every scene of the game in build order, from which content/build.json is written
// and every scene that is loaded by index takes its index.
#include <string>
#include <vector>

namespace redline::content {

// The scene names in build order; the first opens when the game starts.
const std::vector<std::string>& buildList();
// The build index of `scene`; -1 when the list does not hold it.
int buildIndexOf(const std::string& scene);

}  // namespace redline::content
