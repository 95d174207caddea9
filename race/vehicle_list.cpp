/*
 * Exposes the template list, in order, to scene data as "vehicles".
 */
#include "race/vehicle_list.h"

namespace redline {

void vehicleList::describe(Describe<vehicleList>& d) { d.field("vehicles", &vehicleList::vehicles); }

}  // namespace redline
