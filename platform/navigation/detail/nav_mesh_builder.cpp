/*
 * Runs the Recast pipeline over collected scenery and hands the result to Detour as a single-tile
 * mesh. Triangles are rasterised into a height field, solid boxes are filled in, and the walkable
 * spans pass through the compact field, regions, contours and polygons to a detail mesh. Each
 * stage reads what the one before it produced, so their order is fixed. A stage that fails ends
 * the build with a null mesh and a message, while the smart pointers free the intermediate Recast
 * objects.
 */
#include "platform/navigation/detail/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/navigation_mesh.h"

namespace redline {
namespace {

constexpr float kMaxEdgeLength = 12;         // m: longer polygon edges are split
constexpr float kMaxSimplificationError = 1.3f;  // cells a contour may stray from the raster
constexpr float kMergeRegionArea = 16;       // m²: regions smaller than this join a neighbour
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6;      // detail mesh samples every this many cells
constexpr long long kMaxCells = 4096LL * 4096LL;  // one tile; beyond this memory use runs away
// Detour's default query filter passes only polygons that share a flag bit with its include mask,
// so a polygon with no flags would never be used.
constexpr unsigned short kWalkableFlag = 1;

// Makes a Recast free function part of the pointer's type, so every early return in the build
// releases its objects.
template <typename T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Converts metres to whole cells, rounding against the agent: height and radius go up, climb goes
// down. With cellHeight 0.25 a climb of 0.4 m is 1.6 cells and becomes 1; with cellSize 0.3 a
// radius of 0.5 m is 1.67 cells and becomes 2.
rcConfig configOf(const NavigationMesh& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / config.cs);
    config.maxSimplificationError = kMaxSimplificationError;
    // Areas are divided by the area of a cell: with 0.25 m cells, 16 m² is 16 / 0.0625 = 256
    // cells.
    config.minRegionArea = static_cast<int>(settings.minRegionArea / (config.cs * config.cs));
    config.mergeRegionArea = static_cast<int>(kMergeRegionArea / (config.cs * config.cs));
    config.maxVertsPerPoly = kVertsPerPoly;
    // The detail sampling distance and error are in world units, unlike the cell counts above.
    config.detailSampleDist = kDetailSampleCells * config.cs;
    config.detailSampleMaxError = config.ch;
    return config;
}

// The heights between which the vertical line through `point` (its y ignored) runs inside the box:
// the slab method in the box's own frame.
std::optional<std::pair<float, float>> verticalRunInside(const SolidBox& box, Vec3 point) {
    const Quat toBox = box.rotation.inverse();
    // Starting the line at world height 0 with a unit direction makes the distance along it equal
    // to world height, so enter and leave need no conversion back.
    const Vec3 start = toBox * (Vec3{point.x, 0, point.z} - box.center);
    const Vec3 up = toBox * Vec3::up();
    const float o[3] = {start.x, start.y, start.z};
    const float d[3] = {up.x, up.y, up.z};
    const float e[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // The line runs parallel to this pair of faces: it is either outside them along its whole
        // length, or they put no limit on it.
        if (std::abs(d[axis]) < 1e-6f) {
            if (std::abs(o[axis]) > e[axis]) return std::nullopt;
            continue;
        }
        // Either face may be met first, depending on the sign of d, hence the min and max below.
        // The run inside the box is the overlap of the three slabs.
        const float t0 = (-e[axis] - o[axis]) / d[axis], t1 = (e[axis] - o[axis]) / d[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    // The slabs do not overlap, so the line misses the box.
    if (enter > leave) return std::nullopt;
    return std::pair{enter, leave};
}

// Recast rasterises surfaces only, so the inside of a box taller than an agent would read as a
// room. Filling every column under a box's footprint from its bottom to its top closes it; the
// fill merges with the top face's span and keeps that span's walkable area.
void fillSolid(rcContext& context, rcHeightfield& field, const SolidBox& box, int climb) {
    const float e[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    Vec3 low = box.center, high = box.center;
    // The three bits of corner choose the sign on each axis; corner 5 (binary 101) is +x, -y, +z.
    // The result is the world-aligned bounds of the rotated box, which limit the columns to visit.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset{corner & 1 ? e[0] : -e[0], corner & 2 ? e[1] : -e[1], corner & 4 ? e[2] : -e[2]};
        const Vec3 p = box.center + box.rotation * offset;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The clamp keeps the index inside the grid, also for a box face lying exactly on the upper
    // bound, where floor gives count.
    const auto column = [&](float world, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((world - origin) / field.cs)), 0, count - 1);
    };
    for (int z = column(low.z, field.bmin[2], field.height); z <= column(high.z, field.bmin[2], field.height); ++z) {
        for (int x = column(low.x, field.bmin[0], field.width); x <= column(high.x, field.bmin[0], field.width); ++x) {
            // A column is judged by its centre alone, so one that the box only clips at a corner
            // is left unfilled.
            const Vec3 centre{field.bmin[0] + (static_cast<float>(x) + 0.5f) * field.cs, 0,
                              field.bmin[2] + (static_cast<float>(z) + 0.5f) * field.cs};
            const auto inside = verticalRunInside(box, centre);
            if (!inside) continue;
            const auto [enter, leave] = *inside;
            // Rounds outwards to whole cells: with ch 0.25, a run from 1.1 to 2.1 m above bmin
            // covers cells 4 to 9. The top is kept at least one cell above the bottom so that a
            // thin box still makes a span.
            const int bottom = std::clamp(static_cast<int>(std::floor((enter - field.bmin[1]) / field.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int top = std::clamp(static_cast<int>(std::ceil((leave - field.bmin[1]) / field.ch)), bottom + 1, RC_SPAN_MAX_HEIGHT);
            // The climb is the merge threshold: where the tops of two merging spans differ by no
            // more than this, Recast keeps the larger area value, and RC_NULL_AREA is the
            // smallest.
            rcAddSpan(&context, field, x, z, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top), RC_NULL_AREA, climb);
        }
    }
}

}  // namespace

// Defined here because freeing needs Detour's header, while users of the pointer see only a
// forward declaration.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshBuild buildNavMesh(const NavGeometry& geometry, const NavigationMesh& settings) {
    const auto failed = [](std::string problem) { return NavMeshBuild{nullptr, std::move(problem)}; };
    // Must come before the first vertex is read below.
    if (geometry.empty()) return failed("there is no static scenery to walk on");
    rcConfig config = configOf(settings);
    const float* vertices = &geometry.vertices.front().x;
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as a float array");
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Widened before multiplying so that a huge grid cannot overflow int, and checked before the
    // height field is allocated.
    const long long cells = static_cast<long long>(config.width) * config.height;
    if (cells > kMaxCells)
        return failed("the scenery spans " + std::to_string(config.width) + " x " + std::to_string(config.height) +
                      " cells, more than " + std::to_string(kMaxCells) + "; raise cellSize or shrink size");

    // False turns off Recast's logging and timers.
    rcContext context(false);
    Heightfield field(rcAllocHeightfield());
    if (!field || !rcCreateHeightfield(&context, *field, config.width, config.height, config.bmin, config.bmax, config.cs, config.ch))
        return failed("out of memory for the height field");
    // Every triangle starts unwalkable; the marking call changes only those whose slope is within
    // the limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, geometry.triangles.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(), areas.data(), triangleCount, *field,
                              config.walkableClimb))
        return failed("the scenery could not be rasterised");
    // Boxes are filled before the filters run, so the filters measure clearance and ledges against
    // closed solids.
    for (const SolidBox& box : geometry.solids) fillSolid(context, *field, box, config.walkableClimb);
    // This filter runs before the ledge filter, so that low steps such as kerbs are made walkable
    // first.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *field);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *field);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *field);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *field, *compact))
        return failed("out of memory for the compact height field");
    // The compact field now holds what the later stages need, so the larger structure is released
    // early to lower peak memory.
    field.reset();
    // Erosion pulls the walkable area back by the agent's radius, so a path can treat the agent as
    // a point. Regions grow from the distance field, which must be built first. The border size is
    // 0 because there are no neighbouring tiles.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        return failed("the walkable regions could not be built");
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return failed("the region outlines could not be built");
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        return failed("the polygons could not be built (too many vertices for one tile?)");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail))
        return failed("the detail mesh could not be built");
    // Checked here to give a useful reason, since Detour would reject an empty mesh without one.
    if (polygons->npolys == 0) return failed("no walkable surface is left after the agent's radius and height are applied");
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = kWalkableFlag;
        polygons->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent's sizes in metres, so these come from the settings and not from the
    // cell counts in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    std::memcpy(params.bmin, polygons->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, polygons->bmax, sizeof params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // On success data is a buffer that this function owns until the mesh accepts it.
    if (!dtCreateNavMeshData(&params, &data, &size)) return failed("the mesh has too many vertices for one tile");
    NavMeshPointer mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return failed("out of memory for the navigation mesh");
    }
    // With DT_TILE_FREE_DATA the mesh frees the buffer once init succeeds; after a failure it is
    // still ours to free.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failed("Detour refused the mesh data");
    }
    return {std::move(mesh), {}};
}

}  // namespace redline
