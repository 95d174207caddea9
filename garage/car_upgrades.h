#pragma once
// The upgrades canvas of the garage. For the selected car it shows a row with one button per upgrade
// type the car offers; a type button replaces that row by a row of level buttons, each labelled
// "selected", "owned" or its price, and a level button buys or takes back that level. The levels and
// prices belong to the carModifier of the selected car's template; money and levels are stored keys.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "garage/stored_keys.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "platform/ui/widgets.h"
#include "race/vehicle_list.h"

namespace redline {

class carModifier;

class CarUpgrades : public Behaviour {
public:
    std::int32_t xPointer = -520;  // reference pixels: x of the next button in the row
    Ref<vehicleList> list;
    Ref<SceneObject> chilldObject;     // parent of the level buttons
    Ref<SceneObject> exitPanelButton;  // hidden while a level row is shown

    // Type buttons: each is also the template of its level buttons, with its price label as a child.
    Ref<SceneObject> engineUpgrade;
    Ref<SceneObject> spoilerUpgrade;
    Ref<SceneObject> nitrusUpgrade;
    Ref<SceneObject> colorUpgrade;
    Ref<SceneObject> wheelUpgrade;
    Ref<SceneObject> handlingUpgrade;

    Ref<TextLabel> enginePrice;
    Ref<TextLabel> spoilerPrice;
    Ref<TextLabel> nitrusPrice;
    Ref<TextLabel> colorPrice;
    Ref<TextLabel> wheelPrice;
    Ref<TextLabel> handlingPrice;

    // Set while the level row of that type is shown; at most one at a time.
    bool engineFlag = false;
    bool spoilerFlag = false;
    bool nitrusFlag = false;
    bool colorFlag = false;
    bool wheelFlag = false;
    bool handlingFlag = false;

    std::vector<Ref<SceneObject>> generatedArray;  // the level buttons of the row shown, if any

    void onCreate() override;
    void onFrame() override;

    void engineUpgradeButton();
    void spoilerUpgradeButton();
    void nitrusUpgradeButton();
    void colorUpgradeButton();
    void wheelUpgradeButton();
    void handlingUpgradeButton();
    void backButton();

    static void describe(Describe<CarUpgrades>& d);

private:
    using Upgrade = storedKeys::Upgrade;

    carModifier* selectedModifier() const;
    void organiseUpgradesPanel();
    void disablePanel();
    void openLevelRow(Upgrade upgrade);
    // One level button: `car` holds the price list, `upgradeType` is the stored level.
    void generateArray(Upgrade upgrade, carModifier& car, const SceneObject& obj, std::size_t i,
                       TextLabel* priceTextBox, std::int32_t upgradeType);
    void buy(Upgrade upgrade, std::int32_t price, std::int32_t k, std::int32_t upgradeType);
    void applyPurchase(Upgrade upgrade, std::int32_t value);
    void refreshCurrentCanvas();
    void destroyLevelButtons();

    std::optional<std::size_t> rowBuiltFor_;  // the car index the type row was last built for
};

}  // namespace redline
