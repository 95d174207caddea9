#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

class ScriptedClicks : public ::testing::Test {
protected:
    ScriptedClicks() {
        registerUiComponents(world.components());
        world.engine().addSystem(std::make_unique<UiSystem>(world.engine()));
        SceneObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        scene.createObject("Buy", &canvas).addComponent<Button>().onClick.add([this] {
            clickTimes.push_back(world.engine().time().frameTime());
        });
        Button& locked = scene.createObject("Locked", &canvas).addComponent<Button>();
        locked.interactable = false;
        locked.onClick.add([this] { ++wrongClicks; });
        SceneObject& hidden = scene.createObject("Hidden", &canvas);
        hidden.setActive(false);
        scene.createObject("Go", &hidden).addComponent<Button>().onClick.add([this] { ++wrongClicks; });
        scene.createObject("Title", &canvas).addComponent<TextLabel>();
    }
    void play(std::string_view timeline) {
        world.engine().input().addDevice(std::make_unique<ScriptedInput>(parseTimeline(timeline, "clicks.json")));
        world.run(0.5);
    }
    TestWorld world;
    Scene& scene = world.scene();
    std::vector<double> clickTimes;
    int wrongClicks = 0;
};

TEST_F(ScriptedClicks, AClickByPathRunsTheButtonInTheFrameItFallsDue) {
    LogCapture log;
    play(R"({ "events": [ { "time": 0.1, "click": "Canvas/Buy" }, { "time": 0.3, "click": "Canvas/Buy" } ] })");
    ASSERT_EQ(clickTimes.size(), 2u);
    EXPECT_GE(clickTimes[0], 0.1);
    EXPECT_LT(clickTimes[0], 0.1 + 1.0 / 60);
    EXPECT_GE(clickTimes[1], 0.3);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(ScriptedClicks, AWrongPathOrARefusingButtonIsOneWarningNamingThePath) {
    LogCapture log;
    play(R"({ "events": [
        { "time": 0.1, "click": "Canvas/Buyy" },
        { "time": 0.1, "click": "Canvas/Title" },
        { "time": 0.2, "click": "Canvas/Locked" },
        { "time": 0.3, "click": "Canvas/Hidden/Go" }
    ] })");
    const std::vector<std::string> expected = {
        "click: no button at 'Canvas/Buyy'",
        "click: no button at 'Canvas/Title'",  // an object with a widget that is not a button
        "click: the button at 'Canvas/Locked' is not interactable",
        "click: the button at 'Canvas/Hidden/Go' is inactive",
    };
    ASSERT_EQ(log.lines().size(), expected.size()) << log.joined();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.lines()[i].level, LogLevel::Warning);
        EXPECT_EQ(log.lines()[i].text, expected[i]);
    }
    EXPECT_EQ(wrongClicks, 0);
    EXPECT_TRUE(clickTimes.empty());
}

}  // namespace
}  // namespace redline::testing
