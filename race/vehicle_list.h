#pragma once
// The car templates in the order the garage shows them; the stored "pointer" indexes this list.
// The garage and every race scene hold one, listing the same templates in the same order.
#include <memory>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/scene/template.h"

namespace redline {

class vehicleList : public Behaviour {
public:
    std::vector<std::shared_ptr<const Template>> vehicles;

    static void describe(Describe<vehicleList>& d);
};

}  // namespace redline
