/*
 * Drives the interface system through whole engine frames without drawing anything, and checks
 * which buttons click, when, and which one holds the focus. Clicks by object path and key presses
 * come from inline timelines played by a scripted input device, while pointer presses go straight
 * to the system. Button callbacks append to vectors or counters in the fixture, and the tests read
 * those once the frames have run. A press or an object change made between frames therefore needs
 * a further frame before its effect is checked.
 */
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

// One button that can be clicked, two that must refuse for different reasons, and a label that is
// no button, so a path can fail in several ways.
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
        // Refuses through its own flag, although it and its canvas are active.
        Button& locked = scene.createObject("Locked", &canvas).addComponent<Button>();
        locked.interactable = false;
        locked.onClick.add([this] { ++wrongClicks; });
        SceneObject& hidden = scene.createObject("Hidden", &canvas);
        // Only the parent is switched off; Go itself is never deactivated, so its refusal has to
        // come from its ancestor.
        hidden.setActive(false);
        scene.createObject("Go", &hidden).addComponent<Button>().onClick.add([this] { ++wrongClicks; });
        scene.createObject("Title", &canvas).addComponent<TextLabel>();
    }
    // Half a second of frames goes past the latest event used with this fixture, at 0.3, so each
    // event has fallen due on return.
    void play(std::string_view timeline) {
        world.engine().input().addDevice(std::make_unique<ScriptedInput>(parseTimeline(timeline, "clicks.json")));
        world.run(0.5);
    }
    // Members initialise in declaration order, and the scene reference is taken from the world, so
    // the world has to stay above it.
    TestWorld world;
    Scene& scene = world.scene();
    std::vector<double> clickTimes;
    int wrongClicks = 0;
};

TEST_F(ScriptedClicks, AClickByPathRunsTheButtonInTheFrameItFallsDue) {
    // Capturing starts before the timeline plays, so a warning from either click would show up in
    // the final check.
    LogCapture log;
    play(R"({ "events": [ { "time": 0.1, "click": "Canvas/Buy" }, { "time": 0.3, "click": "Canvas/Buy" } ] })");
    ASSERT_EQ(clickTimes.size(), 2u);
    EXPECT_GE(clickTimes[0], 0.1);
    // One frame at 60 per second is the most a click may lag: due at 0.1, it has to run before
    // about 0.117.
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
    // Stops here on a mismatch, since the loop below indexes the captured lines by the expected
    // count. Warnings are compared in timeline order, including the two events that share time
    // 0.1.
    ASSERT_EQ(log.lines().size(), expected.size()) << log.joined();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.lines()[i].level, LogLevel::Warning);
        EXPECT_EQ(log.lines()[i].text, expected[i]);
    }
    EXPECT_EQ(wrongClicks, 0);
    // Buy stays unclicked, so the misspelt 'Buyy' is not matched to the nearest name.
    EXPECT_TRUE(clickTimes.empty());
}

// Two canvases over the middle of a 1920×1080 screen: a small button on the higher one, a wide
// button on the lower one.
class PointerPresses : public ::testing::Test {
protected:
    PointerPresses() {
        registerUiComponents(world.components());
        // The engine takes ownership of the system; the fixture keeps a plain pointer for handing
        // it presses.
        ui = &static_cast<UiSystem&>(world.engine().addSystem(std::make_unique<UiSystem>(world.engine())));
        SceneObject& dialog = scene.createObject("Dialog");
        dialog.addComponent<Canvas>().sortOrder = 1;
        button(dialog, "Confirm", {200, 100});
        SceneObject& hud = scene.createObject("Hud");
        hud.addComponent<Canvas>();
        button(hud, "Pause", {800, 400});
    }
    Button& button(SceneObject& canvas, const std::string& name, Vec2 size) {
        Button& added = scene.createObject(name, &canvas).addComponent<Button>();
        added.size = size;
        // The name is captured by copy, because the callback runs long after the string passed in
        // here is gone.
        added.onClick.add([this, name] {
            clicked.push_back(name);
            clickTimes.push_back(world.engine().time().frameTime());
        });
        return added;
    }
    void press(Vec2 point) { ui->pointerPressed(point, {1920, 1080}); }

    TestWorld world;
    Scene& scene = world.scene();
    UiSystem* ui = nullptr;
    std::vector<std::string> clicked;
    std::vector<double> clickTimes;
};

// Centred on x 960, the small button spans 860 to 1060 and the wide one 560 to 1360, so 960 is on
// both and 700 only on the wide one.
TEST_F(PointerPresses, EachPressClicksTheTopmostButtonOnceInTheNextFrame) {
    press({960, 540});  // on both buttons: only the higher canvas's
    press({700, 540});  // beside the small one: the lower canvas's
    press({10, 10});    // on nothing
    EXPECT_TRUE(clicked.empty()) << "not before the next frame";
    world.frame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Confirm", "Pause"}));
    // Both clicks carry the current frame's time, so two waiting presses are handled in one frame.
    // This has to be compared before the next frame moves the clock on.
    EXPECT_EQ(clickTimes, (std::vector<double>(2, world.engine().time().frameTime())));
    world.frame();
    EXPECT_EQ(clicked.size(), 2u) << "a press clicks once";
}

TEST_F(PointerPresses, APressMadeDuringAClickWaitsForTheFrameAfter) {
    // The new press lands on Pause, not on Confirm, so this callback does not set itself off
    // again.
    scene.find("Confirm")->getComponent<Button>()->onClick.add([this] { press({700, 540}); });
    press({960, 540});
    world.frame();
    EXPECT_EQ(clicked, std::vector<std::string>{"Confirm"});
    world.frame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Confirm", "Pause"}));
}

}  // namespace
}  // namespace redline::testing

namespace redline::testing {
namespace {

// A row of three buttons on a menu canvas, and one on a canvas whose arrows steer a car.
class KeyboardFocus : public ::testing::Test {
protected:
    KeyboardFocus() {
        registerUiComponents(world.components());
        ui = static_cast<UiSystem*>(&world.engine().addSystem(std::make_unique<UiSystem>(world.engine())));
        SceneObject& menu = scene.createObject("Menu");
        menu.addComponent<Canvas>();
        for (const char* name : {"Left", "Middle", "Right"}) {
            Button& button = scene.createObject(name, &menu).addComponent<Button>();
            // Each comparison counts as 0 or 1, which gives Left -300, Middle 0 and Right 300.
            button.anchoredPosition = {static_cast<float>(300 * (std::string_view(name) == "Right") - 300 * (std::string_view(name) == "Left")), 0};
            button.onClick.add([this, name] { clicked.emplace_back(name); });
        }
        SceneObject& hud = scene.createObject("HUD");
        // Arrow keys pass over this canvas's button, while Tab still reaches it.
        hud.addComponent<Canvas>().arrowNavigation = false;
        Button& garage = scene.createObject("Garage", &hud).addComponent<Button>();
        garage.anchoredPosition = {0, 400};
        garage.onClick.add([this] { clicked.emplace_back("Garage"); });
    }
    void play(std::string_view timeline) {
        world.engine().input().addDevice(std::make_unique<ScriptedInput>(parseTimeline(timeline, "keys.json")));
        world.run(1.0);
    }
    // An empty name means that no button has the focus.
    std::string focusedName() const { return ui->focusedButton() ? ui->focusedButton()->object().name() : ""; }
    TestWorld world;
    Scene& scene = world.scene();
    UiSystem* ui = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(KeyboardFocus, TheFirstKeyShowsTheFocusThenArrowsMoveItAndReturnPressesIt) {
    play(R"({ "events": [
        { "time": 0.1, "press": "Right" },
        { "time": 0.2, "press": "Right" },
        { "time": 0.3, "press": "Right" },
        { "time": 0.4, "press": "Return" }
    ] })");
    // Arrows skip the steering canvas's Garage button: the first lands on the row's Left, then walks it.
    EXPECT_EQ(clicked, std::vector<std::string>{"Right"});
    // Pressing the button leaves the focus on it.
    EXPECT_EQ(focusedName(), "Right");
}

TEST_F(KeyboardFocus, TabCyclesEveryButtonAndAPointerPressHidesTheFocus) {
    // Played without the helper, which would run a whole second at once; the focus has to be read
    // between the key presses.
    world.engine().input().addDevice(std::make_unique<ScriptedInput>(parseTimeline(R"({ "events": [
        { "time": 0.1, "press": "Tab" }, { "time": 0.2, "press": "Tab" }, { "time": 0.3, "press": "Tab" } ] })", "tab.json")));
    // Only the first Tab is due by 0.15. The next run ends at 0.35, after two more, which step
    // through Left to Middle.
    world.run(0.15);
    EXPECT_EQ(focusedName(), "Garage");
    world.run(0.2);
    EXPECT_EQ(focusedName(), "Middle");  // reading order: Garage above, then the row from the left
    // The corner holds no button, so the press clicks nothing yet still hides the focus.
    ui->pointerPressed({0, 0}, {1920, 1080});
    world.frame();
    EXPECT_EQ(ui->focusedButton(), nullptr);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(KeyboardFocus, AFocusWhoseButtonGoesMovesToTheNearestButtonAtOnce) {
    world.engine().input().addDevice(std::make_unique<ScriptedInput>(parseTimeline(R"({ "events": [
        { "time": 0.1, "press": "Right" }, { "time": 0.2, "press": "Right" } ] })", "right.json")));
    // The first arrow shows the focus on Left and the second moves it to Middle.
    world.run(0.3);
    ASSERT_EQ(focusedName(), "Middle");
    scene.findByPath("Menu/Middle")->setActive(false);
    world.frame();
    EXPECT_EQ(focusedName(), "Right");  // Left and Right are as near; Right is drawn later, on top
    scene.findByPath("Menu/Left")->setActive(false);
    scene.findByPath("Menu/Right")->setActive(false);
    scene.findByPath("HUD/Garage")->setActive(false);
    world.frame();
    EXPECT_EQ(ui->focusedButton(), nullptr);  // nothing left to focus
}

TEST_F(KeyboardFocus, ReturnWithoutAShownFocusAndLockedButtonsDoNothing) {
    for (const char* name : {"Menu/Left", "Menu/Middle", "Menu/Right"}) scene.findByPath(name)->getComponent<Button>()->interactable = false;
    // The first Return comes before any focus is shown. The first Tab passes the locked row and
    // lands on Garage, the second finds no other button and stays there, so the last Return gives
    // the single click.
    play(R"({ "events": [ { "time": 0.1, "press": "Return" }, { "time": 0.2, "press": "Tab" }, { "time": 0.3, "press": "Tab" },
                          { "time": 0.4, "press": "Return" } ] })");
    EXPECT_EQ(clicked, std::vector<std::string>{"Garage"});  // the only button left to focus
}

}  // namespace
}  // namespace redline::testing
