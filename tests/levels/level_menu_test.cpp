// The level menu's buttons follow the stored "levelNum"; every menu button opens its fixed scene.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "garage/stored_keys.h"
#include "levels/game.h"
#include "platform/store/key_value_store.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

// The menu is built without running a frame, so a test stores "levelNum" first, builds the menu,
// then runs a frame before it reads the buttons.
class LevelMenu : public LevelsFixture {
protected:
    // A menu whose buttons are these (null for an empty entry); returns the buttons.
    std::vector<Button*> menu(std::size_t buttonCount, std::vector<std::ptrdiff_t> emptyEntries = {}) {
        SceneObject& object = scene().createObject("Menu");
        Game& game = add<Game>(object, "Game");
        std::vector<Button*> buttons;
        for (std::size_t j = 0; j < buttonCount; ++j) {
            Button& button = scene().createObject("Level" + std::to_string(j), &object).addComponent<Button>();
            buttons.push_back(&button);
            game.lvlButton.emplace_back(&button);
        }
        // Each index counts in the list as already grown, so give them in ascending order and none
        // beyond the current end. Both lists get the gap, which keeps an index in the returned
        // list equal to the one in lvlButton.
        for (const std::ptrdiff_t j : emptyEntries) {
            game.lvlButton.insert(game.lvlButton.begin() + j, Ref<Button>{});
            buttons.insert(buttons.begin() + j, nullptr);
        }
        return buttons;
    }
};

TEST_F(LevelMenu, TheButtonsOfLevelsNotYetReachedAreDisabled) {
    struct Row {
        std::optional<int> levelNum;
        std::size_t usable;  // of five buttons, the first this many
    };
    // Button j is usable when j + 2 is at most levelNum: 3 leaves buttons 0 and 1, and 10 would
    // allow nine but there are only five.
    const Row rows[] = {
        {std::nullopt, 1},  // a fresh install reads as 2
        {2, 1},
        {3, 2},
        {5, 4},
        {10, 5},  // beyond the last button
    };
    for (const Row& row : rows) {
        standIn(1);
        if (row.levelNum) world.engine().store().setInt(storedKeys::kLevelNum, *row.levelNum);
        const std::vector<Button*> buttons = menu(5);
        world.frame();
        for (std::size_t j = 0; j < buttons.size(); ++j)
            EXPECT_EQ(buttons[j]->interactable, j < row.usable) << "levelNum " << row.levelNum.value_or(-1) << ", button " << j;
        // A new empty store keeps one row's number from reaching the next, so a row without a
        // number works wherever it stands in the table.
        world.engine().setStore(KeyValueStore::inMemory());
    }
}

TEST_F(LevelMenu, AnEmptyEntryIsSkippedAndTheOthersKeepTheirPlaces) {
    standIn(1);
    world.engine().store().setInt(storedKeys::kLevelNum, 3);
    // With levelNum 3, places 0 and 1 are usable, and place 1 is the empty one. Were the gap
    // closed up, the button at place 2 would move to 1 and wrongly stay enabled.
    const std::vector<Button*> buttons = menu(3, {1});  // entries: button, empty, button, button
    world.frame();
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_FALSE(buttons[2]->interactable);
    EXPECT_FALSE(buttons[3]->interactable);
}

TEST_F(LevelMenu, EveryMenuOperationOpensItsScene) {
    struct Row {
        const char* type;
        const char* operation;
        int buildIndex;
    };
    // No row leads to index 1, where each starts, so a button that did nothing would fail; all the
    // indices lie within the fixture's ten scenes.
    const Row rows[] = {
        {"Game", "Play", 3},       {"Game", "Play2", 4},       {"Game", "Play3", 5},
        {"PlayGame", "Level1", 7}, {"PlayGame", "Level2", 8}, {"PlayGame", "Level3", 9},
        {"Carw", "Eixt", 0},
    };
    for (const Row& row : rows) {
        standIn(1);
        SceneObject& object = scene().createObject("Menu");
        // The type is known only by its name here, so the component is made through the registry
        // and kept as a plain Component.
        Component& menu = object.addComponent(world.components().find(row.type)->create());
        world.frame();
        click(menu, row.type, row.operation);
        EXPECT_EQ(sceneIndex(), 1) << "the switch waits for the end of the frame";
        // This frame leaves the scene that owns the menu, so `object` and `menu` must not be used
        // after it.
        world.frame();
        EXPECT_EQ(sceneIndex(), row.buildIndex) << row.type << "." << row.operation;
    }
}

}  // namespace
}  // namespace redline::testing
