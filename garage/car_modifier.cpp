/*
 * Keeps a car's upgrade levels in step with the store and shows the spoiler and paint they select.
 * Data flows both ways: test() stores one changed level field and then reloads them all, while
 * updateValues overwrites the fields from the store at the start and on each garage frame. Two
 * tables let the same loops serve every upgrade. The store keys are built from the car name in
 * controllerRef, so without it nothing is read or stored.
 */
#include "garage/car_modifier.h"

#include <algorithm>
#include <array>

#include "garage/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

using storedKeys::Upgrade;

// Member pointers to the fields of one upgrade, so that a single loop can handle any upgrade
// instead of repeating its code for each.
struct UpgradeFields {
    bool carModifier::*offered;
    // For spoiler and colour the level is also the index into the list of parts.
    std::int32_t carModifier::*level;
    // Indexed by level; updatePrices sets the entries up to the stored level to 0.
    std::vector<std::int32_t> carModifier::*prices;
};

// Indexed by Upgrade.
constexpr std::array<UpgradeFields, storedKeys::kUpgradeCount> kFields = {{
    {&carModifier::engineUpgrade, &carModifier::I_engineUpgrade, &carModifier::P_engineUpgrade},
    {&carModifier::spoilerUpgrade, &carModifier::I_spoilerUpgrade, &carModifier::P_spoilerUpgrade},
    {&carModifier::nitrusUpgrade, &carModifier::I_nitrusUpgrade, &carModifier::P_nitrusUpgrade},
    {&carModifier::colorUpgrade, &carModifier::I_colorUpgrade, &carModifier::P_colorUpgrade},
    {&carModifier::wheelUpgrade, &carModifier::I_wheelUpgrade, &carModifier::P_wheelUpgrade},
    {&carModifier::handlingUpgrade, &carModifier::I_handlingUpgrade, &carModifier::P_handlingUpgrade},
}};

// The order in which levels are read and compared with the store, and so which one a call stores.
constexpr std::array<Upgrade, storedKeys::kUpgradeCount> kLevelOrder = {
    Upgrade::engine, Upgrade::color, Upgrade::handling, Upgrade::nitrus, Upgrade::spoiler, Upgrade::wheel};

// The enum value is used as the row number without a range check, so a new Upgrade needs its row
// at the matching place in kFields.
const UpgradeFields& fieldsOf(Upgrade upgrade) { return kFields[static_cast<std::size_t>(upgrade)]; }

// A level outside the list of parts (lists and prices that disagree) shows no part at all.
template <typename T>
T* partAt(const std::vector<Ref<T>>& parts, std::int32_t level) {
    // With three parts, levels 0 to 2 pick one, while -1 and 3 give null.
    if (level < 0 || static_cast<std::size_t>(level) >= parts.size()) return nullptr;
    return parts[static_cast<std::size_t>(level)].get();
}

}  // namespace

void carModifier::describe(Describe<carModifier>& d) {
    d.field("controllerRef", &carModifier::controllerRef)
        .field("engineUpgrade", &carModifier::engineUpgrade)
        .field("I_engineUpgrade", &carModifier::I_engineUpgrade)
        .field("P_engineUpgrade", &carModifier::P_engineUpgrade)
        .field("spoilerUpgrade", &carModifier::spoilerUpgrade)
        .field("I_spoilerUpgrade", &carModifier::I_spoilerUpgrade)
        .field("L_spoilerUpgrade", &carModifier::L_spoilerUpgrade)
        .field("P_spoilerUpgrade", &carModifier::P_spoilerUpgrade)
        .field("nitrusUpgrade", &carModifier::nitrusUpgrade)
        .field("I_nitrusUpgrade", &carModifier::I_nitrusUpgrade)
        .field("P_nitrusUpgrade", &carModifier::P_nitrusUpgrade)
        .field("car", &carModifier::car)
        .field("colorUpgrade", &carModifier::colorUpgrade)
        .field("I_colorUpgrade", &carModifier::I_colorUpgrade)
        .field("L_colorUpgrade", &carModifier::L_colorUpgrade)
        .field("P_colorUpgrade", &carModifier::P_colorUpgrade)
        .field("wheelUpgrade", &carModifier::wheelUpgrade)
        .field("I_wheelUpgrade", &carModifier::I_wheelUpgrade)
        .field("L_wheelUpgrade", &carModifier::L_wheelUpgrade)
        .field("P_wheelUpgrade", &carModifier::P_wheelUpgrade)
        .field("handlingUpgrade", &carModifier::handlingUpgrade)
        .field("I_handlingUpgrade", &carModifier::I_handlingUpgrade)
        .field("P_handlingUpgrade", &carModifier::P_handlingUpgrade);
}

bool carModifier::offers(Upgrade upgrade) const { return this->*fieldsOf(upgrade).offered; }
// Returns a reference, so updateValues can write a loaded level straight into the field.
std::int32_t& carModifier::levelField(Upgrade upgrade) { return this->*fieldsOf(upgrade).level; }
std::vector<std::int32_t>& carModifier::priceList(Upgrade upgrade) { return this->*fieldsOf(upgrade).prices; }

// Outside the garage this is the one automatic load, as onFrame polls only there.
void carModifier::onStart() { updateValues(engine()->store()); }

// The garage learns of a level bought on the template by polling: there is no change notification.
void carModifier::onFrame() {
    if (engine()->scenes().activeSceneName() == sceneNames::kGarage) updateValues(engine()->store());
}

// Expects the caller to have changed a level field first: its difference from the store is what
// marks it as the level to keep.
void carModifier::test(KeyValueStore& store) {
    applyUpgrades(store);
    // Reloading all six levels puts back any other changed field that this call did not store.
    updateValues(store);
}

void carModifier::applyUpgrades(KeyValueStore& store) {
    if (!controllerRef) return;
    const std::string& name = controllerRef->carName;
    // Stops at the first difference, so one call stores at most one level. If colour is 2 and
    // wheel is 1 while the store has 0 for both, colour is stored, and the reload in test() sets
    // wheel back to 0.
    for (Upgrade upgrade : kLevelOrder) {
        const std::int32_t level = levelField(upgrade);
        const std::string key = storedKeys::upgradeKey(name, upgrade);
        // An upgrade that was never stored counts as level 0, so a field still at 0 is no change.
        if (level == store.getInt(key, 0)) continue;
        store.setInt(key, level);
        updatePrices(priceList(upgrade), level);
        return;
    }
}

void carModifier::updateValues(const KeyValueStore& store) {
    if (!controllerRef) return;
    const std::string& name = controllerRef->carName;
    // All levels are loaded before the two calls below, which choose spoiler and paint by them.
    for (Upgrade upgrade : kLevelOrder) levelField(upgrade) = store.getInt(storedKeys::upgradeKey(name, upgrade), 0);
    applySpoilerUpgrade();
    applyColorUpgrade();
}

// Hides every spoiler before showing the chosen one, so no earlier choice stays visible. If the
// car offers no spoiler upgrade, the parts stay as they are.
void carModifier::applySpoilerUpgrade() {
    if (!spoilerUpgrade) return;
    for (const auto& spoiler : L_spoilerUpgrade)
        if (spoiler) spoiler->setActive(false);
    if (SceneObject* chosen = partAt(L_spoilerUpgrade, I_spoilerUpgrade)) chosen->setActive(true);
}

// Copies the paint's values into the car's own material, so the entries of L_colorUpgrade stay
// unchanged for later choices. A level without a paint leaves the body as it looks now.
void carModifier::applyColorUpgrade() {
    if (!colorUpgrade || !car) return;
    Material* body = car->getComponent<Material>();
    const Material* paint = partAt(L_colorUpgrade, I_colorUpgrade);
    if (!body || !paint || body == paint) return;
    body->color = paint->color;
    body->emission = paint->emission;
    body->smoothness = paint->smoothness;
}

// Levels 0 .. index become free: the player owns them and may take any of them back.
void carModifier::updatePrices(std::vector<std::int32_t>& givenArray, std::int32_t index) {
    // Level 0 is the starting level, so nothing has been bought and the prices stay.
    if (index <= 0) return;
    // With five prices, index 2 clears the first three; index 7 clears all five, as the minimum
    // keeps the fill inside the list.
    const std::size_t count = std::min(static_cast<std::size_t>(index) + 1, givenArray.size());
    std::fill_n(givenArray.begin(), count, 0);
}

}  // namespace redline
