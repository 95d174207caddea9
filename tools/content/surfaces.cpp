#include "tools/content/surfaces.h"

#include <algorithm>
#include <stdexcept>

namespace redline::content {

const std::vector<Surface>& surfaces() {
    static const std::vector<Surface> all = {
        // Asphalt: the tyres' own friction curves, no drag beyond the wheels' own.
        {"road", 1, 0, false, true},
        // Painted concrete, flush enough that the opponents ride it at full speed in every race:
        // as the road, or the races' results would change with each knock over it.
        {"kerb", 1, 0, false, true},
        // The sealed shoulder beyond the kerb, which the opponents use on a wide line: as the road.
        {"verge", 1, 0, false, true},
        // Grass on soft earth: 0.6 of the road's grip, so a car that runs wide slides on it, and a
        // drag of 0.14 of the load per wheel (soft ground sinks under a tyre), which holds the
        // Hatchback to about 90 km/h at full throttle instead of 157 on the road (0.1 lets it reach
        // 122, 0.25 holds it to 54 and takes half a minute to get there). A slipping tyre
        // throws earth, not smoke, and a slide leaves no black marks.
        {"grass", 0.6f, 0.14f, true, false},
    };
    return all;
}

const Surface& surfaceNamed(std::string_view name) {
    const auto& all = surfaces();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Surface& s) { return s.surface == name; });
    if (found == all.end()) throw std::invalid_argument("no surface named '" + std::string(name) + "' in the surface table");
    return *found;
}

Json onSurface(Json collider, std::string_view name) {
    const Surface& surface = surfaceNamed(name);
    collider["surface"] = surface.surface;
    collider["grip"] = surface.grip;
    collider["rollingResistance"] = surface.rollingResistance;
    collider["dust"] = surface.dust;
    collider["skidMarks"] = surface.skidMarks;
    return collider;
}

std::vector<std::string> roadMeshSurfaceFaults() {
    const Surface& road = surfaceNamed("road");
    std::vector<std::string> faults;
    for (const char* part : {"kerb", "verge"}) {
        const Surface& surface = surfaceNamed(part);
        if (surface.grip != road.grip || surface.rollingResistance != road.rollingResistance)
            faults.push_back(std::string("surface '") + part + "' drives unlike the road, yet shares the road's mesh collider");
    }
    return faults;
}

}  // namespace redline::content
