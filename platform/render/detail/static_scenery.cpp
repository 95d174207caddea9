/*
 * Compares each noted object with the source at the same position in the last placed list, and
 * rebuilds the solids in endFrame if one differs. A frame runs beginFrame, note for each object,
 * then endFrame; only then do noted_ and sources_ line up by index, as forEachSolid needs to pair
 * solids with materials.
 */
#include "platform/render/detail/static_scenery.h"

#include <algorithm>

namespace redline::detail {

std::uint64_t placementStamp(const SceneObject& object) {
    // FNV-1a over each version and parent up the chain: a change anywhere changes the stamp.
    std::uint64_t stamp = 14695981039346656037ull;
    // Multiplying after each value makes the order count, so swapping two values along the chain
    // also alters the stamp.
    const auto mix = [&stamp](std::uint64_t value) { stamp = (stamp ^ value) * 1099511628211ull; };
    for (const SceneObject* at = &object; at; at = at->parent()) {
        mix(at->transform().version());
        mix(reinterpret_cast<std::uintptr_t>(at->parent()));
    }
    return stamp;
}

void StaticScenery::beginFrame() {
    noted_.clear();
    shapes_.clear();
    differs_ = false;
}

void StaticScenery::note(SceneObject& object, const std::vector<const MeshShape*>& shapes, const Material* material) {
    Noted noted{&object, placementStamp(object), material, shapes_.size(), shapes.size()};
    for (const MeshShape* shape : shapes) shapes_.push_back(solidShape(*shape));
    // Runs after the shapes are appended, which it compares, and before the push, since
    // noted_.size() is this object's index.
    differs_ = differs_ || !matchesSource(noted);
    noted_.push_back(noted);
}

bool StaticScenery::matchesSource(const Noted& noted) const {
    const std::size_t index = noted_.size();
    if (index >= sources_.size()) return false;
    const Source& source = sources_[index];
    if (source.object.get() != noted.object || source.placementStamp != noted.placementStamp) return false;
    // The count is the gap to the next source's first shape: starts of 0 and 2 with 5 placed
    // shapes give 2 and 3.
    const std::size_t placedCount =
        (index + 1 < sources_.size() ? sources_[index + 1].firstShape : placedShapes_.size()) - source.firstShape;
    return placedCount == noted.shapeCount &&
           std::equal(shapes_.begin() + static_cast<std::ptrdiff_t>(noted.firstShape),
                      shapes_.begin() + static_cast<std::ptrdiff_t>(noted.firstShape + noted.shapeCount),
                      placedShapes_.begin() + static_cast<std::ptrdiff_t>(source.firstShape));
}

bool StaticScenery::endFrame() {
    // The size test catches objects gone from the end of the walk, which no note call would
    // reveal.
    if (!differs_ && noted_.size() == sources_.size()) return false;
    place();
    return true;
}

void StaticScenery::place() {
    sources_.clear();
    solids_.clear();
    placedShapes_ = shapes_;
    for (const Noted& noted : noted_) {
        // firstShape carries over unchanged because placedShapes_ is a copy of shapes_. solidCount
        // may end below the shape count, as shapes without a mesh are skipped; even with no solids
        // the source is kept, to hold its index.
        Source source{Ref<SceneObject>(noted.object), noted.placementStamp, noted.firstShape, solids_.size(), 0};
        const glm::mat4 place = placement(noted.object->transform());
        for (std::size_t s = noted.firstShape; s < noted.firstShape + noted.shapeCount; ++s) {
            if (const auto solid = placeSolid(shapes_[s], place)) {
                solids_.push_back(*solid);
                ++source.solidCount;
            }
        }
        sources_.push_back(std::move(source));
    }
}

}  // namespace redline::detail
