/*
 * Turns the control points and widths into a closed spline, a road mesh and a collider with the
 * same triangles. A build goes from settings check to spline to mesh, and a failed check logs an
 * error and stops there.
 */
#include "platform/physics/spline_road.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace redline {

void SplineRoad::describe(Describe<SplineRoad>& d) {
    d.field("controlPoints", &SplineRoad::controlPoints)
        .field("width", &SplineRoad::width)
        .field("kerbWidth", &SplineRoad::kerbWidth)
        .field("kerbHeight", &SplineRoad::kerbHeight)
        .field("shoulderWidth", &SplineRoad::shoulderWidth);
}

void SplineRoad::build() {
    RoadSettings settings;
    settings.width = width;
    settings.kerbWidth = kerbWidth;
    settings.kerbHeight = kerbHeight;
    settings.shoulderWidth = shoulderWidth;
    // Checked before spline_ is touched, so bad settings leave an earlier road as it was.
    if (const std::string problem = roadSettingsProblem(settings); !problem.empty()) {
        Log::error("road '" + object().path() + "': " + problem);
        return;
    }
    spline_ = ClosedSpline(controlPoints);
    if (spline_.empty()) {
        Log::error("road '" + object().path() + "' needs at least three distinct control points");
        return;
    }
    // A fold only warns; the road is still built.
    if (const auto fold = roadFoldsAt(spline_, settings))
        Log::warning("road '" + object().path() + "' folds over itself in a bend " + std::to_string(*fold) +
                     " m along; add control points there or narrow the verge");
    auto mesh = std::make_shared<const Mesh>(buildRoadMesh(spline_, settings));
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->positions = mesh->positions;
    triangles->indices = mesh->indices;
    // A collider already on the object is reused, so building again replaces its triangles instead
    // of adding a second collider.
    auto* collider = object().getComponent<MeshCollider>();
    if (!collider) collider = &object().addComponent<MeshCollider>();
    collider->setMesh(std::move(triangles));
    mesh_ = std::move(mesh);
}

}  // namespace redline
