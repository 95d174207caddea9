// The loading screen: a background scene load shown as a bar and a percentage, refused loads, quitting.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "race/loading.h"
#include "race/register.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// The test content's larger scene is made of these.
struct Probe : Behaviour {
    float speed = 0;
    static void describe(Describe<Probe>& d) { d.field("speed", &Probe::speed); }
};

// Scene indices as passed to LoadLevel. The test content must keep a loadable scene named "big" at
// 2 and one that is refused at 3.
constexpr int kBigScene = 2;
constexpr int kBrokenScene = 3;

class LoadingScreen : public ::testing::Test {
protected:
    LoadingScreen() {
        registerRaceComponents(world.components());
        world.components().add<Probe>("probe");
        SceneObject& ui = world.scene().createObject("Loading");
        panel = &world.scene().createObject("Panel", &ui);
        // Starts hidden, so a visible panel shows that LoadLevel raised it.
        panel->setActive(false);
        screen = &ui.addComponent<loading>();
        screen->loadingScreen = panel;
        screen->slider = &panel->addComponent<Slider>();
        screen->text = &world.scene().createObject("Percent", panel).addComponent<TextLabel>();
        // A marker text: the first label read must be "0%", which proves that LoadLevel writes it
        // at once, before a frame has run.
        screen->text->text = "untouched";
    }

    bool stillInMenu() { return world.engine().scenes().activeSceneName() == "test"; }

    TestWorld world;
    SceneObject* panel = nullptr;
    loading* screen = nullptr;
};

TEST_F(LoadingScreen, ShowsReadProgressUntilTheNewSceneIsSwitchedIn) {
    screen->LoadLevel(kBigScene);
    EXPECT_TRUE(panel->activeSelf());
    std::vector<float> bar;
    std::vector<std::string> labels;
    for (int frame = 0; stillInMenu(); ++frame) {
        // Makes a load that never completes fail instead of looping forever.
        ASSERT_LT(frame, 100);
        // Sampled before the frame runs, because the screen belongs to the old scene and must not
        // be read after the switch.
        bar.push_back(screen->slider->value());
        labels.push_back(screen->text->text);
        world.frame();
    }
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "big");
    ASSERT_GT(bar.size(), 5u);
    EXPECT_EQ(labels.front(), "0%");
    // Scaled to the reading part of the load: the last frame before the switch is nearly full.
    EXPECT_GT(bar.back(), 0.9f);
    EXPECT_LT(bar.back(), 1.0f);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        // The label must be made from the same value as the bar: 0.5 goes with "50%".
        EXPECT_EQ(labels[i], formatGeneral(bar[i] * 100) + "%");
        if (i > 0) {
            EXPECT_GE(bar[i], bar[i - 1]);
        }
    }
}

TEST_F(LoadingScreen, ARefusedLoadLeavesThePanelDownAndTheMenuRunning) {
    const LogCapture log;
    for (const int index : {-1, kBrokenScene}) {
        screen->LoadLevel(index);
        // A few frames give a load started by mistake time to show itself.
        world.frames(3);
        ASSERT_TRUE(stillInMenu()) << index;
        EXPECT_FALSE(panel->activeSelf()) << index;
        // No loop may stay behind waiting for a load that never began.
        EXPECT_FALSE(screen->hasLoops()) << index;
    }
    EXPECT_TRUE(log.contains("scene refused"));
}

TEST_F(LoadingScreen, QuitLogsAndAsksTheApplicationToEnd) {
    const LogCapture log;
    screen->Quit();
    EXPECT_TRUE(log.contains("Quit"));
    EXPECT_TRUE(world.engine().application().quitRequested());
}

TEST(GeneralNumberFormat, KeepsUpToSevenSignificantDigitsWithoutForcedDecimals) {
    // 33.333336 has eight digits and is rounded to seven, while 100 gets no decimal point.
    const std::pair<float, const char*> cases[] = {
        {0, "0"}, {45.5f, "45.5"}, {100, "100"}, {33.333336f, "33.33334"}, {5.25f, "5.25"}};
    for (const auto& [value, shown] : cases) EXPECT_EQ(formatGeneral(value), shown) << value;
}

}  // namespace
}  // namespace redline::testing
