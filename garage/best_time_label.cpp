#include "garage/best_time_label.h"

#include "garage/selected_car.h"
#include "platform/engine/engine.h"
#include "platform/scene/template.h"
#include "race/best_time.h"
#include "race/controller.h"

namespace redline {

void bestTimeLabel::describe(Describe<bestTimeLabel>& d) {
    d.field("label", &bestTimeLabel::label).field("list", &bestTimeLabel::list).field("map", &bestTimeLabel::map);
}

// Every frame: the selection and the store change under it while the canvas is open.
void bestTimeLabel::onFrame() {
    if (!label || !list) return;
    const KeyValueStore& store = engine()->store();
    const auto selected = selectedCarIndex(*list, store);
    const Template* car = selected ? carAt(*list, *selected) : nullptr;
    const auto* drive = car ? car->root().getComponent<controller>() : nullptr;
    label->text = drive ? bestTimeText(store, map, drive->carName) : "";
}

}  // namespace redline
