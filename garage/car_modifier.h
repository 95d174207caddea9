#pragma once
// Sits on every car template: which upgrade types the car offers, its current level and the price of
// each level per type, and the parts that show a level (one spoiler object per spoiler level, one
// paint per colour level). Levels come from the store; after the upgrades shop has changed one, test()
// stores it and marks it and the levels below it as owned (price 0, in memory only).
//
// The shop works on the template's modifier, which sits in no scene, so the store is handed in.
#include <cstdint>
#include <vector>

#include "garage/stored_keys.h"
#include "platform/render/render_components.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "race/controller.h"

namespace redline {

class KeyValueStore;

class carModifier : public Behaviour {
public:
    Ref<controller> controllerRef;  // its carName forms the stored keys

    bool engineUpgrade = false;
    std::int32_t I_engineUpgrade = 0;
    std::vector<std::int32_t> P_engineUpgrade;  // price per level, level 0 first

    bool spoilerUpgrade = false;
    std::int32_t I_spoilerUpgrade = 0;
    std::vector<Ref<SceneObject>> L_spoilerUpgrade;  // one spoiler object per level
    std::vector<std::int32_t> P_spoilerUpgrade;

    bool nitrusUpgrade = false;
    std::int32_t I_nitrusUpgrade = 0;
    std::vector<std::int32_t> P_nitrusUpgrade;

    Ref<SceneObject> car;  // the body whose material shows the paint
    bool colorUpgrade = false;
    std::int32_t I_colorUpgrade = 0;
    std::vector<Ref<Material>> L_colorUpgrade;  // one paint per level
    std::vector<std::int32_t> P_colorUpgrade;

    bool wheelUpgrade = false;
    std::int32_t I_wheelUpgrade = 0;
    std::vector<Ref<SceneObject>> L_wheelUpgrade;  // one wheel set per level; not shown yet
    std::vector<std::int32_t> P_wheelUpgrade;

    bool handlingUpgrade = false;
    std::int32_t I_handlingUpgrade = 0;
    std::vector<std::int32_t> P_handlingUpgrade;

    void onStart() override;
    void onFrame() override;

    // Called by the shop right after it has set one level field.
    void test(KeyValueStore& store);
    // Reads the six stored levels and shows the chosen spoiler and paint. The shop calls it before it
    // changes a level: a template's modifier sits in no scene, so no frame has refreshed its levels,
    // and applyUpgrades would store whichever stale level it met first instead of the one bought.
    void updateValues(const KeyValueStore& store);
    // Stores the first level field, in the order engine, colour, handling, nitro, spoiler, wheel,
    // that differs from the store; only one per call.
    void applyUpgrades(KeyValueStore& store);

    // The fields of one upgrade type, for the shop.
    bool offers(storedKeys::Upgrade upgrade) const;
    std::int32_t& levelField(storedKeys::Upgrade upgrade);
    std::vector<std::int32_t>& priceList(storedKeys::Upgrade upgrade);

    static void describe(Describe<carModifier>& d);

private:
    void applySpoilerUpgrade();
    void applyColorUpgrade();
    static void updatePrices(std::vector<std::int32_t>& givenArray, std::int32_t index);
};

}  // namespace redline
