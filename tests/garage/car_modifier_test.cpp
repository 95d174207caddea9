// The car modifier: levels loaded from the store (every frame in the garage, once elsewhere), the
// chosen spoiler and paint shown, one changed level stored per test() and the levels up to it made free.
#include <gtest/gtest.h>

#include "garage/car_modifier.h"
#include "platform/scene/scene.h"
#include "tests/garage/garage_fixture.h"

namespace redline::testing {
namespace {

using storedKeys::Upgrade;

// Handed to car() as its `setUp`, so it runs on the modifier before the tree is cloned into a
// template. Without the two flags the modifier leaves spoilers and paint untouched, whatever the
// store holds.
void offerLooks(carModifier& modifier) {
    modifier.spoilerUpgrade = true;
    modifier.colorUpgrade = true;
    modifier.P_spoilerUpgrade = {0, 500};
    modifier.P_colorUpgrade = {0, 700};
}

class CarModifier : public ::testing::Test, public GarageFixture {
protected:
    SceneObject& place(const Template& car) { return scene().instantiate(car, {}, Quat::identity()); }
};

// The store is empty, so both levels come out as 0. The body starts grey, so red shows that paint
// 0 was really applied and not just left there.
TEST_F(CarModifier, FreshInstallShowsSpoilerAndPaintZero) {
    SceneObject& shown = place(*car("Hatch", 0, offerLooks));
    world.frame();
    EXPECT_EQ(shownSpoiler(shown), 0);
    EXPECT_EQ(bodyColor(shown), kPaintRed);
}

// The keys are the car's name followed by the upgrade word. Nitro is not offered by offerLooks,
// yet its level is loaded as well: the offer flags govern what is shown, not what is read.
TEST_F(CarModifier, FollowsTheStoreEveryFrameInTheGarage) {
    SceneObject& shown = place(*car("Hatch", 0, offerLooks));
    world.frame();
    store().setInt("HatchspoilerUpgrade", 1);
    store().setInt("HatchcolorUpgrade", 1);
    store().setInt("HatchnitrusUpgrade", 3);
    world.frame();
    EXPECT_EQ(shownSpoiler(shown), 1);
    EXPECT_EQ(bodyColor(shown), kPaintBlue);
    EXPECT_EQ(shown.getComponent<carModifier>()->I_nitrusUpgrade, 3);
}

// A plain TEST, because the scene name has to reach the fixture's constructor and the CarModifier
// fixture takes the default garage name.
TEST(CarModifierInARace, LoadsItsLevelsOnlyWhenTheCarStarts) {
    GarageFixture race("superMarioMap");
    race.store().setInt("HatchspoilerUpgrade", 1);
    SceneObject& shown = race.scene().instantiate(*race.car("Hatch", 0, offerLooks), {}, Quat::identity());
    race.world.frame();
    // Written after the first frame has loaded level 1. Three more frames leave both the field and
    // the spoiler at 1, so outside the garage a later change in the store goes unnoticed.
    race.store().setInt("HatchspoilerUpgrade", 0);
    race.world.frames(3);
    EXPECT_EQ(shownSpoiler(shown), 1);
    EXPECT_EQ(shown.getComponent<carModifier>()->I_spoilerUpgrade, 1);
}

TEST_F(CarModifier, LeavesSpoilersAndPaintAloneWhenTheCarDoesNotOfferThem) {
    SceneObject& shown = place(*car("Hatch"));
    shown.findChild("spoilers")->child(0)->setActive(false);
    store().setInt("HatchspoilerUpgrade", 1);
    store().setInt("HatchcolorUpgrade", 1);
    world.frames(2);
    const SceneObject& spoilers = *shown.findChild("spoilers");
    EXPECT_FALSE(spoilers.child(0)->activeSelf());
    EXPECT_TRUE(spoilers.child(1)->activeSelf());
    EXPECT_EQ(bodyColor(shown), kBodyGrey);
}

// The car has two spoilers and two paints, so 5 and -1 are both out of range. The first frame
// applies valid levels, which gives the second something to hide (spoiler 1) and something to keep
// (blue).
TEST_F(CarModifier, StoredLevelBeyondItsPartsShowsNoSpoilerAndKeepsThePaint) {
    store().setInt("HatchspoilerUpgrade", 1);
    store().setInt("HatchcolorUpgrade", 1);
    SceneObject& shown = place(*car("Hatch", 0, offerLooks));
    world.frame();
    store().setInt("HatchspoilerUpgrade", 5);
    store().setInt("HatchcolorUpgrade", -1);
    world.frame();
    EXPECT_EQ(shownSpoiler(shown), -1);
    // shownSpoiler also gives -1 when several spoilers are active. With spoiler 1 known to be
    // hidden, -1 can only mean that none is shown.
    EXPECT_FALSE(shown.findChild("spoilers")->child(1)->activeSelf());
    EXPECT_EQ(bodyColor(shown), kPaintBlue);
}

// One test() call stores a single level. The other changed fields are read back from the store,
// which has no key for them here, so they fall to 0.
TEST_F(CarModifier, TestStoresOnlyTheFirstChangedLevelInEngineColourHandlingNitroSpoilerWheelOrder) {
    struct Case {
        const char* what;
        std::vector<Upgrade> changed;  // each set to level 1
        Upgrade stored;
    };
    const Case cases[] = {
        {"engine before wheel", {Upgrade::wheel, Upgrade::engine}, Upgrade::engine},
        {"colour before spoiler, unlike the field order", {Upgrade::spoiler, Upgrade::color}, Upgrade::color},
        {"handling before nitro", {Upgrade::nitrus, Upgrade::handling}, Upgrade::handling},
        {"spoiler before wheel", {Upgrade::wheel, Upgrade::spoiler}, Upgrade::spoiler},
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index, giving Car0 to Car3. The cases share one
        // store, so each needs its own key prefix.
        const auto name = std::string("Car") + std::to_string(&c - cases);
        const auto carTemplate = car(name, 0, offerLooks);
        carModifier& modifier = modifierOf(*carTemplate);
        for (Upgrade upgrade : c.changed) modifier.levelField(upgrade) = 1;
        modifier.test(store());
        for (Upgrade upgrade : c.changed) {
            const bool isStored = upgrade == c.stored;
            // The default of -1 tells a key that was never written from a stored 0.
            EXPECT_EQ(store().getInt(storedKeys::upgradeKey(name, upgrade), -1), isStored ? 1 : -1) << c.what;
            EXPECT_EQ(modifier.levelField(upgrade), isStored ? 1 : 0) << c.what << ": unstored level reloaded";
        }
    }
}

TEST_F(CarModifier, StoringALevelMakesItAndTheLevelsBelowFree) {
    struct Case {
        std::int32_t level;
        std::vector<std::int32_t> pricesAfter;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 0, 4000}},
        {1, {0, 0, 2000, 3000, 4000}},
        {9, {0, 0, 0, 0, 0}},  // a level beyond the list frees the whole list and no more
    };
    for (const Case& c : cases) {
        const auto name = "Car" + std::to_string(c.level);
        const auto carTemplate =
            car(name, 0, [](carModifier& m) { m.P_engineUpgrade = {500, 1000, 2000, 3000, 4000}; });
        carModifier& modifier = modifierOf(*carTemplate);
        // Level 3 zeroes prices 0 to 3 and keeps 4000. Level 9 is stored as 9, not cut to the last
        // level, while the freeing stops at the end of the five prices.
        modifier.I_engineUpgrade = c.level;
        modifier.test(store());
        EXPECT_EQ(store().getInt(name + "engineUpgrade", -1), c.level);
        EXPECT_EQ(modifier.P_engineUpgrade, c.pricesAfter) << "level " << c.level;
    }
}

// Going back to level 0 is a change like any other and is stored, but the price of level 0 stays
// at 500: freeing applies only from level 1 upwards.
TEST_F(CarModifier, StoringLevelZeroFreesNothing) {
    const auto carTemplate = car("Hatch", 0, [](carModifier& m) { m.P_engineUpgrade = {500, 1000}; });
    carModifier& modifier = modifierOf(*carTemplate);
    // Level 0 must differ from the store to count as changed. With no key stored, a field at 0 is
    // passed over.
    store().setInt("HatchengineUpgrade", 1);
    modifier.I_engineUpgrade = 0;
    modifier.test(store());
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 0);
    EXPECT_EQ(modifier.P_engineUpgrade, (std::vector<std::int32_t>{500, 1000}));
}

TEST_F(CarModifier, CarWithAnEmptyNameUsesTheBareUpgradeWordsAsKeys) {
    store().setInt("spoilerUpgrade", 1);
    SceneObject& shown = place(*car("", 0, offerLooks));
    world.frame();
    EXPECT_EQ(shownSpoiler(shown), 1);
    carModifier& modifier = *shown.getComponent<carModifier>();
    // Spoiler level 1 was loaded from the store by the frame and so is unchanged, which leaves
    // handling as the only level for test() to store.
    modifier.I_handlingUpgrade = 2;
    modifier.test(store());
    EXPECT_EQ(store().getInt("handlingUpgrade", -1), 2);
}

}  // namespace
}  // namespace redline::testing
