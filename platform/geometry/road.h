#pragma once
// The static road surface built from a track's centre line, for the physics world's triangle
// collider and the renderer alike. Across the road, left to right: verge, kerb, asphalt, kerb,
// verge. Each kerb is a raised strip whose two long edges are bevelled ramps, so a wheel rolls
// up onto it instead of striking a wall, and it alternates red and white blocks along the lap.
// The road follows the spline's height and is never banked.
#include <optional>
#include <string>

#include "platform/geometry/mesh.h"
#include "platform/geometry/spline.h"

namespace redline {

struct RoadSettings {
    float width = 14;            // m of asphalt between the kerbs, 12–16 so the AI's line stays on it
    float kerbWidth = 1.2f;      // m of each kerb, ≥ 0 (0: no kerbs)
    float kerbHeight = 0.08f;    // m the kerb top stands above the road, ≥ 0
    float kerbSlope = 20;        // degrees of the kerbs' bevelled edges, in (0, 30] so a wheel rolls up
    float kerbStripeLength = 3;  // m of each red or white block, ≥ 0.1
    float segmentLength = 2;     // m of road per strip, ≥ 0.1
    float shoulderWidth = 3;     // m of flat verge beyond the kerbs, so cars that run wide stay on a surface
    Color asphalt{0.2f, 0.2f, 0.22f};
    Color kerbRed{0.75f, 0.08f, 0.06f};
    Color kerbWhite{0.92f, 0.92f, 0.9f};
    Color verge{0.3f, 0.48f, 0.2f};
};

// What is wrong with the settings, naming the field; empty when they can build a road.
std::string roadSettingsProblem(const RoadSettings& settings);

// The closed road ribbon with its kerbs and verges; normals point up out of the surface. Strips are
// spaced evenly, close to segmentLength, so that a whole, even number of kerb blocks fits the lap
// and red follows white across the start line too. Empty for an empty spline or settings with a
// problem.
Mesh buildRoadMesh(const ClosedSpline& spline, const RoadSettings& settings);

// Where the centre line bends tighter than the half-width of asphalt, kerb and verge together, the
// inside edge of the ribbon runs backwards and folds over itself: the arc length of the tightest
// such bend, or none. Catmull-Rom bends tighten near control points, so a hairpin of nominal
// radius r may dip well below r; more control points round it out.
std::optional<float> roadFoldsAt(const ClosedSpline& spline, const RoadSettings& settings);

struct MarkingSettings {
    float width = 0.15f;       // m, > 0
    float dashLength = 3;      // m of each painted dash, > 0
    float gapLength = 5;       // m between dashes, ≥ 0 (0: a solid line)
    float lift = 0.01f;        // m above the road, so the paint does not flicker into the asphalt
    float segmentLength = 1;   // m per strip along the paint, ≥ 0.1
    Color color{0.95f, 0.95f, 0.9f};
};

std::string markingSettingsProblem(const MarkingSettings& settings);

// Dashes along the centre line for the renderer (not a collider: it floats `lift` above the road).
// The dash and gap lengths are scaled alike so a whole number of them fills the lap; the first dash
// starts at arc length 0. Empty for an empty spline or settings with a problem.
Mesh buildCentreLineMarking(const ClosedSpline& spline, const MarkingSettings& settings);

// A level square of side 2·halfSize centred on `center`, facing up; empty unless halfSize > 0.
Mesh buildGroundPlane(Vec3 center, float halfSize, Color color);

}  // namespace redline
