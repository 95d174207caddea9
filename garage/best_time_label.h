#pragma once
// Under a track's button in the map selection: the player's best time there in the selected car.
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"
#include "race/vehicle_list.h"

namespace redline {

class bestTimeLabel : public Behaviour {
public:
    Ref<TextLabel> label;
    Ref<vehicleList> list;  // the garage's cars, for the selected one's name
    std::string map;        // the track's scene name

    void onFrame() override;

    static void describe(Describe<bestTimeLabel>& d);
};

}  // namespace redline
