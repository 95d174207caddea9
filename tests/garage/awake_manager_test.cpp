// The garage scene: money labels from before the visit's reset, buying the shown car, paging without
// wrap, the canvases, the camera glide and the turntable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "garage/awake_manager.h"
#include "platform/scene/scene.h"
#include "tests/garage/garage_fixture.h"

namespace redline::testing {
namespace {

// Builds a garage scene from bare objects, presses its buttons by calling the manager's methods
// and checks labels, canvases, the shown car and the stored values. open() lays out one visit and
// activates the manager, and a frame then lets the visit's money and labels settle. The store
// belongs to the engine and outlives a scene, so a later visit sees what an earlier one saved
// unless the test swaps the store. The glide and the turntable are checked by running frames of a
// known length.
constexpr float kStep = 0.02f;  // s, the test content's physics step

class Garage : public ::testing::Test, public GarageFixture {
protected:
    // Builds one visit in the current scene and points the fixture's fields at its objects. After
    // openEmptyScene() the test must call it again, because those fields and the returned manager
    // belong to the scene that was left.
    awakeManager& open(std::vector<std::shared_ptr<const Template>> cars) {
        const auto object = [this](const char* name) { return &scene().createObject(name); };
        const auto label = [this](const char* name) { return &scene().createObject(name).addComponent<TextLabel>(); };
        mainCanvas = object("main");
        selectCanvas = object("select");
        mapCanvas = object("maps");
        upgradesCanvas = object("upgrades");
        buy = object("buy");
        start = object("start");
        camera = object("camera");
        finalMark = object("final mark");
        // The camera is created at the origin and this mark lies 2 up and 10 along z, so a glide
        // of a fifth of the way reads as {0, 0.4, 2}. The start mark stays at the origin, where
        // the camera begins.
        finalMark->transform().setPosition({0, 2, 10});
        startMark = object("start mark");
        turntable = object("turntable");
        // A heading other than zero shows that turning adds to the angle the scene gave, and does
        // not start over from 0.
        turntable->transform().setEulerAngles({0, 30, 0});

        SceneObject& host = scene().createObject("garage");
        host.setActive(false);  // fields first: the garage sets itself up when it is created
        auto& list = host.addComponent<vehicleList>();
        list.vehicles = std::move(cars);
        auto& manager = host.addComponent<awakeManager>();
        manager.listOfVehicles = &list;
        manager.DeafaultCanvas = mainCanvas;
        manager.vehicleSelectCanvas = selectCanvas;
        manager.mapSelectorCanvas = mapCanvas;
        manager.upgradesCanvas = upgradesCanvas;
        manager.DeafaultCanvasCurrency = mainMoney = label("main money");
        manager.upgradesCurrency = upgradesMoney = label("upgrades money");
        manager.currency = selectMoney = label("select money");
        manager.carInfo = carInfo = label("car info");
        manager.buyButton = buy;
        manager.startButton = start;
        manager.CameraObject = camera;
        manager.finalCameraPosition = finalMark;
        manager.startCameraPosition = startMark;
        manager.toRotate = turntable;
        manager.storeNotice = storeNotice = label("store notice");
        // Activation is what sets the garage up, so it has to come after the last field. The
        // canvas test relies on this and checks the canvases before a frame has run.
        host.setActive(true);
        return manager;
    }

    // Each car costs 1000, which is the price seen in labels such as "C 1 1000".
    std::vector<std::shared_ptr<const Template>> cars(std::initializer_list<const char*> names) {
        std::vector<std::shared_ptr<const Template>> list;
        for (const char* name : names) list.push_back(car(name, 1000));
        return list;
    }

    // Asks for the "Player" tag and for the turntable as parent, so a car that was created but
    // placed elsewhere in the scene does not pass as shown.
    std::string shownCar() {
        const SceneObject* shown = scene().findWithTag("Player");
        return shown && shown->parent() == turntable ? shown->name() : "(none on the turntable)";
    }

    SceneObject *mainCanvas = nullptr, *selectCanvas = nullptr, *mapCanvas = nullptr, *upgradesCanvas = nullptr;
    SceneObject *buy = nullptr, *start = nullptr, *camera = nullptr, *finalMark = nullptr, *startMark = nullptr;
    SceneObject* turntable = nullptr;
    TextLabel *mainMoney = nullptr, *upgradesMoney = nullptr, *selectMoney = nullptr, *carInfo = nullptr;
    TextLabel* storeNotice = nullptr;
};

TEST_F(Garage, DollarLabelsShowTheMoneyFromBeforeEachVisitsReset) {
    awakeManager& garage = open({car("Hatch", 1000)});
    world.frame();
    // The store is empty at the start of the first visit, so the labels read 0 although 9000000 is
    // stored by the end of the same frame. The select label puts a "0" in front of the number,
    // hence "00" here and "08999000" after a purchase for 1000.
    EXPECT_EQ(mainMoney->text, "$0");
    EXPECT_EQ(upgradesMoney->text, "$0");
    EXPECT_EQ(selectMoney->text, "00");
    EXPECT_EQ(store().getInt("currency", -1), 9000000);

    garage.BuyButton();
    EXPECT_EQ(selectMoney->text, "08999000");
    EXPECT_EQ(mainMoney->text, "$0") << "a purchase leaves the $ labels alone";
    EXPECT_EQ(upgradesMoney->text, "$0");

    // The store carries over into the new scene. The second visit therefore shows the 8999000 left
    // by the purchase, and then sets the money back to 9000000.
    world.engine().scenes().openEmptyScene("awakeScene");
    open({car("Hatch", 1000)});
    world.frame();
    EXPECT_EQ(mainMoney->text, "$8999000");
    EXPECT_EQ(store().getInt("currency", -1), 9000000);
}

TEST_F(Garage, AKillDuringACarPurchaseLeavesTheMoneyAndTheCarAsTheyWere) {
    for (const char* killAt : {"currency", "Hatch"}) {  // between the two writes, and after the last
        const auto dir = scratchStore();
        // The kill ends the whole process, so the purchase runs in a child and the parent looks at
        // what is left in the folder. The child opens its own store there, and the two share
        // nothing but the files.
        const int status = inChildProcess([&] {
            world.engine().setStore(KeyValueStore::open(dir));
            awakeManager& garage = open({car("Hatch", 1000)});
            world.frame();  // the visit's money
            // Armed after the first frame, because that frame writes "currency" itself and would
            // set off the kill before the purchase had begun.
            killAtWriteOf(store(), killAt);
            garage.BuyButton();
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
        auto saved = KeyValueStore::open(dir);
        // Both kill points expect the state from before the purchase, even the one at the last
        // write. The money and the car must reach the disk together or not at all.
        EXPECT_EQ(saved->getInt("currency"), 9000000) << "killed at " << killAt;
        EXPECT_EQ(saved->getString("Hatch"), "") << "killed at " << killAt;
    }
}

TEST_F(Garage, TellsThePlayerOnceThatProgressWillNotBeSaved) {
    const auto dir = scratchStore();
    // An output stream does not create missing folders, so the parent must exist before the file
    // is written. The stream is a temporary that closes at the end of its statement, and the file
    // is complete when the store tries to use its path as a folder.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "a file where the data folder should be";
    world.engine().setStore(KeyValueStore::open(dir / "file"));
    open({car("Hatch", 1000)});
    world.frame();
    EXPECT_EQ(storeNotice->text,
              "Progress will not be saved this time: the folder for saved progress cannot be created.");

    world.engine().scenes().openEmptyScene("awakeScene");
    open({car("Hatch", 1000)});
    world.frame();
    EXPECT_EQ(storeNotice->text, "") << "the next visit does not repeat it";

    world.engine().setStore(KeyValueStore::inMemory());
    world.engine().scenes().openEmptyScene("awakeScene");
    open({car("Hatch", 1000)});
    world.frame();
    EXPECT_EQ(storeNotice->text, "") << "a healthy store says nothing";
}

TEST_F(Garage, BuysTheShownCarOnlyWithEnoughMoney) {
    struct Case {
        std::int32_t price;
        bool bought;
        std::int32_t moneyAfter;
        const char* info;
    };
    // The two prices sit on either side of the visit's money: 9000000 can just be paid and leaves
    // 0, while one more is refused and changes nothing.
    const Case cases[] = {
        {9000000, true, 0, "Owned"},
        {9000001, false, 9000000, "Hatch 1 9000001"},
    };
    for (const Case& c : cases) {
        // A new store per case keeps the first purchase from counting as ownership in the second.
        // It must be in place before open(), since the garage reads its money and cars from it.
        world.engine().setStore(KeyValueStore::inMemory());
        world.engine().scenes().openEmptyScene("awakeScene");
        awakeManager& garage = open({car("Hatch", c.price)});
        world.frame();
        garage.BuyButton();
        EXPECT_EQ(store().getInt("currency", -1), c.moneyAfter) << c.price;
        // Ownership is stored as the car's name under a key of that same name.
        EXPECT_EQ(store().getString("Hatch"), c.bought ? "Hatch" : "") << c.price;
        EXPECT_EQ(carInfo->text, c.info);
        EXPECT_EQ(start->activeSelf(), c.bought);
        EXPECT_EQ(buy->activeSelf(), !c.bought);
    }
}

TEST_F(Garage, PagesWithinTheListAndStoresTheIndex) {
    awakeManager& garage = open(cars({"A", "B", "C"}));
    world.frame();
    garage.leftButton();
    // The default of -1 tells an index that was never written from a stored 0.
    EXPECT_EQ(store().getInt("pointer", -1), -1) << "paging before the first car writes nothing";
    EXPECT_EQ(shownCar(), "A");
    // The first two presses go from A to C, and the third finds no further car, so the index stays
    // at 2 and does not wrap to 0.
    for (int i = 0; i < 3; ++i) garage.rightButton();
    world.frame();
    EXPECT_EQ(garage.vehiclePointer, 2);
    EXPECT_EQ(store().getInt("pointer", -1), 2);
    EXPECT_EQ(shownCar(), "C");
    EXPECT_EQ(turntable->childCount(), 1u) << "each page destroys the car it replaces";
    EXPECT_EQ(carInfo->text, "C 1 1000");
    garage.leftButton();
    EXPECT_EQ(store().getInt("pointer", -1), 1);
    EXPECT_EQ(shownCar(), "B");
}

TEST_F(Garage, WithOneCarNeitherPagingButtonDoesAnything) {
    awakeManager& garage = open(cars({"Only"}));
    world.frame();
    const SceneObject* shown = scene().findWithTag("Player");
    garage.rightButton();
    garage.leftButton();
    world.frame();
    // Compares the object and not its name, so replacing the car by a new copy of itself would be
    // noticed.
    EXPECT_EQ(scene().findWithTag("Player"), shown);
    EXPECT_EQ(store().getInt("pointer", -1), -1);
}

TEST_F(Garage, StartsWithTheStoredCarAndTheFirstCarForAnIndexOutsideTheList) {
    const std::pair<std::int32_t, const char*> cases[] = {{2, "C"}, {7, "A"}, {-1, "A"}};
    for (const auto& [stored, expected] : cases) {
        world.engine().scenes().openEmptyScene("awakeScene");
        // Written before open(), because the garage picks its first car while it is being set up.
        // 7 lies past the end of the three cars and -1 before the start, and both fall back to A.
        store().setInt("pointer", stored);
        open(cars({"A", "B", "C"}));
        world.frame();
        EXPECT_EQ(shownCar(), expected) << stored;
        EXPECT_EQ(carInfo->text, std::string(expected) + " 1 1000") << stored;
    }
}

TEST_F(Garage, CarWithAnEmptyNameReadsAsOwnedOnAFreshStore) {
    open({car("", 5000)});
    world.frame();
    EXPECT_EQ(carInfo->text, "Owned");
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
}

TEST_F(Garage, CanvasButtonsShowOneCanvasAndSteerTheGlide) {
    awakeManager& garage = open(cars({"A"}));
    EXPECT_TRUE(mainCanvas->activeSelf());
    EXPECT_FALSE(selectCanvas->activeSelf());
    EXPECT_FALSE(mapCanvas->activeSelf());
    EXPECT_TRUE(upgradesCanvas->activeSelf()) << "left as the scene has it";

    const auto shown = [&] {
        return std::vector<bool>{mainCanvas->activeSelf(), selectCanvas->activeSelf(), mapCanvas->activeSelf(),
                                 upgradesCanvas->activeSelf()};
    };
    garage.DeafaultCanvasStartButton();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(garage.startToFinal);
    EXPECT_FALSE(garage.finalToStart);
    garage.upgradesCanvasButton();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    // From here on the upgrades canvas stays on from the press before: this button and the next
    // one switch the other three canvases and leave it alone.
    garage.vehicleSelectCanvasStartButton();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(garage.startToFinal);
    EXPECT_TRUE(garage.finalToStart);
    garage.startGameButton();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(Garage, CameraGlidesAFractionOfTheRemainingWayPerStep) {
    struct Case {
        float lerpTime;
        Vec3 afterOneStep;
    };
    // The share covered in a step is lerpTime × step, held to 1. A rate of 50 gives exactly 1 and
    // lands on the mark; 500 would give 10 and overshoot without the limit.
    const Case cases[] = {
        {0, {0, 0, 0}},             // stays where it is
        {10, {0, 0.4f, 2}},         // 10/s × 0.02 s = a fifth of the way
        {1 / kStep, {0, 2, 10}},    // on its mark in one step
        {500, {0, 2, 10}},          // and no further
    };
    for (const Case& c : cases) {
        world.engine().scenes().openEmptyScene("awakeScene");
        awakeManager& garage = open(cars({"A"}));
        garage.lerpTime = c.lerpTime;
        garage.DeafaultCanvasStartButton();
        world.frame(kStep);
        const Vec3 at = camera->transform().position();
        EXPECT_NEAR(at.y, c.afterOneStep.y, 1e-4) << c.lerpTime;
        EXPECT_NEAR(at.z, c.afterOneStep.z, 1e-4) << c.lerpTime;
    }
}

TEST_F(Garage, GlidesBackAndTurnsTheTurntable) {
    awakeManager& garage = open(cars({"A"}));
    // A rate of 50 over a step of 0.02 s covers the whole way, so one frame is enough for each
    // direction.
    garage.lerpTime = 1 / kStep;
    garage.DeafaultCanvasStartButton();
    world.frame(kStep);
    garage.vehicleSelectCanvasStartButton();
    world.frame(kStep);
    EXPECT_NEAR(distance(camera->transform().position(), startMark->transform().position()), 0, 1e-4);

    // The turntable starts at 30 degrees and turns by little more than 10 in this test, so the
    // angles stay clear of the wrap at 360 and can be subtracted directly.
    const Vec3 before = turntable->transform().eulerAngles();
    world.frames(50, kStep);  // one second at 10 degrees per second
    const Vec3 after = turntable->transform().eulerAngles();
    EXPECT_NEAR(after.y - before.y, 10, 0.01);
    EXPECT_NEAR(distance(after, before + Vec3{0, 10, 0}), 0, 0.01) << "about its own up axis only";
}

}  // namespace
}  // namespace redline::testing
