#include "garage/car_upgrades.h"

#include <algorithm>
#include <array>
#include <string>

#include "garage/car_modifier.h"
#include "garage/selected_car.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

using storedKeys::Upgrade;

struct TypeWidgets {
    Ref<SceneObject> CarUpgrades::*button;
    Ref<TextLabel> CarUpgrades::*priceLabel;
    bool CarUpgrades::*flag;
};

// Indexed by Upgrade.
constexpr std::array<TypeWidgets, storedKeys::kUpgradeCount> kWidgets = {{
    {&CarUpgrades::engineUpgrade, &CarUpgrades::enginePrice, &CarUpgrades::engineFlag},
    {&CarUpgrades::spoilerUpgrade, &CarUpgrades::spoilerPrice, &CarUpgrades::spoilerFlag},
    {&CarUpgrades::nitrusUpgrade, &CarUpgrades::nitrusPrice, &CarUpgrades::nitrusFlag},
    {&CarUpgrades::colorUpgrade, &CarUpgrades::colorPrice, &CarUpgrades::colorFlag},
    {&CarUpgrades::wheelUpgrade, &CarUpgrades::wheelPrice, &CarUpgrades::wheelFlag},
    {&CarUpgrades::handlingUpgrade, &CarUpgrades::handlingPrice, &CarUpgrades::handlingFlag},
}};

constexpr std::array<Upgrade, storedKeys::kUpgradeCount> kAllUpgrades = {
    Upgrade::engine, Upgrade::spoiler, Upgrade::nitrus, Upgrade::color, Upgrade::wheel, Upgrade::handling};

// Left to right in the type row.
constexpr std::array<Upgrade, storedKeys::kUpgradeCount> kTypeRowOrder = {
    Upgrade::engine, Upgrade::handling, Upgrade::nitrus, Upgrade::wheel, Upgrade::spoiler, Upgrade::color};

constexpr std::int32_t kRowStart = -520;  // reference pixels
constexpr std::int32_t kRowSpacing = 210;

const TypeWidgets& widgetsOf(Upgrade upgrade) { return kWidgets[static_cast<std::size_t>(upgrade)]; }

void placeInRow(SceneObject& button, std::int32_t x) {
    for (UiElement* element : button.getComponents<UiElement>()) element->anchoredPosition = {static_cast<float>(x), 0};
}

std::string levelText(std::int32_t price, bool selected) {
    if (selected) return "selected";
    return price != 0 ? std::to_string(price) : "owned";
}

}  // namespace

void CarUpgrades::describe(Describe<CarUpgrades>& d) {
    d.field("list", &CarUpgrades::list)
        .field("chilldObject", &CarUpgrades::chilldObject)
        .field("exitPanelButton", &CarUpgrades::exitPanelButton)
        .field("engineUpgrade", &CarUpgrades::engineUpgrade)
        .field("spoilerUpgrade", &CarUpgrades::spoilerUpgrade)
        .field("nitrusUpgrade", &CarUpgrades::nitrusUpgrade)
        .field("colorUpgrade", &CarUpgrades::colorUpgrade)
        .field("wheelUpgrade", &CarUpgrades::wheelUpgrade)
        .field("handlingUpgrade", &CarUpgrades::handlingUpgrade)
        .field("enginePrice", &CarUpgrades::enginePrice)
        .field("spoilerPrice", &CarUpgrades::spoilerPrice)
        .field("nitrusPrice", &CarUpgrades::nitrusPrice)
        .field("colorPrice", &CarUpgrades::colorPrice)
        .field("wheelPrice", &CarUpgrades::wheelPrice)
        .field("handlingPrice", &CarUpgrades::handlingPrice)
        .operation("engineUpgradeButton", &CarUpgrades::engineUpgradeButton)
        .operation("spoilerUpgradeButton", &CarUpgrades::spoilerUpgradeButton)
        .operation("nitrusUpgradeButton", &CarUpgrades::nitrusUpgradeButton)
        .operation("colorUpgradeButton", &CarUpgrades::colorUpgradeButton)
        .operation("wheelUpgradeButton", &CarUpgrades::wheelUpgradeButton)
        .operation("handlingUpgradeButton", &CarUpgrades::handlingUpgradeButton)
        .operation("backButton", &CarUpgrades::backButton);
}

void CarUpgrades::onCreate() { organiseUpgradesPanel(); }

// The canvas runs frames only while it is shown; on the first one after the player paged to another
// car, the type row is built again for that car, hiding the types only the previous car offered.
void CarUpgrades::onFrame() {
    if (!generatedArray.empty() || !list) return;
    if (selectedCarIndex(*list, engine()->store()) == rowBuiltFor_) return;
    disablePanel();
    organiseUpgradesPanel();
}

void CarUpgrades::engineUpgradeButton() { openLevelRow(Upgrade::engine); }
void CarUpgrades::spoilerUpgradeButton() { openLevelRow(Upgrade::spoiler); }
void CarUpgrades::nitrusUpgradeButton() { openLevelRow(Upgrade::nitrus); }
void CarUpgrades::colorUpgradeButton() { openLevelRow(Upgrade::color); }
void CarUpgrades::wheelUpgradeButton() { openLevelRow(Upgrade::wheel); }
void CarUpgrades::handlingUpgradeButton() { openLevelRow(Upgrade::handling); }

// The shop works on the template's modifier, not on the car shown on the turntable; a modifier that
// cannot name its car has no stored levels to sell.
carModifier* CarUpgrades::selectedModifier() const {
    if (!list) return nullptr;
    const auto selected = selectedCarIndex(*list, engine()->store());
    const Template* car = selected ? carAt(*list, *selected) : nullptr;
    carModifier* modifier = car ? car->root().getComponent<carModifier>() : nullptr;
    return modifier && modifier->controllerRef ? modifier : nullptr;
}

// Types the car does not offer are left as the scene has them.
void CarUpgrades::organiseUpgradesPanel() {
    xPointer = kRowStart;
    if (list) rowBuiltFor_ = selectedCarIndex(*list, engine()->store());
    const carModifier* modifier = selectedModifier();
    if (!modifier) return;
    for (Upgrade upgrade : kTypeRowOrder) {
        if (!modifier->offers(upgrade)) continue;
        const TypeWidgets& widgets = widgetsOf(upgrade);
        if (SceneObject* button = (this->*widgets.button).get()) {
            button->setActive(true);
            placeInRow(*button, xPointer);
        }
        if (TextLabel* label = (this->*widgets.priceLabel).get()) label->text.clear();
        xPointer += kRowSpacing;
    }
}

void CarUpgrades::disablePanel() {
    for (Upgrade upgrade : kAllUpgrades)
        if (SceneObject* button = (this->*widgetsOf(upgrade).button).get()) button->setActive(false);
}

void CarUpgrades::openLevelRow(Upgrade upgrade) {
    const TypeWidgets& widgets = widgetsOf(upgrade);
    if (this->*widgets.flag) return;
    xPointer = kRowStart;
    carModifier* modifier = selectedModifier();
    const SceneObject* typeButton = (this->*widgets.button).get();
    if (!modifier || !typeButton) return;

    const std::vector<std::int32_t>& prices = modifier->priceList(upgrade);
    const std::int32_t storedLevel =
        engine()->store().getInt(storedKeys::upgradeKey(modifier->controllerRef->carName, upgrade), 0);
    generatedArray.assign(prices.size(), nullptr);
    for (std::size_t i = 0; i < prices.size(); ++i)
        generateArray(upgrade, *modifier, *typeButton, i, (this->*widgets.priceLabel).get(), storedLevel);

    this->*widgets.flag = true;
    disablePanel();
    if (exitPanelButton) exitPanelButton->setActive(false);
}

// The type button is the template of its level buttons: its label is written first so the copy
// carries it.
void CarUpgrades::generateArray(Upgrade upgrade, carModifier& car, const SceneObject& obj, std::size_t i,
                                TextLabel* priceTextBox, std::int32_t upgradeType) {
    const auto level = static_cast<std::int32_t>(i);
    if (priceTextBox) priceTextBox->text = levelText(car.priceList(upgrade)[i], level == upgradeType);

    SceneObject& levelButton = scene()->instantiate(obj, Vec3::zero(), Quat::identity(), chilldObject.get());
    levelButton.transform().setLocalScale(Vec3::one());
    placeInRow(levelButton, xPointer);
    if (Button* button = levelButton.getComponent<Button>()) {
        // The price is read when the button is pressed, so a level made free meanwhile is taken free.
        button->onClick.add([shop = Ref<CarUpgrades>(this), owner = Ref<carModifier>(&car), upgrade, i, upgradeType] {
            if (!shop || !owner || i >= owner->priceList(upgrade).size()) return;
            shop->buy(upgrade, owner->priceList(upgrade)[i], static_cast<std::int32_t>(i), upgradeType);
        });
    }
    levelButton.setActive(true);
    generatedArray[i] = &levelButton;
    xPointer += kRowSpacing;
}

// Two independent rules: a priced level is bought only above the stored level and with the money
// for it; a free level is taken at once, up or down. A free level above the stored one meets both.
void CarUpgrades::buy(Upgrade upgrade, std::int32_t price, std::int32_t k, std::int32_t upgradeType) {
    KeyValueStore& store = engine()->store();
    const std::int32_t money = store.getInt(storedKeys::kCurrency, 0);
    if (upgradeType < k && money >= price) {
        // Money and level as one change: a crash between them must not take the money for nothing.
        store.transaction([&] {
            store.setInt(storedKeys::kCurrency, money - price);
            applyPurchase(upgrade, k);
        });
        refreshCurrentCanvas();
    }
    if (price == 0) {
        applyPurchase(upgrade, k);
        refreshCurrentCanvas();
    }
}

void CarUpgrades::applyPurchase(Upgrade upgrade, std::int32_t value) {
    carModifier* modifier = selectedModifier();
    if (!modifier) return;
    modifier->updateValues(engine()->store());
    modifier->levelField(upgrade) = value;
    modifier->test(engine()->store());
}

void CarUpgrades::refreshCurrentCanvas() {
    for (Upgrade upgrade : kAllUpgrades) {
        bool& flag = this->*widgetsOf(upgrade).flag;
        if (!flag) continue;
        destroyLevelButtons();
        flag = false;
        openLevelRow(upgrade);
        return;
    }
}

void CarUpgrades::backButton() {
    const auto isLive = [](const Ref<SceneObject>& levelButton) { return static_cast<bool>(levelButton); };
    if (std::none_of(generatedArray.begin(), generatedArray.end(), isLive)) return;
    destroyLevelButtons();
    if (exitPanelButton) exitPanelButton->setActive(true);
    organiseUpgradesPanel();
    for (Upgrade upgrade : kAllUpgrades) this->*widgetsOf(upgrade).flag = false;
}

void CarUpgrades::destroyLevelButtons() {
    for (const auto& levelButton : generatedArray)
        if (levelButton) scene()->destroy(*levelButton);
    generatedArray.clear();
}

}  // namespace redline
