/*
 * Lays the centre line as level strips over spline frames, either one closed strip or separate
 * open dashes. The settings check runs first, so the divisions after it see positive lengths.
 * Strip counts are bounded, so an absurdly long lap gets longer strips instead of a bigger mesh.
 */
#include <cmath>
#include <vector>

#include "platform/geometry/counts.h"
#include "platform/geometry/ribbon.h"
#include "platform/geometry/road.h"
#include "platform/geometry/settings_rules.h"

namespace redline {

std::string markingSettingsProblem(const MarkingSettings& s) {
    const SettingsRule rules[] = {
        {isAbove(s.width, 0), "width must be above 0 m"},
        {isAbove(s.dashLength, 0), "dashLength must be above 0 m"},
        {isAtLeast(s.gapLength, 0), "gapLength must be 0 m or more"},
        {std::isfinite(s.lift), "lift must be a number of metres"},
        {isAtLeast(s.segmentLength, 0.1f), "segmentLength must be 0.1 m or more"},
    };
    return firstProblem(rules);
}

Mesh buildCentreLineMarking(const ClosedSpline& spline, const MarkingSettings& settings) {
    if (spline.empty() || !markingSettingsProblem(settings).empty()) return {};
    const float lap = spline.length();
    const Offset left{-settings.width / 2, settings.lift};
    const Offset right{settings.width / 2, settings.lift};
    Mesh mesh;

    if (settings.gapLength == 0) {
        const std::size_t strips = boundedRound(lap / settings.segmentLength, 3, kMaxRibbonStations);
        const std::vector<RibbonFrame> frames = framesAt(spline, evenArcLengths(0, lap, strips, false));
        appendStrip(mesh, frames, 0, frames.size(), left, right, settings.color);
        return mesh;
    }

    const float pattern = settings.dashLength + settings.gapLength;
    const std::size_t dashes = boundedRound(lap / pattern, 1, kMaxRibbonStations);
    // Stretches dash and gap alike to fit the lap: 90 m with a pattern of 8 m gives 11 dashes,
    // scale 90 / 88 and dashes of about 3.07 m, which take 4 strips at 1 m each.
    const float scale = lap / static_cast<float>(dashes) / pattern;
    const float dash = settings.dashLength * scale;
    const std::size_t strips = boundedRound(std::ceil(dash / settings.segmentLength), 1, kMaxRibbonStations / dashes);
    for (std::size_t i = 0; i < dashes; ++i) {
        const float start = static_cast<float>(i) * pattern * scale;
        const std::vector<RibbonFrame> frames = framesAt(spline, evenArcLengths(start, dash, strips, true));
        // There are strips + 1 frames here, so appendStrip sees fewer strips than frames and
        // leaves the dash open.
        appendStrip(mesh, frames, 0, strips, left, right, settings.color);
    }
    return mesh;
}

}  // namespace redline
