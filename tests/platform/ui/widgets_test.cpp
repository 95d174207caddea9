/*
 * Tests sliders, buttons and the widgets a scene file describes, from plain values up to clicks
 * that reach other components. The slider tests and one button test use loose objects with no
 * scene. The other button tests run in a world: one fixture builds its tree in code, the other
 * writes JSON into a temporary directory and loads it as a scene. In both, a click is judged by
 * its return value and by what counters or call lists recorded, so a click that is refused must
 * also leave those untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "tests/platform/input/temp_directory.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

TEST(Slider, ValueStaysInRangeAndFractionIsSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float min, max, set;
        // The fraction is the distance from minValue divided by the signed width. For 20 to 10
        // with 12 set that is (12 - 20) / (10 - 20) = 0.8, and 25 is brought to 20, the start, so
        // 0. The 5 to 5 range has no width to divide by and is expected to give 0.
        float value, fraction;
    } cases[] = {
        {0, 1, 0.25f, 0.25f, 0.25f},
        {0, 1, 3, 1, 1},         // above the range
        {0, 1, -2, 0, 0},        // below it
        {10, 20, 15, 15, 0.5f},  // an offset range
        {20, 10, 12, 12, 0.8f},  // written back to front: fills from minValue towards maxValue
        {20, 10, 25, 20, 0},
        {5, 5, 7, 5, 0},         // an empty range
        {0, 1, nan, 0, 0},       // not a number: the value is kept
    };
    for (const auto& c : cases) {
        Slider slider;
        // Both bounds go in before the value, so that the value meets the range of its own case
        // and not the default one.
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(slider.fraction(), c.fraction) << c.min << ".." << c.max << " set " << c.set;
    }
}

// Bounds are plain fields, so moving them does not go through setValue() and can leave the value
// outside the range. A value of 1 in a range of 2 to 3 would give a fraction of -1 if it were not
// limited.
TEST(Slider, FractionStaysInZeroToOneWhenTheRangeMovesUnderTheValue) {
    Slider slider;
    slider.setValue(1);
    slider.maxValue = 0.5f;
    EXPECT_FLOAT_EQ(slider.fraction(), 1);
    slider.minValue = 2;
    slider.maxValue = 3;
    EXPECT_FLOAT_EQ(slider.fraction(), 0);
}

// A small tree, Canvas, Row and Buy, with a listener that counts the clicks that got through.
class ButtonClick : public ::testing::Test {
protected:
    ButtonClick() {
        registerUiComponents(world.components());
        canvas.addComponent<Canvas>();
        button.onClick.add([this] { ++clicks; });
    }
    // Members are initialised in this order and each reference comes from a member above it, so
    // the order must stay. The whole tree, button included, exists before the constructor body
    // registers the types.
    TestWorld world;
    Scene& scene = world.scene();
    SceneObject& canvas = scene.createObject("Canvas");
    SceneObject& row = scene.createObject("Row", &canvas);
    Button& button = scene.createObject("Buy", &row).addComponent<Button>();
    int clicks = 0;
};

TEST_F(ButtonClick, RunsOnlyWhenInteractableActiveAndAlive) {
    EXPECT_TRUE(button.click());
    EXPECT_EQ(clicks, 1);

    // Each condition is switched off alone and restored afterwards, so a refused click can have
    // one cause.
    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;

    // The row is the button's parent. The button's own flag stays on, so the click has to take its
    // ancestors into account.
    row.setActive(false);
    EXPECT_FALSE(button.click());
    row.setActive(true);

    // No frame runs after this, so the reference to the button can still be used on the next line.
    scene.destroy(button.object());
    EXPECT_FALSE(button.click());  // destroyed, before the end of the frame removes it
    // Still the one click from the start: none of the three refusals reached the listener.
    EXPECT_EQ(clicks, 1);
}

TEST(Button, OutsideARunningSceneAClickDoesNothing) {
    Button loose;
    int clicks = 0;
    loose.onClick.add([&clicks] { ++clicks; });
    EXPECT_FALSE(loose.click());
    EXPECT_EQ(clicks, 0);
}

// What a garage's buttons call.
struct Shop : Behaviour {
    int bought = 0;
    // Starts at a value the scene file does not pass, so a select() that never ran shows up.
    int selected = -1;
    // Keeps the order of the calls, which the two fields above cannot show.
    std::vector<std::string> calls;
    void buy() {
        ++bought;
        calls.push_back("buy");
    }
    void select(std::int32_t index) {
        selected = index;
        calls.push_back("select");
    }
    // These strings are what a binding's "operation" in the scene file refers to, so both must
    // change together.
    static void describe(Describe<Shop>& d) { d.operation("buy", &Shop::buy).operation("select", &Shop::select); }
};

class WidgetFile : public ::testing::Test {
protected:
    WidgetFile() {
        std::filesystem::create_directories(content.path() / "scenes");
        content.write("build.json", R"({ "scenes": ["garage"] })");
        content.write("scenes/garage.json", R"({ "objects": [
            { "name": "Garage", "components": [ { "type": "shop" } ] },
            { "name": "Canvas",
              "components": [ { "type": "canvas", "referenceResolution": [1280, 720], "sortOrder": 2 } ],
              "children": [
                { "name": "Buy", "components": [ { "type": "button", "interactable": true, "color": [1, 0, 0],
                    "anchor": [1, 0], "anchoredPosition": [-20, 20], "size": [200, 60], "pivot": [1, 0],
                    "onClick": [ { "target": "Garage", "component": "shop", "operation": "buy" },
                                 { "target": "Garage", "component": "shop", "operation": "select",
                                   "argument": 2 } ] } ] },
                { "name": "Price", "components": [ { "type": "textLabel", "text": "9000", "fontSize": 48,
                    "color": "#ffcc00", "alignment": "Right" } ] },
                { "name": "Speed", "components": [ { "type": "slider", "minValue": 0, "maxValue": 300, "value": 450,
                    "fillColor": [0, 1, 0], "backgroundColor": [0, 0, 0, 0.2] } ] },
                { "name": "Back", "components": [ { "type": "panel", "color": [0, 0, 1, 0.5] } ] }
              ] }
        ] })");
        // The file names its components by type string, so the types must be known before load().
        registerUiComponents(world.components());
        world.components().add<Shop>("shop");
        EXPECT_TRUE(world.engine().scenes().load("garage"));
        world.frame();
    }
    // Records a failure with the path, then throws if the object or component is absent, because a
    // reference cannot stand for a missing widget.
    template <typename T>
    T& widget(std::string_view path) {
        SceneObject* object = world.engine().scene()->findByPath(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->getComponent<T>() : nullptr;
        if (!component) throw std::runtime_error("no widget at " + std::string(path));
        return *component;
    }
    // Declared before the world, which takes its path, and so destroyed after it. The files are
    // written later, in the constructor body.
    TempDirectory content;
    TestWorld world{content.path()};
};

TEST_F(WidgetFile, FieldsComeFromTheFile) {
    const auto& canvas = widget<Canvas>("Canvas");
    EXPECT_EQ(canvas.referenceResolution, (Vec2{1280, 720}));
    EXPECT_EQ(canvas.sortOrder, 2);

    const auto& buy = widget<Button>("Canvas/Buy");
    EXPECT_EQ(buy.anchor, (Vec2{1, 0}));
    EXPECT_EQ(buy.anchoredPosition, (Vec2{-20, 20}));
    EXPECT_EQ(buy.size, (Vec2{200, 60}));
    EXPECT_EQ(buy.pivot, (Vec2{1, 0}));
    // The file gives three numbers; the alpha comes out as 1.
    EXPECT_EQ(buy.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(buy.onClick.bindings().size(), 2u);

    const auto& price = widget<TextLabel>("Canvas/Price");
    EXPECT_EQ(price.text, "9000");
    EXPECT_FLOAT_EQ(price.fontSize, 48);
    // The green byte cc is 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(price.color.g, 0.8f);
    EXPECT_EQ(price.alignment, TextAlignment::Right);

    const auto& speed = widget<Slider>("Canvas/Speed");
    EXPECT_FLOAT_EQ(speed.maxValue, 300);
    EXPECT_FLOAT_EQ(speed.value(), 300);  // the file's 450 is brought into range
    EXPECT_EQ(speed.fillColor, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(speed.backgroundColor.a, 0.2f);

    EXPECT_EQ(widget<Panel>("Canvas/Back").color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(WidgetFile, AClickRunsBoundOperationsThenRunTimeListeners) {
    auto& shop = *world.engine().scene()->find("Garage")->getComponent<Shop>();
    auto& buy = widget<Button>("Canvas/Buy");
    int listenerRuns = 0;
    // The shop is captured by reference and is destroyed later in this test, so the listener
    // touches it on its first run and just counts after that.
    buy.onClick.add([&shop, &listenerRuns] {
        ++listenerRuns;
        if (listenerRuns == 1) shop.calls.push_back("listener");
    });

    EXPECT_TRUE(buy.click());
    EXPECT_EQ(shop.bought, 1);
    EXPECT_EQ(shop.selected, 2);
    EXPECT_EQ(shop.calls, (std::vector<std::string>{"buy", "select", "listener"}));

    // Once the shop is gone its bindings go quiet (the sanitiser would catch a call into it); the
    // listener still runs.
    world.engine().scene()->destroy(shop.object());
    // Completes the destruction, so the next click finds the bindings' target gone.
    world.frame();
    EXPECT_TRUE(buy.click());
    EXPECT_EQ(listenerRuns, 2);
}

}  // namespace
}  // namespace redline::testing
