#pragma once
// The track: its nodes in driving order. Only their world positions matter. The node list is scene
// data; nothing changes it while the game runs. The colour and radius are kept for scene tools that
// draw the track; the game itself draws nothing with them.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/points_by_x.h"
#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class trackWaypoints : public Behaviour {
public:
    Color linecolor{0, 0, 0, 0};
    float SphereRadius = 0;
    std::vector<Ref<SceneObject>> nodes;

    static void describe(Describe<trackWaypoints>& d);

    struct NodePlaces {
        std::vector<std::optional<Vec3>> positions;  // world positions in driving order, empty where a node is gone
        PointsByX byX;                               // the nodes present with a finite x, for nearest-node searches
    };
    // Every car follows the same nodes, so their places are gathered once and shared, and
    // gathered again only after a node (or anything else watched) moved or the scene changed.
    const NodePlaces& nodePlaces() const;

private:
    struct Moment {
        std::uint64_t structure = 0;
        std::uint64_t placements = 0;
        bool operator==(const Moment&) const = default;
    };
    // The nodes whose placement this track watches; a copy of the track watches nothing yet.
    class NodeWatch {
    public:
        NodeWatch() = default;
        NodeWatch(const NodeWatch&) {}
        NodeWatch& operator=(const NodeWatch&) { return *this; }
        ~NodeWatch() { clear(); }
        void watch(const std::vector<Ref<SceneObject>>& nodes);

    private:
        void clear();
        std::vector<Ref<SceneObject>> nodes_;
    };

    mutable NodePlaces places_;
    mutable std::optional<Moment> gatheredAt_;
    mutable NodeWatch watch_;
};

}  // namespace redline
