#include "race/track_waypoints.h"

namespace redline {

void trackWaypoints::describe(Describe<trackWaypoints>& d) {
    d.field("linecolor", &trackWaypoints::linecolor)
        .field("SphereRadius", &trackWaypoints::SphereRadius)
        .field("nodes", &trackWaypoints::nodes);
}

}  // namespace redline
