#include "garage/register.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "garage/awake_manager.h"
#include "garage/best_time_label.h"
#include "garage/car_modifier.h"
#include "garage/car_upgrades.h"
#include "garage/settings_menu.h"
#include "garage/stored_keys.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"
#include "race/controller.h"
#include "race/vehicle_list.h"

namespace redline {

namespace {

std::optional<FieldFault> storableCarName(const FieldValue& name) {
    std::string refusal = storedKeys::carNameRefusal(std::get<std::string>(name.value));
    if (refusal.empty()) return std::nullopt;
    return FieldFault{"", std::move(refusal)};
}

// The name of the car a listed template makes; none for an empty slot or a template without a
// drive model.
std::optional<std::string> carNameOf(const FieldValue& entry) {
    const auto& made = std::get<std::shared_ptr<const Template>>(entry.value);
    if (!made) return std::nullopt;
    const controller* drive = made->root().getComponent<controller>();
    if (!drive) return std::nullopt;
    return drive->carName;
}

// How the stored keys of `car` would meet those of the car listed earlier at `index`; empty when
// they stay apart.
std::string keyClash(const std::string& car, const std::string& earlier, std::size_t index) {
    const std::string there = "vehicles[" + std::to_string(index) + "] ('" + earlier + "')";
    if (car == earlier) return "car '" + car + "' has the name of " + there + ": the two would share ownership and upgrade levels";
    for (std::size_t i = 0; i < storedKeys::kUpgradeCount; ++i) {
        const auto upgrade = static_cast<storedKeys::Upgrade>(i);
        const std::string word(storedKeys::upgradeWord(upgrade));
        if (storedKeys::upgradeKey(earlier, upgrade) == storedKeys::ownershipKey(car))
            return "car '" + car + "' is named as the " + word + " key of " + there;
        if (storedKeys::upgradeKey(car, upgrade) == storedKeys::ownershipKey(earlier))
            return "the " + word + " key of car '" + car + "' is the name of " + there;
    }
    return {};
}

std::optional<FieldFault> carKeysApart(const FieldValue& vehicles) {
    const auto& entries = std::get<FieldArray>(vehicles.value);
    std::vector<std::optional<std::string>> names;
    for (const FieldValue& entry : entries) names.push_back(carNameOf(entry));
    for (std::size_t later = 0; later < names.size(); ++later)
        for (std::size_t earlier = 0; earlier < later && names[later]; ++earlier) {
            if (!names[earlier]) continue;
            std::string clash = keyClash(*names[later], *names[earlier], earlier);
            if (!clash.empty()) return FieldFault{"[" + std::to_string(later) + "]", std::move(clash)};
        }
    return std::nullopt;
}

}  // namespace

void registerGarageComponents(ComponentRegistry& registry) {
    // Every car keeps its progress under keys that begin with its name, so the names must keep the
    // keys of one car apart from the game's own and from every other car's.
    registry.extend("controller").check("carName", storableCarName);
    registry.extend("vehicleList").check("vehicles", carKeysApart);

    registry.add<awakeManager>("awakeManager");
    // A negative upgrade price would pay the buyer.
    ComponentType& modifier = registry.add<carModifier>("carModifier");
    for (std::string_view word : storedKeys::kUpgradeWords) modifier.check("P_" + std::string(word), eachEntry(atLeast(0)));
    registry.add<CarUpgrades>("CarUpgrades");
    registry.add<bestTimeLabel>("bestTimeLabel");
    registry.add<settingsMenu>("settingsMenu");
}

}  // namespace redline
