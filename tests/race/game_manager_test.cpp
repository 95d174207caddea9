// The race manager on cars without wheels: their drive models stay idle, so the tests set the state
// the manager reads (progress, speed, rpm, finish) by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/physics/register.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "race/controller.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "race/register.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Builds a race from bare cars and a hand-wired display, then checks the starting car, the
// ranking, the countdown, the dials and the finishing list. The fixture creates the opponents
// first and the manager last, because the manager sets up the race as soon as it becomes active.
// Tests then write state straight into the car components, step the world and read the labels
// back. An opponent's index in aiCars is also its index in the node lists, so a test that builds
// several races must open an empty scene and clear aiCars before each one.
struct Car {
    std::string name;
    std::int32_t node = 0;
};

class RaceManager : public ::testing::Test {
protected:
    RaceManager() {
        registerPhysicsComponents(world.components());
        registerRaceComponents(world.components());
        registerUiComponents(world.components());
    }

    // Opponents and garage templates get the same components, so the tests can set progress and
    // read bodies the same way on both.
    static void equip(SceneObject& car, const std::string& name) {
        car.addComponent<RigidBody>();
        car.addComponent<inputManager>();
        car.addComponent<controller>().carName = name;
    }

    std::shared_ptr<const Template> carTemplate(const std::string& name) {
        auto root = std::make_unique<SceneObject>(name);
        root->setTag("Player");
        equip(*root, name);
        return std::make_shared<const Template>(name, std::move(root));
    }

    TextLabel& label(const std::string& name, SceneObject* parent = nullptr) {
        return scene().createObject(name, parent).addComponent<TextLabel>();
    }

    // "AI" cars in registration order, then the race with the player's car from `garage` at "pointer".
    GameManager& race(const std::vector<Car>& opponents, std::vector<std::string> garage = {"Player"},
                      float countdown = -6) {
        // The opponents must exist, tagged and equipped, before the manager is activated below.
        for (const Car& opponent : opponents) {
            SceneObject& car = scene().createObject(opponent.name);
            car.setTag("AI");
            equip(car, opponent.name);
            aiCars.push_back(&car);
        }
        SceneObject& start = scene().createObject("Start");
        start.transform().setPosition({3, 0, 7});
        // The finishing list is filled with rows that have these two child names, which text()
        // looks up. This one stays inactive so that it is not shown itself.
        row = &scene().createObject("Row");
        row->addComponent<Panel>();
        label("vehicle name", row);
        label("vehicle node", row);
        row->setActive(false);
        folder = &scene().createObject("List");
        back = &scene().createObject("Back");
        back->setActive(false);

        SceneObject& hud = scene().createObject("Manager");
        hud.setTag("gameManager");
        hud.setActive(false);  // fields first: the manager sets the race up when it is created
        auto& cars = hud.addComponent<vehicleList>();
        for (const std::string& name : garage) cars.vehicles.push_back(carTemplate(name));
        auto& manager = hud.addComponent<GameManager>();
        manager.list = &cars;
        manager.startPosition = &start;
        manager.kph = &label("kph");
        manager.currentPosition = &label("position");
        manager.gearNum = &label("gear");
        manager.timeLeftText = &label("countdown");
        manager.nitrusSlider = &scene().createObject("nitro").addComponent<Slider>();
        manager.neeedle = &scene().createObject("needle");
        manager.uiList = row;
        manager.uiListFolder = folder;
        manager.backImage = back;
        // The default of -6 is already past the -5 that the countdown test runs down to, so tests
        // that don't care about the countdown start with it over.
        manager.timeLeft = countdown;
        // By now the "pointer" value must be in the store and every field set. Once this returns,
        // manager.RR refers to the player's car.
        hud.setActive(true);
        return manager;
    }

    // Needs one node per opponent plus a last one for the player: {3, 8, 5} with opponents A and B
    // gives A 3, B 8 and the player 5.
    void setProgress(const std::vector<std::int32_t>& nodes, controller& player) {
        for (std::size_t i = 0; i < aiCars.size(); ++i) aiCars[i]->getComponent<inputManager>()->currentNode = nodes[i];
        player.getComponent<inputManager>()->currentNode = nodes.back();
    }

    static std::string text(const SceneObject& row, const char* child) {
        return row.findChild(child)->getComponent<TextLabel>()->text;
    }

    using Row = std::pair<std::string, std::string>;  // "vehicle name", "vehicle node"
    // Reads the rows in child order, so comparing the result checks the standings as well as the
    // texts.
    std::vector<Row> rows() const {
        std::vector<Row> shown;
        for (std::size_t k = 0; k < folder->childCount(); ++k)
            shown.emplace_back(text(*folder->child(k), "vehicle name"), text(*folder->child(k), "vehicle node"));
        return shown;
    }

    Scene& scene() { return world.scene(); }
    void steps(int count) { world.frames(count, 0.02f); }

    TestWorld world;
    std::vector<SceneObject*> aiCars;
    // These point into the current scene, and each call to race() sets them again.
    SceneObject* row = nullptr;
    SceneObject* folder = nullptr;
    SceneObject* back = nullptr;
};

TEST_F(RaceManager, PlacesTheStoredCarAtTheStartAsThePlayer) {
    // The stored number is an index into the garage. Both 3, one past the end, and -1 fall back to
    // the first car.
    const std::pair<std::int32_t, const char*> cases[] = {{2, "C"}, {0, "A"}, {3, "A"}, {-1, "A"}};
    for (const auto& [pointer, expected] : cases) {
        world.engine().scenes().openEmptyScene("race");
        aiCars.clear();
        // Stored before race(), since the car is chosen while the manager sets itself up.
        world.engine().store().setInt("pointer", pointer);
        GameManager& manager = race({}, {"A", "B", "C"});
        ASSERT_TRUE(manager.RR) << pointer;
        EXPECT_EQ(manager.RR->carName, expected) << pointer;
        EXPECT_EQ(manager.RR->object().tag(), "Player");
        EXPECT_EQ(manager.RR->transform().position(), (Vec3{3, 0, 7}));
    }
}

TEST_F(RaceManager, RanksByProgressWithTheExchangeSortAndTheLastNameMatch) {
    struct Case {
        const char* what;
        std::vector<Car> opponents;
        std::string player;
        std::vector<std::int32_t> nodes;  // opponents in order, then the player
        const char* position;
    };
    // The largest node leads, and the player comes after the opponents in the unsorted list. For
    // nodes 5, 3, 5 only A and B change places, giving 3 (B), 5 (A), 5 (player); read from the
    // end, the player is first.
    const Case cases[] = {
        {"alone", {}, "P", {0}, "1/1"},
        {"on the grid the player leads", {{"A"}, {"B"}}, "P", {0, 0, 0}, "1/3"},
        {"ties never swap", {{"A"}, {"B"}}, "P", {5, 3, 5}, "1/3"},
        {"middle", {{"A"}, {"B"}}, "P", {2, 7, 4}, "2/3"},
        {"last", {{"A"}, {"B"}}, "P", {9, 7, 4}, "3/3"},
        // 5, 5, 3 sorts to 3, 5(B), 5(P-named opponent): the opponent ends second, where a stable
        // sort would leave it third; the position shows the last car with the player's name.
        {"unstable sort, shared name", {{"P"}, {"B"}, {"C"}}, "P", {5, 5, 3, 9}, "2/4"},
    };
    for (const Case& c : cases) {
        world.engine().scenes().openEmptyScene("race");
        aiCars.clear();
        GameManager& manager = race(c.opponents, {c.player});
        setProgress(c.nodes, *manager.RR);
        // Standings are refreshed at intervals, not on each step, so the wait has to be long
        // enough for a refresh to see the new nodes.
        world.run(0.75);
        EXPECT_EQ(scene().find("position")->getComponent<TextLabel>()->text, c.position) << c.what;
    }
}

TEST_F(RaceManager, CountdownHoldsTheCarsOnceThenReleasesThemOnce) {
    GameManager& manager = race({{"A"}}, {"P"}, 4);
    RigidBody& player = *manager.RR->getComponent<RigidBody>();
    RigidBody& opponent = *aiCars[0]->getComponent<RigidBody>();
    const TextLabel& countdown = *scene().find("countdown")->getComponent<TextLabel>();
    std::vector<std::string> shown;
    steps(1);
    EXPECT_TRUE(player.isKinematic());
    EXPECT_TRUE(opponent.isKinematic());
    opponent.setKinematic(false);  // a freeze that acted on every step would take it back
    // Only changes of text are collected, so the test fixes the order of the labels and not the
    // step at which each appears.
    while (manager.timeLeft > 0) {
        if (shown.empty() || shown.back() != countdown.text) shown.push_back(countdown.text);
        steps(1);
    }
    EXPECT_FALSE(opponent.isKinematic());
    EXPECT_FALSE(player.isKinematic());
    // Holds the player again by hand, after the release. A release repeated on later steps would
    // free the car and fail the check below.
    player.setKinematic(true);
    // 400 steps of 0.02 s are 8 s, enough to go from zero to below -5 and to see "GO!" give way to
    // an empty label.
    for (int i = 0; i < 400; ++i) {
        if (shown.back() != countdown.text) shown.push_back(countdown.text);
        steps(1);
    }
    EXPECT_TRUE(player.isKinematic()) << "the release acts once";
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "GO!", ""}));
    EXPECT_LE(manager.timeLeft, -5);
}

// With no time left the first step already counts as released, so the label starts at "GO!" and no
// number is shown.
TEST_F(RaceManager, ACountdownSetAtZeroNeverHoldsTheCars) {
    GameManager& manager = race({}, {"P"}, 0);
    steps(1);
    EXPECT_FALSE(manager.RR->getComponent<RigidBody>()->isKinematic());
    EXPECT_EQ(scene().find("countdown")->getComponent<TextLabel>()->text, "GO!");
}

TEST_F(RaceManager, DisplayShowsSpeedRevsNitroAndGear) {
    GameManager& manager = race({}, {"P"});
    controller& player = *manager.RR;
    struct Case {
        float kph, rpm, nitro;
        const char* speed;
        float needle;  // degrees, as Euler z in 0..360
        float gauge;
    };
    // The needle turns from 32 degrees by -243 per 10000 rpm: 5000 rpm gives 32 - 121.5 = -89.5,
    // and 12000 gives -259.6, which reads as 100.4. The nitro gauge is the value over 45, so 9
    // shows as 0.2. Speed is rounded to a whole number.
    const Case cases[] = {
        {0, 0, 0, "0", 32, 0},
        {55.5f, 5000, 9, "56", 360 - 89.5f, 0.2f},
        {199.4f, 10000, 45, "199", 360 - 211, 1},
        {250, 12000, 10, "250", 100.4f, 10.0f / 45},  // past the end of the dial
    };
    for (const Case& c : cases) {
        player.KPH = c.kph;
        player.engineRPM = c.rpm;
        player.nitrusValue = c.nitro;
        steps(1);
        EXPECT_EQ(scene().find("kph")->getComponent<TextLabel>()->text, c.speed);
        EXPECT_NEAR(scene().find("needle")->transform().eulerAngles().z, c.needle, 0.05f) << c.rpm;
        EXPECT_NEAR(scene().find("nitro")->getComponent<Slider>()->value(), c.gauge, 1e-5f);
    }
    const TextLabel& gear = *scene().find("gear")->getComponent<TextLabel>();
    EXPECT_EQ(gear.text, "") << "written only on a change";
    // Gears count from zero, so 0 is shown as "1". The label changes through changeGear(), not
    // through stepping, and reverse takes precedence over the number.
    player.gearNum = 0;
    manager.changeGear();
    EXPECT_EQ(gear.text, "1");
    player.reverse = true;
    manager.changeGear();
    EXPECT_EQ(gear.text, "R");
}

TEST_F(RaceManager, FinishingListAppearsOnceWithTheLatestStandings) {
    GameManager& manager = race({{"A"}, {"B"}}, {"P"});
    setProgress({3, 8, 5}, *manager.RR);
    aiCars[1]->getComponent<controller>()->hasFinished = true;
    world.run(0.75);  // standings: B, P, A
    // The player's finish brings up the list on the next step, before another refresh of the
    // standings.
    manager.RR->hasFinished = true;
    steps(1);
    ASSERT_EQ(folder->childCount(), 3u);
    EXPECT_TRUE(back->activeSelf());
    // The player's row has no mark yet although its flag is set; the mark comes with the next
    // refresh.
    const std::pair<const char*, const char*> expected[] = {{"B", "finished"}, {"P", ""}, {"A", ""}};
    for (std::size_t k = 0; k < 3; ++k) {
        const SceneObject& listed = *folder->child(k);
        // Rows are 50 apart, starting at -112: the three lie at -112, -62 and -12.
        EXPECT_EQ(listed.getComponent<UiElement>()->anchoredPosition, (Vec2{0, -112.0f + 50 * static_cast<float>(k)}));
        EXPECT_EQ(text(listed, "vehicle name"), expected[k].first);
        EXPECT_EQ(text(listed, "vehicle node"), expected[k].second);
    }
    // The next refresh relabels the same rows in finishing order, with the player's own mark.
    world.run(0.75);
    EXPECT_EQ(folder->childCount(), 3u);
    EXPECT_EQ(rows(), (std::vector<Row>{{"B", "finished"}, {"P", "finished"}, {"A", ""}}));
    EXPECT_EQ(scene().find("position")->getComponent<TextLabel>()->text, "2/3");
}

TEST_F(RaceManager, AfterThePlayerFinishesCarsKeepTheirFinishingPlaceAndTheRestFollowByProgress) {
    GameManager& manager = race({{"A"}, {"B"}, {"C"}, {"D"}}, {"P"});
    controller& player = *manager.RR;
    const TextLabel& position = *scene().find("position")->getComponent<TextLabel>();
    // Steps once after each crossing so that the manager sees the finishes one at a time; the
    // order of the calls is then the finishing order.
    const auto cross = [this](controller& car) {
        car.hasFinished = true;
        car.getComponent<inputManager>()->currentNode = 0;  // through the line, a new lap begins
        steps(1);
    };
    // A 20, B 12, C 38, D 39, player 37. Crossing sets C and D back to 0, which leaves the player
    // in front by node alone.
    setProgress({20, 12, 38, 39, 37}, player);
    cross(*aiCars[3]->getComponent<controller>());  // D first, then C: not the registration order
    cross(*aiCars[2]->getComponent<controller>());
    world.run(0.75);
    EXPECT_EQ(position.text, "1/5") << "until the player finishes the standings go by node alone";

    // From here finishing order comes first: D, C and the player keep their places although their
    // nodes are 0, then A (20) and B (12) follow by progress.
    cross(player);
    world.run(0.75);
    EXPECT_EQ(position.text, "3/5");
    EXPECT_EQ(rows(), (std::vector<Row>{{"D", "finished"}, {"C", "finished"}, {"P", "finished"}, {"A", ""}, {"B", ""}}));

    aiCars[1]->getComponent<inputManager>()->currentNode = 25;  // B passes A
    world.run(0.7);
    EXPECT_EQ(rows(), (std::vector<Row>{{"D", "finished"}, {"C", "finished"}, {"P", "finished"}, {"B", ""}, {"A", ""}}));

    // A's node drops to 0 while B is at 25, so A can only stay ahead of B because finishers rank
    // before cars still racing.
    cross(*aiCars[0]->getComponent<controller>());  // A finishes behind the player, though B is further on
    world.run(0.7);
    EXPECT_EQ(position.text, "3/5");
    EXPECT_EQ(rows(), (std::vector<Row>{{"D", "finished"}, {"C", "finished"}, {"P", "finished"}, {"A", "finished"}, {"B", ""}}));
}

}  // namespace
}  // namespace redline::testing
