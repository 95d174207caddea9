// The upgrades shop: the type row, level rows labelled "selected", "owned" or a price, the two
// purchase rules, free levels taken back, and the way back to the type row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "garage/car_upgrades.h"
#include "platform/scene/scene.h"
#include "tests/garage/garage_fixture.h"

namespace redline::testing {
namespace {

using storedKeys::Upgrade;

// This table and the three below are indexed by the numeric value of Upgrade, in the same order as
// storedKeys::kUpgradeWords: engine, spoiler, nitrus, color, wheel, handling. They have to stay in
// step, since open() uses one index for a button's word, operation and field; a swapped entry
// would make a button open another type's levels.
constexpr std::array kTypeOperations = {&CarUpgrades::engineUpgradeButton,  &CarUpgrades::spoilerUpgradeButton,
                                        &CarUpgrades::nitrusUpgradeButton,  &CarUpgrades::colorUpgradeButton,
                                        &CarUpgrades::wheelUpgradeButton,   &CarUpgrades::handlingUpgradeButton};
// The type buttons as members of the shop. Tests also compare these member pointers to pick out
// one button, as the type row test does for the wheel.
constexpr std::array kButtonFields = {&CarUpgrades::engineUpgrade, &CarUpgrades::spoilerUpgrade,
                                      &CarUpgrades::nitrusUpgrade, &CarUpgrades::colorUpgrade,
                                      &CarUpgrades::wheelUpgrade,  &CarUpgrades::handlingUpgrade};
// Unlike the other three tables these are members of the car's modifier: the flags that say which
// types a car offers.
constexpr std::array kOfferFields = {&carModifier::engineUpgrade, &carModifier::spoilerUpgrade,
                                     &carModifier::nitrusUpgrade, &carModifier::colorUpgrade,
                                     &carModifier::wheelUpgrade,  &carModifier::handlingUpgrade};
constexpr std::array kPriceFields = {&CarUpgrades::enginePrice, &CarUpgrades::spoilerPrice,
                                     &CarUpgrades::nitrusPrice, &CarUpgrades::colorPrice,
                                     &CarUpgrades::wheelPrice,  &CarUpgrades::handlingPrice};

// Builds a shop canvas around the garage fixture. A test makes its cars, calls open() once per
// scene, opens a type's level row through its operation or button, and then uses press() to take a
// level. The helpers below read the shop's own fields, so they show the row as it stands at the
// time of the call.
class Shop : public ::testing::Test, public GarageFixture {
protected:
    // The shop for `cars`; each type button is bound to its own operation, as the scene binds it.
    // `beforeCreate` may change the scene before the shop sees it.
    CarUpgrades& open(std::vector<std::shared_ptr<const Template>> cars,
                      const std::function<void(CarUpgrades&)>& beforeCreate = {}) {
        SceneObject& canvas = scene().createObject("upgrades");
        canvas.setActive(false);  // fields first: the shop builds its type row when it is created
        levels = &scene().createObject("levels", &canvas);
        exit = &scene().createObject("exit", &canvas);
        // The list sits on the same canvas as the shop and holds the templates themselves. Levels
        // are therefore bought on a template's modifier, not on a car placed in the scene.
        auto& list = canvas.addComponent<vehicleList>();
        list.vehicles = std::move(cars);
        auto& shop = canvas.addComponent<CarUpgrades>();
        shop.list = &list;
        shop.chilldObject = levels;
        shop.exitPanelButton = exit;
        for (std::size_t t = 0; t < storedKeys::kUpgradeCount; ++t) {
            SceneObject& button = scene().createObject(std::string(storedKeys::kUpgradeWords[t]), &canvas);
            // The operation is captured by value because the loop moves on before any click. The
            // component handed to the callback is the shop named in the bind, which is what makes
            // the downcast valid.
            button.addComponent<Button>().onClick.bind(shop, "type", [op = kTypeOperations[t]](Component& c) {
                (static_cast<CarUpgrades&>(c).*op)();
            });
            auto& price = scene().createObject("price", &button).addComponent<TextLabel>();
            // A marker text. The shop blanks the label of a type it places, so a label still
            // holding this belongs to a type it left alone.
            price.text = "as the scene has it";
            shop.*kButtonFields[t] = &button;
            shop.*kPriceFields[t] = &price;
        }
        // Runs once all fields are set but before the canvas is active, so a test can choose which
        // buttons start hidden before the type row is built.
        if (beforeCreate) beforeCreate(shop);
        canvas.setActive(true);
        return shop;
    }

    static SceneObject& typeButton(CarUpgrades& shop, Upgrade upgrade) {
        return *(shop.*kButtonFields[static_cast<std::size_t>(upgrade)]);
    }
    // The horizontal place in a row. The tests expect 0 for a type button that the shop has not
    // placed.
    static float rowX(const SceneObject& button) { return button.getComponent<Button>()->anchoredPosition.x; }

    // Labels in level order, since the index in generatedArray is the level. Buying a level
    // rebuilds the row, so call this again after each press and do not keep the old result.
    static std::vector<std::string> levelLabels(const CarUpgrades& shop) {
        std::vector<std::string> labels;
        for (const auto& button : shop.generatedArray)
            labels.push_back(button->findChild("price")->getComponent<TextLabel>()->text);
        return labels;
    }

    // Clicks the button of one level in the open row, then runs a frame, so that child counts and
    // cars in the scene are read after the purchase has taken effect. A level outside the row
    // makes at() throw. A failed ASSERT returns from this helper only; the calling test goes on.
    void press(CarUpgrades& shop, std::size_t level) {
        ASSERT_TRUE(shop.generatedArray.at(level)->getComponent<Button>()->click());
        world.frame();
    }

    // Both are null until open() has run, and point into the newest canvas after each further
    // call.
    SceneObject* levels = nullptr;
    SceneObject* exit = nullptr;
};

// Engine levels priced 0, 1000, 2000 and 3000.
void sellEngines(carModifier& m) {
    // The flag puts the engine in the type row. The prices are indexed by level, and a price of 0
    // marks a level that is free from the start.
    m.engineUpgrade = true;
    m.P_engineUpgrade = {0, 1000, 2000, 3000};
}

// Slots start at -520 and lie 210 apart, filled in the order engine, handling, nitro, wheel,
// spoiler, colour, which is not the order of Upgrade. A type that is not offered takes no slot:
// with only colour and nitro, nitro gets -520 and colour -310.
TEST_F(Shop, TypeRowPlacesTheOfferedTypesWithoutGapsAndLeavesTheOthersAlone) {
    struct Case {
        const char* what;
        std::vector<Upgrade> offered;
        std::vector<std::pair<Upgrade, float>> placed;
    };
    const Case cases[] = {
        {"all six",
         {Upgrade::engine, Upgrade::spoiler, Upgrade::nitrus, Upgrade::color, Upgrade::wheel, Upgrade::handling},
         {{Upgrade::engine, -520}, {Upgrade::handling, -310}, {Upgrade::nitrus, -100}, {Upgrade::wheel, 110},
          {Upgrade::spoiler, 320}, {Upgrade::color, 530}}},
        {"colour and nitro", {Upgrade::color, Upgrade::nitrus}, {{Upgrade::nitrus, -520}, {Upgrade::color, -310}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        // Each case opens a fresh scene, so no canvas or button of the case before is left beside
        // the new shop.
        world.engine().scenes().openEmptyScene("awakeScene");
        // Capturing the case by reference is fine because car() calls this before it returns.
        const auto offer = [&c](carModifier& m) {
            for (Upgrade upgrade : c.offered) m.*kOfferFields[static_cast<std::size_t>(upgrade)] = true;
        };
        // Every button starts hidden except the wheel's, so "left alone" is visible both ways.
        CarUpgrades& shop = open({car("Hatch", 0, offer)}, [](CarUpgrades& s) {
            for (auto button : kButtonFields) (s.*button)->setActive(button == &CarUpgrades::wheelUpgrade);
        });
        for (std::size_t t = 0; t < storedKeys::kUpgradeCount; ++t) {
            const auto upgrade = static_cast<Upgrade>(t);
            const SceneObject& button = typeButton(shop, upgrade);
            const auto placed =
                std::find_if(c.placed.begin(), c.placed.end(), [&](const auto& p) { return p.first == upgrade; });
            // A type missing from `placed` must keep what open() gave it: its visibility, x at 0
            // and the marker text. Only the wheel starts visible, so it is the one button that may
            // be active without being offered.
            const bool offered = placed != c.placed.end();
            EXPECT_EQ(button.activeSelf(), offered || upgrade == Upgrade::wheel) << c.what << ": " << button.name();
            EXPECT_EQ(rowX(button), offered ? placed->second : 0) << c.what << ": " << button.name();
            EXPECT_EQ((shop.*kPriceFields[t])->text, offered ? "" : "as the scene has it") << c.what;
        }
    }
}

// With nothing stored the current level is 0, hence "selected" in the first place and prices after
// it. Opening a level row also hides the type's button and the exit button and raises the type's
// flag.
TEST_F(Shop, LevelRowShowsSelectedAndPricesAndOpensOnlyOnce) {
    CarUpgrades& shop = open({car("Hatch", 0, sellEngines)});
    shop.engineUpgradeButton();
    EXPECT_EQ(levelLabels(shop), (std::vector<std::string>{"selected", "1000", "2000", "3000"}));
    for (std::size_t i = 0; i < 4; ++i) {
        // The same spacing as the type row: -520, -310, -100 and 110 for levels 0 to 3.
        EXPECT_EQ(rowX(*shop.generatedArray[i]), -520.0f + 210.0f * static_cast<float>(i));
        EXPECT_EQ(shop.generatedArray[i]->parent(), levels);
        EXPECT_TRUE(shop.generatedArray[i]->activeSelf());
    }
    EXPECT_TRUE(shop.engineFlag);
    EXPECT_FALSE(typeButton(shop, Upgrade::engine).activeSelf());
    EXPECT_FALSE(exit->activeSelf());

    // Keeps the identity of the four buttons, not their looks. A rebuilt row would carry the same
    // labels but be made of other objects.
    const auto first = shop.generatedArray;
    shop.engineUpgradeButton();
    world.frame();
    EXPECT_EQ(shop.generatedArray, first) << "pressing the open type again does nothing";
    EXPECT_EQ(levels->childCount(), 4u);
}

TEST_F(Shop, BuysUpwardsWithMoneyAndTakesFreeLevelsBackForNothing) {
    const auto hatch = car("Hatch", 0, sellEngines);
    CarUpgrades& shop = open({hatch});
    store().setInt("currency", 9000000);
    shop.engineUpgradeButton();

    // Only the chosen level's price is taken: 9000000 - 2000, without the 1000 of the skipped
    // level 1. Level 1 is free from then on all the same.
    press(shop, 2);
    EXPECT_EQ(store().getInt("currency", -1), 8998000);
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 2);
    EXPECT_EQ(levelLabels(shop), (std::vector<std::string>{"owned", "owned", "selected", "3000"}));
    EXPECT_EQ(levels->childCount(), 4u) << "the row is rebuilt in place";

    // Level 1 lies below the current level and now costs 0, so it is taken back without payment.
    // The stored level drops to 1, while level 2 stays "owned" because its price remains 0.
    press(shop, 1);
    EXPECT_EQ(store().getInt("currency", -1), 8998000);
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 1);
    EXPECT_EQ(levelLabels(shop), (std::vector<std::string>{"owned", "selected", "owned", "3000"}));

    // One unit short of level 3, so neither the money nor the stored level may move.
    store().setInt("currency", 2999);
    press(shop, 3);
    EXPECT_EQ(store().getInt("currency", -1), 2999);
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 1);
}

// The store keeps the current level but not the prices set to 0 by earlier purchases. A new
// template has its authored prices again, so level 1 shows 1000 although level 2 is in use.
TEST_F(Shop, AfterARestartOnlyTheLevelsFreeFromTheStartAreFree) {
    store().setInt("HatchengineUpgrade", 2);
    store().setInt("currency", 9000000);
    CarUpgrades& shop = open({car("Hatch", 0, sellEngines)});
    shop.engineUpgradeButton();
    EXPECT_EQ(levelLabels(shop), (std::vector<std::string>{"owned", "1000", "selected", "3000"}));
    // Level 1 is below the current level and not free, so it meets neither rule: there is money
    // enough, yet nothing is charged or stored. Level 0, pressed next, costs 0 and is taken back.
    press(shop, 1);
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 2);
    EXPECT_EQ(store().getInt("currency", -1), 9000000);
    press(shop, 0);
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 0);
}

TEST_F(Shop, BuysWithExactlyThePriceButNotOneUnitShort) {
    const std::pair<std::int32_t, bool> cases[] = {{1000, true}, {999, false}};
    for (const auto& [money, bought] : cases) {
        // A new store and scene per case, so the level and money of the first purchase cannot
        // reach the second. The store is replaced first because store() returns whichever one is
        // in force.
        world.engine().setStore(KeyValueStore::inMemory());
        world.engine().scenes().openEmptyScene("awakeScene");
        store().setInt("currency", money);
        CarUpgrades& shop = open({car("Hatch", 0, sellEngines)});
        shop.engineUpgradeButton();
        press(shop, 1);
        // With 1000 the price leaves exactly 0. With 999 the money stays and the level key is
        // never written, which the default of -1 shows.
        EXPECT_EQ(store().getInt("currency", -1), bought ? 0 : money) << money;
        EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), bought ? 1 : -1) << money;
    }
}

// Level 1 is above the current level and 700 covers its price of 0, so the buying rule applies;
// being free, it also meets the rule for free levels. Both act on one press, and the end state
// must match a single purchase: money unchanged, level 1 stored and a row of three.
TEST_F(Shop, AFreeLevelAboveTheCurrentOneMeetsBothRulesAndEndsAsIfBoughtOnce) {
    CarUpgrades& shop = open({car("Hatch", 0, [](carModifier& m) {
        m.nitrusUpgrade = true;
        m.P_nitrusUpgrade = {0, 0, 500};
    })});
    store().setInt("currency", 700);
    shop.nitrusUpgradeButton();
    press(shop, 1);
    EXPECT_EQ(store().getInt("currency", -1), 700);
    EXPECT_EQ(store().getInt("HatchnitrusUpgrade", -1), 1);
    EXPECT_EQ(levelLabels(shop), (std::vector<std::string>{"owned", "selected", "500"}));
    EXPECT_EQ(levels->childCount(), 3u) << "both rebuilds destroy the row they replace";
    // Rebuilding the row does not close it, so the flag stays up.
    EXPECT_TRUE(shop.nitrusFlag);
}

TEST_F(Shop, BackReturnsToTheTypeRowOnlyFromALevelRow) {
    CarUpgrades& shop = open({car("Hatch", 0, sellEngines)});
    // A marker position. Placing the type row again would move the button to -520, so 42 still
    // being there proves that the first backButton() did nothing.
    typeButton(shop, Upgrade::engine).getComponent<Button>()->anchoredPosition.x = 42;
    shop.backButton();
    EXPECT_EQ(rowX(typeButton(shop, Upgrade::engine)), 42) << "no row open: nothing";

    shop.engineUpgradeButton();
    shop.backButton();
    // The level buttons are counted only after a frame has passed since the row was closed.
    world.frame();
    EXPECT_TRUE(shop.generatedArray.empty());
    EXPECT_EQ(levels->childCount(), 0u);
    EXPECT_FALSE(shop.engineFlag);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(typeButton(shop, Upgrade::engine).activeSelf());
    EXPECT_EQ(rowX(typeButton(shop, Upgrade::engine)), -520);
    EXPECT_EQ(shop.enginePrice->text, "");
}

// The placed car and the template have separate modifiers, linked only by the store. The purchase
// changes the template's modifier and stores the level; the placed car's modifier reads it in the
// frame that press() runs. Both levels cost 0, so no money has to be stored.
TEST_F(Shop, TheCarOnTheTurntableFollowsALevelBoughtOnItsTemplateWithinAFrame) {
    const auto hatch = car("Hatch", 0, [](carModifier& m) {
        m.spoilerUpgrade = true;
        m.P_spoilerUpgrade = {0, 0};
    });
    SceneObject& shown = scene().instantiate(*hatch, {}, Quat::identity());
    CarUpgrades& shop = open({hatch});
    world.frame();
    EXPECT_EQ(shownSpoiler(shown), 0);
    shop.spoilerUpgradeButton();
    press(shop, 1);
    EXPECT_EQ(shownSpoiler(shown), 1);
    EXPECT_EQ(shownSpoiler(hatch->root()), 1) << "the template shows it too";
}

TEST_F(Shop, ALevelBoughtInALaterRunIsStoredAndKeepsTheLevelsBoughtBefore) {
    // An earlier run bought engine level 2; the template's modifier still holds its authored levels.
    store().setInt("HatchengineUpgrade", 2);
    store().setInt("currency", 9000000);
    CarUpgrades& shop = open({car("Hatch", 0, [](carModifier& m) {
        sellEngines(m);
        m.colorUpgrade = true;
        m.P_colorUpgrade = {0, 700, 1500};
    })});
    // The purchase must start from the stored levels. test() stores just the first changed level
    // and looks at the engine before the colour, so an engine field still at its authored 0 would
    // be stored over the 2 and the colour level would be lost.
    shop.colorUpgradeButton();
    press(shop, 2);
    EXPECT_EQ(store().getInt("HatchcolorUpgrade", -1), 2);
    EXPECT_EQ(store().getInt("HatchengineUpgrade", -1), 2);
    // Level 2's own price of 1500 is charged; the 700 of level 1 is not added.
    EXPECT_EQ(store().getInt("currency", -1), 9000000 - 1500);
}

TEST_F(Shop, TheTypeRowFollowsTheCarShownWhenTheCanvasOpensAgain) {
    const auto engineOnly = car("Hatch", 0, sellEngines);
    const auto allSix = car("Hyper", 0, [](carModifier& m) {
        for (auto offered : kOfferFields) m.*offered = true;
        m.P_handlingUpgrade = {0, 900};
    });
    CarUpgrades& shop = open({engineOnly, allSix}, [](CarUpgrades& s) {
        for (auto button : kButtonFields) (s.*button)->setActive(false);  // as the garage scene has them
    });
    SceneObject& canvas = shop.object();
    // Lists the visible types in the order of Upgrade, not from left to right, so the expected
    // rows below are not sorted by x.
    const auto shownTypes = [&] {
        std::vector<std::pair<std::string, float>> shown;
        for (std::size_t t = 0; t < storedKeys::kUpgradeCount; ++t)
            if (typeButton(shop, static_cast<Upgrade>(t)).activeSelf())
                shown.emplace_back(storedKeys::kUpgradeWords[t], rowX(typeButton(shop, static_cast<Upgrade>(t))));
        return shown;
    };
    using Row = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(shownTypes(), (Row{{"engineUpgrade", -520}}));

    // Closed, paged to the Hyper on the car selection canvas, opened again.
    canvas.setActive(false);
    // "pointer" is the index of the car shown in the shop's list: 0 is the Hatch, 1 the Hyper. It
    // is changed while the canvas is closed, so the new type row has to come from the reopening.
    store().setInt("pointer", 1);
    canvas.setActive(true);
    world.frame();
    EXPECT_EQ(shownTypes(), (Row{{"engineUpgrade", -520}, {"spoilerUpgrade", 320}, {"nitrusUpgrade", -100},
                                 {"colorUpgrade", 530}, {"wheelUpgrade", 110}, {"handlingUpgrade", -310}}));
    store().setInt("currency", 900);
    // Clicks the real button instead of calling the operation, so this also covers a button that
    // was hidden when the shop was first created.
    ASSERT_TRUE(typeButton(shop, Upgrade::handling).getComponent<Button>()->click());
    press(shop, 1);
    EXPECT_EQ(store().getInt("HyperhandlingUpgrade", -1), 1) << "a type only the Hyper offers can be bought";
    // Closes the level row first, so that the canvas is closed from the type row, as it was the
    // first time.
    shop.backButton();

    canvas.setActive(false);
    store().setInt("pointer", 0);
    canvas.setActive(true);
    world.frame();
    EXPECT_EQ(shownTypes(), (Row{{"engineUpgrade", -520}})) << "the Hyper's other types leave with it";
}

TEST_F(Shop, AKillDuringAnUpgradePurchaseLeavesTheMoneyAndTheLevelAsTheyWere) {
    for (const char* killAt : {"currency", "HatchengineUpgrade"}) {  // between the two writes, and after the last
        // The folder is named after the test, so both rounds use the same one. scratchStore()
        // empties it, and the second round does not see the first one's file.
        const auto dir = scratchStore();
        // The store is opened inside the child process, and the parent opens the folder only after
        // the child has ended. What the parent reads is therefore what reached the disk.
        const int status = inChildProcess([&] {
            world.engine().setStore(KeyValueStore::open(dir));
            store().setInt("currency", 9000000);
            CarUpgrades& shop = open({car("Hatch", 0, sellEngines)});
            shop.engineUpgradeButton();
            // Armed after the starting money is written; set any earlier, the "currency" case
            // would fire on that write instead of the purchase.
            killAtWriteOf(store(), killAt);
            press(shop, 2);
        });
        // The child must have died from a signal. A normal exit would mean that the kill point was
        // not reached, and the checks below would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
        auto saved = KeyValueStore::open(dir);
        // The old money and the missing level are expected even when the kill comes at the second
        // write. The two values must reach the disk together or not at all, so no money is lost
        // without its level.
        EXPECT_EQ(saved->getInt("currency"), 9000000) << "killed at " << killAt;
        EXPECT_EQ(saved->getInt("HatchengineUpgrade", -1), -1) << "killed at " << killAt;
    }
}

}  // namespace
}  // namespace redline::testing
