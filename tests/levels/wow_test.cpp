// The level exit: the player walking in opens the next scene and raises "levelNum", never lowers it.
#include <gtest/gtest.h>

#include <optional>

#include "garage/stored_keys.h"
#include "levels/wow.h"
#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

constexpr std::int32_t kAbsent = -1;

class LevelExit : public LevelsFixture {};

TEST_F(LevelExit, ThePlayerLeavesForTheNextSceneAndRaisesTheUnlockedLevel) {
    struct Row {
        const char* tag;
        int buildIndex;
        std::optional<int> stored;
        int opened;     // build index after the walk in
        int storedAfter;  // kAbsent: nothing written
        bool yas;
    };
    const Row rows[] = {
        {"Player", 4, 7, 5, 7, false},  // an earlier level again: the unlocked level stays
        {"Player", 6, std::nullopt, 7, 7, true},  // the marked scene
        {"Player", 2, std::nullopt, 3, 3, false},
        {"Player", 5, 3, 6, 6, false},
        {"AI", 6, std::nullopt, 6, kAbsent, false},  // anything but the player passes through
    };
    for (const Row& row : rows) {
        world.engine().setStore(KeyValueStore::inMemory());
        if (row.stored) world.engine().store().setInt(storedKeys::kLevelNum, *row.stored);
        standIn(row.buildIndex);
        SceneObject& gate = volume("Exit", {0, 0, 10}, {4, 4, 1});
        add<Wow>(gate, "Wow").nextScene = 42;  // a value from the file is replaced at start
        SceneObject& body = walker(row.tag, {0, 0, 0});
        world.frame(0.02f);
        const LogCapture log;
        body.transform().setPosition({0, 0, 10});
        world.frames(2, 0.02f);
        EXPECT_EQ(sceneIndex(), row.opened) << row.tag << " leaving " << row.buildIndex;
        EXPECT_EQ(world.engine().store().getInt(storedKeys::kLevelNum, kAbsent), row.storedAfter) << row.buildIndex;
        EXPECT_EQ(log.contains("Yas"), row.yas) << row.buildIndex;
        EXPECT_EQ(log.lines().size(), row.yas ? 1u : 0u) << log.joined();
    }
}

}  // namespace
}  // namespace redline::testing
