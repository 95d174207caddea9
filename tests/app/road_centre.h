#pragma once
// superMarioMap's road as the scene lays it, for runs that check a car stays on it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace redline::testing {

// The road's centre line: the control points of its spline, x and z.
inline std::vector<std::pair<double, double>> roadCentre() {
    std::ifstream file(std::filesystem::path(REDLINE_SOURCE_DIR) / "content/scenes/superMarioMap.json");
    const auto scene = nlohmann::json::parse(file, nullptr, true, true);
    std::vector<std::pair<double, double>> points;
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "splineRoad")
                for (const auto& p : component["controlPoints"]) points.emplace_back(p[0].get<double>(), p[2].get<double>());
    return points;
}

inline double distanceToPolyline(const std::vector<std::pair<double, double>>& line, double x, double z) {
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const auto [ax, az] = line[i];
        const auto [bx, bz] = line[i + 1];
        const double dx = bx - ax, dz = bz - az;
        const double t = std::clamp(((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, z - az - t * dz));
    }
    return best;
}

// Half the 16 m road and its 1.2 m kerb, and the 2 m a chord of a bend cuts inside the curve.
inline constexpr double kOnTheRoad = 8 + 1.2 + 2;  // m from the centre line

}  // namespace redline::testing
