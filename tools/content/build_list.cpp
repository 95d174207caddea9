#include "tools/content/build_list.h"

#include <algorithm>

namespace redline::content {

const std::vector<std::string>& buildList() {
    // The garage opens first. The level menu's button j stands for index j + 2 and the menu's
    // fixed loads reach 3-5 and 7-9, so the eight levels fill 2-9 in order; the race maps are
    // loaded by name and the demo by name, so they may sit anywhere after them; the showcases come
    // last, so that adding them moved nothing.
    static const std::vector<std::string> scenes = {
        "awakeScene", "superMarioMap", "level1", "level2",      "level3", "level4",      "level5",        "level6",
        "level7",     "level8",        "levelMenu", "ComunityMap", "demo", "rigShowcase", "aiCarShowcase",
    };
    return scenes;
}

int buildIndexOf(const std::string& scene) {
    const auto& scenes = buildList();
    const auto found = std::find(scenes.begin(), scenes.end(), scene);
    return found == scenes.end() ? -1 : static_cast<int>(found - scenes.begin());
}

}  // namespace redline::content
