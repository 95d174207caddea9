/*
 * Sweeps a fixed cross-section of asphalt, bevelled kerbs and verges along the spline. One station
 * layout, derived from lap length and settings, supplies the frames for every band, so their edges
 * meet at the same places along the lap. Asphalt and verges are closed strips, while each kerb
 * block is a short open strip in its own colour. The fold check uses the same layout, so it judges
 * the strips that the mesh builder lays.
 */
#include "platform/geometry/road.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/geometry/counts.h"
#include "platform/geometry/ribbon.h"
#include "platform/geometry/settings_rules.h"

namespace redline {
namespace {

constexpr float kMaxKerbSlope = 30;  // degrees

// Horizontal length of one bevel: 0.08 m of height at 20 degrees needs about 0.22 m.
float bevelRun(const RoadSettings& settings) { return settings.kerbHeight / std::tan(settings.kerbSlope * kDegToRad); }

// An even number of kerb blocks, each a whole number of strips, so the colours alternate all the
// way round and every block boundary falls on a strip boundary.
struct StationLayout {
    std::size_t blocks = 2;
    std::size_t stationsPerBlock = 2;
    std::size_t stations() const { return blocks * stationsPerBlock; }
};

StationLayout stationLayout(float lapLength, const RoadSettings& settings) {
    StationLayout layout;
    // Rounds pairs of blocks, which keeps the count even: a 100 m lap with 3 m stripes gives 17
    // pairs, so 34 blocks of about 2.94 m. At 2 m per segment each block then gets one strip.
    layout.blocks = 2 * boundedRound(lapLength / (2 * settings.kerbStripeLength), 1, kMaxRibbonStations / 2);
    const float blockLength = lapLength / static_cast<float>(layout.blocks);
    layout.stationsPerBlock = boundedRound(blockLength / settings.segmentLength, 1, kMaxRibbonStations / layout.blocks);
    // Two blocks of one strip would give only two stations, too few to enclose any area, so this
    // case is raised to four.
    if (layout.stations() < 3) layout.stationsPerBlock = 2;
    return layout;
}

std::vector<RibbonFrame> roadFrames(const ClosedSpline& spline, const StationLayout& layout) {
    return framesAt(spline, evenArcLengths(0, spline.length(), layout.stations(), false));
}

Offset mirrored(Offset offset) { return {-offset.across, offset.above}; }

// One band on each side of the road, from `inner` to `outer` on the right side and mirrored on
// the left, kept left-to-right so the winding faces up on both.
template <typename AppendBand>
void onBothSides(Offset inner, Offset outer, AppendBand appendBand) {
    // Skips bands without width, such as the verge when shoulderWidth is 0 or the kerb top when
    // the two bevels meet in the middle.
    if (!(outer.across > inner.across)) return;
    // Mirroring reverses the order across the road, so the outer edge becomes the left one here.
    appendBand(mirrored(outer), mirrored(inner));
    appendBand(inner, outer);
}

}  // namespace

std::string roadSettingsProblem(const RoadSettings& s) {
    // Every condition is evaluated before the first failure is picked, so the order of the rules
    // decides which problem is reported when several fail.
    const SettingsRule rules[] = {
        {isAbove(s.width, 0), "width must be above 0 m"},
        {isAtLeast(s.kerbWidth, 0), "kerbWidth must be 0 m or more"},
        {isAtLeast(s.kerbHeight, 0), "kerbHeight must be 0 m or more"},
        {isAbove(s.kerbSlope, 0) && s.kerbSlope <= kMaxKerbSlope,
         "kerbSlope must be above 0 and at most 30 degrees, or wheels hit the kerb like a wall"},
        {isAtLeast(s.kerbStripeLength, 0.1f), "kerbStripeLength must be 0.1 m or more"},
        {isAtLeast(s.segmentLength, 0.1f), "segmentLength must be 0.1 m or more"},
        {isAtLeast(s.shoulderWidth, 0), "shoulderWidth must be 0 m or more"},
        {s.kerbWidth == 0 || 2 * bevelRun(s) <= s.kerbWidth,
         "kerbWidth is too narrow for its two bevels: widen it, lower kerbHeight or steepen kerbSlope"},
    };
    return firstProblem(rules);
}

Mesh buildRoadMesh(const ClosedSpline& spline, const RoadSettings& settings) {
    if (spline.empty() || !roadSettingsProblem(settings).empty()) return {};

    const StationLayout layout = stationLayout(spline.length(), settings);
    const std::vector<RibbonFrame> frames = roadFrames(spline, layout);

    // The right half of the cross-section, from the road edge outwards; the left half mirrors it.
    const float half = settings.width / 2;
    const float kerbOuter = half + settings.kerbWidth;
    // Without kerbs the run must be 0 even if kerbHeight is not, or a bevel would still be built
    // outside the road edge.
    const float run = settings.kerbWidth > 0 ? bevelRun(settings) : 0;
    const Offset roadEdge{half, 0};
    const Offset kerbTopInner{half + run, settings.kerbHeight};
    const Offset kerbTopOuter{kerbOuter - run, settings.kerbHeight};
    const Offset kerbFoot{kerbOuter, 0};
    const Offset vergeEdge{kerbOuter + settings.shoulderWidth, 0};

    Mesh mesh;
    appendStrip(mesh, frames, 0, frames.size(), mirrored(roadEdge), roadEdge, settings.asphalt);
    for (std::size_t block = 0; block < layout.blocks; ++block) {
        const Color color = block % 2 == 0 ? settings.kerbRed : settings.kerbWhite;
        const auto appendBlock = [&](Offset left, Offset right) {
            // There are at least two blocks, so a block never spans all the frames and stays open.
            // The last block's end column wraps round to frame 0.
            appendStrip(mesh, frames, block * layout.stationsPerBlock, layout.stationsPerBlock, left, right, color);
        };
        onBothSides(roadEdge, kerbTopInner, appendBlock);
        onBothSides(kerbTopInner, kerbTopOuter, appendBlock);
        onBothSides(kerbTopOuter, kerbFoot, appendBlock);
    }
    onBothSides(kerbFoot, vergeEdge, [&](Offset left, Offset right) {
        appendStrip(mesh, frames, 0, frames.size(), left, right, settings.verge);
    });
    return mesh;
}

std::optional<float> roadFoldsAt(const ClosedSpline& spline, const RoadSettings& settings) {
    if (spline.empty() || !roadSettingsProblem(settings).empty()) return std::nullopt;
    const std::vector<RibbonFrame> frames = roadFrames(spline, stationLayout(spline.length(), settings));
    const float step = spline.length() / static_cast<float>(frames.size());
    // An edge `reach` inside a bend of radius r advances step·(1 − reach / r) per strip: backwards
    // once r < reach, with r measured from the turn between neighbouring strips.
    float tightest = settings.width / 2 + settings.kerbWidth + settings.shoulderWidth;
    std::optional<float> foldsAt;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The right axes are level, so their angle measures the turn in plan and ignores climbs.
        // Rounding can push the dot product just past 1, where acos would give NaN, hence the
        // clamp.
        const float cosTurn = dot(frames[i].right, frames[(i + 1) % frames.size()].right);
        const float turn = std::acos(std::clamp(cosTurn, -1.0f, 1.0f));
        // Compares without dividing by a turn of 0 on straights. With the default reach of 11.2 m
        // and 2 m steps, a turn of 0.2 rad means a radius of 10 m and a fold; after that only a
        // bend tighter than 10 m replaces it.
        if (turn * tightest > step) {
            tightest = step / turn;
            // The turn lies between frames i and i + 1, so the middle of that strip is reported.
            foldsAt = step * (static_cast<float>(i) + 0.5f);
        }
    }
    return foldsAt;
}

Mesh buildGroundPlane(Vec3 center, float halfSize, Color color) {
    if (!isAbove(halfSize, 0)) return {};
    Mesh mesh;
    const auto corner = [&](float x, float z) {
        return mesh.addVertex(center + Vec3{x, 0, z} * halfSize, Vec3::up(), color);
    };
    const std::uint32_t backLeft = corner(-1, -1), frontLeft = corner(-1, 1);
    const std::uint32_t backRight = corner(1, -1), frontRight = corner(1, 1);
    // Both triangles share the diagonal from backRight to frontLeft and run counter-clockwise seen
    // from above, matching the upward normals.
    mesh.addTriangle(backLeft, backRight, frontLeft);
    mesh.addTriangle(backRight, frontRight, frontLeft);
    return mesh;
}

}  // namespace redline
