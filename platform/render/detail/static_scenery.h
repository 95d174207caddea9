#pragma once
// The solids of the scenery that stays put (trees, kerb blocks, walls: objects with no rigid body on
// them or above them), placed once and kept while the same objects are drawn with unchanged
// placements and shapes. The renderer walks the scene every frame and notes such objects in order;
// any difference (an object created, destroyed, switched on or off, moved, re-parented, or its
// shapes changed) places them all afresh. Objects are known by a reference that reads as missing
// once they are gone, so a reloaded scene never matches the solids of the one before. Materials are
// read each frame, so a lamp that lights up shows it at once. Included by this folder's .cpp files.
#include <cstdint>
#include <vector>

#include "platform/render/detail/solids.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace redline {
class Material;
}

namespace redline::detail {

class StaticScenery {
public:
    // Starts noting the objects of this frame's walk.
    void beginFrame();
    // One object of the walk, in scene order, with its shapes and its material (or null).
    void note(SceneObject& object, const std::vector<const MeshShape*>& shapes, const Material* material);
    // Places the solids afresh if this frame's objects differ from those they were placed for;
    // true when it did.
    bool endFrame();

    // Calls visit(const PlacedSolid&, const Material*) for every solid, with its object's material
    // as noted this frame. Between endFrame and the next beginFrame.
    template <typename Visit>
    void forEachSolid(Visit visit) const {
        for (std::size_t i = 0; i < sources_.size(); ++i)
            for (std::size_t s = sources_[i].firstSolid; s < sources_[i].firstSolid + sources_[i].solidCount; ++s)
                visit(solids_[s], noted_[i].material);
    }

private:
    struct Noted {
        SceneObject* object;
        std::uint64_t placementStamp;
        const Material* material;  // this frame's only
        std::size_t firstShape;    // into shapes_
        std::size_t shapeCount;
    };
    struct Source {
        Ref<SceneObject> object;
        std::uint64_t placementStamp;
        std::size_t firstShape;  // into placedShapes_
        std::size_t firstSolid;  // into solids_
        std::size_t solidCount;
    };
    bool matchesSource(const Noted& noted) const;
    void place();

    std::vector<Noted> noted_;
    std::vector<SolidShape> shapes_;  // this frame's, by noted object
    bool differs_ = false;

    std::vector<Source> sources_;
    std::vector<SolidShape> placedShapes_;  // those the solids were placed from, by source
    std::vector<PlacedSolid> solids_;
};

// Changes whenever the transform of the object or of one above it changes, or the chain of parents does.
std::uint64_t placementStamp(const SceneObject& object);

}  // namespace redline::detail
