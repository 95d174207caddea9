// The character picker: each button places its own template at the picker and swaps the canvases;
// a button without a template does nothing; the quality switch reaches the engine's levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/carw.h"
#include "platform/core/log.h"
#include "platform/scene/template.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

// The buttons run from Player1 to Player17, while the fields run on to player22, so the tests fill
// 22 templates and click only 17.
constexpr int kPickable = 17;
// Away from the origin and turned, so a copy left at a default placement would fail the position
// and angle checks.
const Vec3 kSpawn{3, 0, 4};
const Quat kSpawnTurn = Quat::euler(0, 30, 0);

class CharacterPicker : public LevelsFixture {
protected:
    // standIn comes first because it switches scenes, and the objects must be made in the scene it
    // leaves active. The level canvas starts inactive so that a click has a visible swap to make.
    CharacterPicker() {
        standIn(2);
        SceneObject& spawn = scene().createObject("Spawn");
        spawn.transform().setPositionAndRotation(kSpawn, kSpawnTurn);
        picker = &add<Carw>(spawn, "Carw");
        picker->er = &scene().createObject("Picker camera");
        picker->Canves = &scene().createObject("Picker canvas");
        picker->Canves1 = &scene().createObject("Level canvas");
        picker->Canves1->setActive(false);
        world.frame();
    }

    // A character tagged "Player", named after its button.
    static std::shared_ptr<const Template> character(int number) {
        // Built on its own and not through the scene, so a search by tag finds only placed copies,
        // not the template itself.
        auto root = std::make_unique<SceneObject>("c" + std::to_string(number));
        root->setTag("Player");
        return std::make_shared<const Template>("character", std::move(root));
    }
    void setCharacter(int number, std::shared_ptr<const Template> made) {
        // Goes through the registered field name, as a content file would, so a missing
        // registration fails here. ASSERT_NE leaves only this helper; the calling test runs on.
        const FieldDescriptor* field = world.components().find("Carw")->field("player" + std::to_string(number));
        ASSERT_NE(field, nullptr);
        field->assign(*picker, FieldValue{std::move(made)});
    }
    bool canvasesSwitched() const {
        return !picker->er->activeSelf() && !picker->Canves->activeSelf() && picker->Canves1->activeSelf();
    }

    Carw* picker = nullptr;
};

TEST_F(CharacterPicker, EachButtonPlacesItsOwnTemplateAtThePickerAndCopiesAddUp) {
    for (int n = 1; n <= 22; ++n) setCharacter(n, character(n));
    // Copies are never cleared between clicks: after Player5 the scene holds five tagged objects,
    // and the last one found must be "c5".
    for (int n = 1; n <= kPickable; ++n) {
        click(*picker, "Carw", ("Player" + std::to_string(n)).c_str());
        EXPECT_TRUE(canvasesSwitched()) << "after Player" << n;
        const auto placed = scene().findAllWithTag("Player");
        ASSERT_EQ(placed.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(placed.back()->name(), "c" + std::to_string(n));
        EXPECT_LT(distance(placed.back()->transform().position(), kSpawn), 1e-5f);
        EXPECT_LT(Quat::angle(placed.back()->transform().rotation(), kSpawnTurn), 1e-3f);
    }
    EXPECT_EQ(world.components().find("Carw")->operation("Player18"), nullptr);
}

TEST_F(CharacterPicker, AButtonWithoutATemplateDoesNothingAtAll) {
    // Button 4 has a template and button 5 has none, so a click that fell back on another button's
    // template would show up as a placed object.
    setCharacter(4, character(4));
    click(*picker, "Carw", "Player5");
    EXPECT_TRUE(scene().findAllWithTag("Player").empty());
    EXPECT_TRUE(picker->er->activeSelf());
    EXPECT_TRUE(picker->Canves->activeSelf());
    EXPECT_FALSE(picker->Canves1->activeSelf());
}

TEST_F(CharacterPicker, UnsetObjectsAreSkippedOneByOne) {
    setCharacter(1, character(1));
    // Only the middle of the three references is unset; the character must still be placed and the
    // other two objects switched.
    picker->Canves.reset();
    click(*picker, "Carw", "Player1");
    EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u);
    EXPECT_FALSE(picker->er->activeSelf());
    EXPECT_TRUE(picker->Canves1->activeSelf());
}

TEST_F(CharacterPicker, TheQualitySwitchSetsTheEnginesLevelClampedToItsList) {
    const int highest = static_cast<int>(GraphicsQuality::levels().size()) - 1;
    // The last row is clamped only while the list has fewer than eight levels, and the middle one
    // needs at least three.
    const std::pair<int, int> rows[] = {{0, 0}, {2, 2}, {7, highest}};
    // Lives across all the rows, so the single expected line also shows that the two valid indices
    // log nothing.
    const LogCapture log;
    for (const auto& [asked, level] : rows) {
        click(*picker, "Carw", "ChangeQuality", asked);
        EXPECT_EQ(quality->levelIndex(), level) << asked;
    }
    EXPECT_EQ(log.lines().size(), 1u) << "the engine warns once of the index beyond its list: " << log.joined();
}

}  // namespace
}  // namespace redline::testing
