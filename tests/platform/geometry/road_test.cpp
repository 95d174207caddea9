/*
 * Builds road, centre line and ground meshes from small tracks and measures the triangles that
 * come out. Vertices are placed relative to the spline by arc length, distance to the right and
 * height, and the vertex colour tells which band of the road they belong to. From this the tests
 * check widths, slopes, closed seams, even kerb blocks and painted area. Others check that bends
 * too tight for the ribbon are reported and that bad settings produce an empty mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "fixtures.h"
#include "mesh_checks.h"
#include "platform/geometry/road.h"

namespace redline {
namespace {

using test::crossSectionOf;
using test::trianglesOf;

// Built on the first call and kept until the program ends, so tests may hold a reference to it.
const ClosedSpline& flatCircle() {
    static const ClosedSpline circle(test::circlePoints(100, 8));
    return circle;
}

// Recognises the kerbs by exact colour, so it works only while asphalt and verge use colours other
// than these two.
bool isKerb(Color color, const RoadSettings& settings) {
    return color == settings.kerbRed || color == settings.kerbWhite;
}

TEST(RoadMesh, EveryBuiltMeshIsWellFormedAndWoundOutwards) {
    RoadSettings bare;
    bare.kerbWidth = 0;
    bare.shoulderWidth = 0;
    RoadSettings noVerge;  // the hairpin is too tight for the verge's inside edge
    noVerge.shoulderWidth = 0;
    RoadSettings paintedKerbs;
    paintedKerbs.kerbHeight = 0;
    MarkingSettings solid;
    solid.gapLength = 0;
    const ClosedSpline rolling = test::rollingCircle(5);
    const struct {
        const char* what;
        Mesh mesh;
    } cases[] = {
        {"road on a level circle", buildRoadMesh(flatCircle(), {})},
        {"road over crests", buildRoadMesh(rolling, {})},
        {"road with a hairpin", buildRoadMesh(test::hairpinTrack(), noVerge)},
        {"asphalt only", buildRoadMesh(flatCircle(), bare)},
        {"flat painted kerbs", buildRoadMesh(flatCircle(), paintedKerbs)},
        {"dashed centre line", buildCentreLineMarking(rolling, {})},
        {"solid centre line", buildCentreLineMarking(flatCircle(), solid)},
        {"ground plane", buildGroundPlane({5, -1, 3}, 500, {0.3f, 0.5f, 0.2f})},
    };
    for (const auto& c : cases) {
        // An empty mesh would pass every check in expectWellFormed, so it is ruled out first. The
        // assertions in there return only from that helper, and the remaining cases still run.
        EXPECT_FALSE(c.mesh.empty()) << c.what;
        test::expectWellFormed(c.mesh, c.what);
    }
}

TEST(RoadMesh, SurfacesFaceUpAndKerbBevelsStayUnderThirtyDegrees) {
    const RoadSettings settings;
    // The y of a unit normal is the cosine of the surface's slope: 1 when level and about 0.866 at
    // 30 degrees. A smaller y therefore means a steeper face.
    const float limit = std::cos(30 * kDegToRad);
    float steepestKerb = 1;
    for (const test::Triangle& triangle : trianglesOf(buildRoadMesh(flatCircle(), settings))) {
        // Counter-clockwise seen from above, with x to the right and z up the page.
        const auto [a, b, c] = triangle.corners;
        EXPECT_GT((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z), 0);
        if (isKerb(triangle.color, settings)) {
            EXPECT_GE(triangle.normal.y, limit);
            steepestKerb = std::min(steepestKerb, triangle.normal.y);
        } else {
            EXPECT_GT(triangle.normal.y, 0.999f);
        }
    }
    // The kerbs are ramps at the set slope, not flat paint.
    EXPECT_NEAR(steepestKerb, std::cos(settings.kerbSlope * kDegToRad), 1e-3f);
}

// Turns each vertex into its place across the road and checks it against the band its colour
// names. With a width of 12 the asphalt ends 6 m from the centre, and kerb and verge follow
// outwards from there. The run is repeated with 5 m crests, since heights are measured from the
// spline and must not change with it.
TEST(RoadMesh, CrossSectionHasTheSetWidthsAndKerbHeight) {
    RoadSettings settings;
    settings.width = 12;
    settings.kerbHeight = 0.1f;
    const float half = settings.width / 2;
    const float kerbOuter = half + settings.kerbWidth;
    const float vergeOuter = kerbOuter + settings.shoulderWidth;
    constexpr float tolerance = 0.01f;
    for (const float crest : {0.0f, 5.0f}) {
        const ClosedSpline track = test::rollingCircle(crest);
        const Mesh road = buildRoadMesh(track, settings);
        // Left of the line is negative, so the two extremes show that the ribbon reaches its full
        // width on both sides.
        float leftmost = 0, rightmost = 0;
        for (std::size_t i = 0; i < road.vertexCount(); ++i) {
            const test::CrossSection at = crossSectionOf(track, road.positions[i]);
            const float out = std::fabs(at.right);
            leftmost = std::min(leftmost, at.right);
            rightmost = std::max(rightmost, at.right);
            const Color color = road.colors[i];
            if (color == settings.asphalt) {
                // The road follows the spline's height and is exactly `width` between the kerbs.
                EXPECT_NEAR(out, half, tolerance) << "crest " << crest << ", s = " << at.s;
                EXPECT_NEAR(at.above, 0, tolerance) << "crest " << crest << ", s = " << at.s;
            } else if (isKerb(color, settings)) {
                EXPECT_GE(out, half - tolerance);
                EXPECT_LE(out, kerbOuter + tolerance);
                // A kerb meets the road at its inner edge and the verge at its outer edge, both at
                // road level. Its vertices in between are the top, at 0.1 m.
                const bool atFoot = std::fabs(out - half) < tolerance || std::fabs(out - kerbOuter) < tolerance;
                EXPECT_NEAR(at.above, atFoot ? 0 : settings.kerbHeight, tolerance) << "s = " << at.s << ", out " << out;
            } else {
                ASSERT_EQ(color, settings.verge);
                // The verge has vertices only along its two edges, and both lie level with the
                // road.
                EXPECT_TRUE(std::fabs(out - kerbOuter) < tolerance || std::fabs(out - vergeOuter) < tolerance) << out;
                EXPECT_NEAR(at.above, 0, tolerance);
            }
        }
        EXPECT_NEAR(leftmost, -vergeOuter, tolerance);
        EXPECT_NEAR(rightmost, vergeOuter, tolerance);
    }
}

TEST(RoadMesh, SurfaceIsClosedWithNoGapAtTheStartLine) {
    // Every edge, matched by its end positions, joins two triangles; only the outer edges of the
    // verges are open. A seam gap, a missing strip or a crack between bands would leave more.
    const RoadSettings settings;
    const ClosedSpline& track = flatCircle();
    const Mesh road = buildRoadMesh(track, settings);
    // The key is the two end positions of an edge. Comparing positions rather than indices lets
    // bands with vertices of their own count as joined, but the floats must match exactly, so even
    // a tiny difference at a seam shows up as two open edges.
    std::map<std::array<float, 6>, int> edgeUses;
    for (const test::Triangle& triangle : trianglesOf(road)) {
        for (int k = 0; k < 3; ++k) {
            Vec3 a = triangle.corners[static_cast<std::size_t>(k)];
            Vec3 b = triangle.corners[static_cast<std::size_t>((k + 1) % 3)];
            // Neighbouring triangles run along their shared edge in opposite directions. Putting
            // the smaller end first gives both the same key.
            if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) std::swap(a, b);
            ++edgeUses[{a.x, a.y, a.z, b.x, b.y, b.z}];
        }
    }
    const float vergeOuter = settings.width / 2 + settings.kerbWidth + settings.shoulderWidth;
    int openEdges = 0;
    for (const auto& [edge, uses] : edgeUses) {
        // A third use would mean that surfaces overlap or a triangle is doubled.
        EXPECT_LE(uses, 2);
        if (uses == 2) continue;
        ++openEdges;
        for (const Vec3 end : {Vec3{edge[0], edge[1], edge[2]}, Vec3{edge[3], edge[4], edge[5]}}) {
            EXPECT_NEAR(std::fabs(crossSectionOf(track, end).right), vergeOuter, 0.01f)
                << "open edge near s = " << crossSectionOf(track, end).s;
        }
    }
    // The verges do have outer edges, so finding none would mean that the loop above checked
    // nothing.
    EXPECT_GT(openEdges, 0);
}

// Sorts the kerb triangles of both sides by arc length and takes each change of colour as a block
// boundary. Left and right kerbs are mixed in this list, so they must change colour at the same
// places or extra boundaries would appear.
TEST(RoadMesh, KerbBlocksAlternateEvenlyAllTheWayRound) {
    const RoadSettings settings;
    const ClosedSpline& track = flatCircle();
    std::vector<std::pair<float, bool>> kerbs;  // arc length of each kerb triangle, and whether red
    for (const test::Triangle& triangle : trianglesOf(buildRoadMesh(track, settings))) {
        if (!isKerb(triangle.color, settings)) continue;
        const Vec3 centroid = (triangle.corners[0] + triangle.corners[1] + triangle.corners[2]) / 3;
        kerbs.emplace_back(track.nearestArcLength(centroid), triangle.color == settings.kerbRed);
    }
    std::sort(kerbs.begin(), kerbs.end());
    std::vector<float> boundaries;
    for (std::size_t i = 0; i < kerbs.size(); ++i) {
        const auto& [s, red] = kerbs[i];
        const auto& [sNext, redNext] = kerbs[(i + 1) % kerbs.size()];
        // A boundary lies midway between the two triangles around it. The last pair spans the
        // start line, where a plain average is wrong: 627 and 1 on a 628 m lap would give 314,
        // half a lap away. That boundary is set to 0 instead.
        if (red != redNext) boundaries.push_back(i + 1 < kerbs.size() ? (s + sNext) / 2 : 0);
    }
    // An even number of blocks, so red meets white at the start line too, each about 3 m long.
    const float blocks = static_cast<float>(boundaries.size());
    EXPECT_EQ(boundaries.size() % 2, 0u);
    // A lap of about 628 m holds some 209 stripes of 3 m, an odd number, so an even count cannot
    // always match the quotient; hence the slack of 2.
    EXPECT_NEAR(blocks, track.length() / settings.kerbStripeLength, 2);
    std::sort(boundaries.begin(), boundaries.end());
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        const float next = boundaries[(i + 1) % boundaries.size()];
        // Wrapping handles the last block, whose end is the first boundary: from 625 to 0 is -625,
        // which wraps to 3 on a 628 m lap.
        EXPECT_NEAR(track.wrap(next - boundaries[i]), track.length() / blocks, 0.05f) << "block " << i;
    }
}

TEST(RoadMesh, BendsTighterThanTheRibbonAreFound) {
    const ClosedSpline hairpin = test::hairpinTrack();
    RoadSettings noVerge;
    noVerge.shoulderWidth = 0;
    EXPECT_FALSE(roadFoldsAt(flatCircle(), {}));
    // The hairpin fits the asphalt and kerbs, so it is the verge that makes it fold below.
    EXPECT_FALSE(roadFoldsAt(hairpin, noVerge));
    const std::optional<float> fold = roadFoldsAt(hairpin, {});
    ASSERT_TRUE(fold);
    // The inside verge really does turn over there, and only near there.
    const RoadSettings settings;
    const Mesh road = buildRoadMesh(hairpin, settings);
    const std::vector<test::Triangle> triangles = trianglesOf(road);
    bool foldedNearby = false;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Triangle i starts at index 3 * i. Where its winding still agrees with its vertex normal
        // the product is positive; zero or less means it has collapsed or turned over.
        if (dot(triangles[i].normal, road.normals[road.indices[3 * i]]) > 0) continue;
        EXPECT_EQ(triangles[i].color, settings.verge);
        const float s = hairpin.nearestArcLength(triangles[i].corners[0]);
        // This difference is not wrapped round the lap, so it relies on the folded triangles and
        // the reported place lying on the same side of the start line. The hairpin comes just
        // before that line.
        EXPECT_LT(std::fabs(s - *fold), 30) << "folded at s = " << s;
        foldedNearby = true;
    }
    EXPECT_TRUE(foldedNearby);
}

TEST(RoadMesh, BadSettingsAndEmptySplinesBuildNothing) {
    EXPECT_EQ(roadSettingsProblem({}), "");
    EXPECT_EQ(markingSettingsProblem({}), "");
    // Two points cannot form a loop, so this spline is empty.
    const ClosedSpline empty({{0, 0, 0}, {5, 0, 0}});
    EXPECT_TRUE(buildRoadMesh(empty, {}).empty());
    EXPECT_TRUE(buildCentreLineMarking(empty, {}).empty());
    EXPECT_TRUE(buildGroundPlane({}, 0, {}).empty());

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // Each change is applied to fresh default settings, so only one field is wrong at a time
        // and the message can be held to naming it.
        void (*change)(RoadSettings&);
        const char* field;
    } cases[] = {
        {[](RoadSettings& s) { s.width = 0; }, "width"},
        {[](RoadSettings& s) { s.width = nan; }, "width"},
        {[](RoadSettings& s) { s.kerbHeight = -0.1f; }, "kerbHeight"},
        {[](RoadSettings& s) { s.kerbSlope = 45; }, "kerbSlope"},  // a wall, not a ramp
        {[](RoadSettings& s) { s.kerbSlope = 0; }, "kerbSlope"},
        {[](RoadSettings& s) { s.segmentLength = 0; }, "segmentLength"},
        {[](RoadSettings& s) { s.kerbStripeLength = -3; }, "kerbStripeLength"},
        {[](RoadSettings& s) { s.shoulderWidth = std::numeric_limits<float>::infinity(); }, "shoulderWidth"},
        {[](RoadSettings& s) { s.kerbWidth = 0.3f; }, "kerbWidth"},  // no room for both 20° bevels
    };
    for (const auto& c : cases) {
        RoadSettings settings;
        c.change(settings);
        EXPECT_NE(roadSettingsProblem(settings).find(c.field), std::string::npos) << c.field;
        // The builder must refuse the same settings that the check reports.
        EXPECT_TRUE(buildRoadMesh(flatCircle(), settings).empty()) << c.field;
    }
    MarkingSettings noDashes;
    noDashes.dashLength = 0;
    EXPECT_NE(markingSettingsProblem(noDashes).find("dashLength"), std::string::npos);
    EXPECT_TRUE(buildCentreLineMarking(flatCircle(), noDashes).empty());
}

TEST(CentreLineMarking, PaintsTheDashRatioAlongTheCentre) {
    const ClosedSpline track = test::rollingCircle(5);
    MarkingSettings solid;
    solid.gapLength = 0;
    const MarkingSettings dashed;
    for (const MarkingSettings& settings : {solid, dashed}) {
        const Mesh paint = buildCentreLineMarking(track, settings);
        float area = 0;
        for (const test::Triangle& triangle : trianglesOf(paint)) area += triangle.area;
        // The painted share of the lap. A gap of 0 gives 1, a continuous line, while a 3 m dash
        // with a 6 m gap would give one third. Multiplied by lap length and line width it is the
        // expected area.
        const float painted = settings.dashLength / (settings.dashLength + settings.gapLength);
        EXPECT_NEAR(area, track.length() * settings.width * painted, 0.01f * area) << "gap " << settings.gapLength;
        for (const Vec3& p : paint.positions) {
            const test::CrossSection at = crossSectionOf(track, p);
            // Paint has vertices only on its two edges, half a width either side of the centre,
            // raised by the lift above the road.
            EXPECT_NEAR(std::fabs(at.right), settings.width / 2, 1e-3f);
            EXPECT_NEAR(at.above, settings.lift, 1e-3f);
        }
    }
}

TEST(GroundPlane, IsALevelSquareAroundItsCentre) {
    const Mesh ground = buildGroundPlane({5, -1, 3}, 100, {0.3f, 0.5f, 0.2f});
    ASSERT_EQ(ground.triangleCount(), 2u);
    for (const test::Triangle& triangle : trianglesOf(ground)) EXPECT_EQ(triangle.normal, Vec3::up());
    const auto box = bounds(ground);
    ASSERT_TRUE(box);
    // The size is half the side: x runs from 5 - 100 to 5 + 100 and z from 3 - 100 to 3 + 100,
    // while y stays at -1.
    EXPECT_EQ(box->min, (Vec3{-95, -1, -97}));
    EXPECT_EQ(box->max, (Vec3{105, -1, 103}));
}

}  // namespace
}  // namespace redline
