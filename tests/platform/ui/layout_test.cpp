#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

void place(UiElement& widget, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    widget.anchor = anchor;
    widget.pivot = pivot;
    widget.anchoredPosition = position;
    widget.size = size;
}

std::string show(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

void expectRect(const Rect& got, const Rect& want, const std::string& label) {
    const float tolerance = 1e-3f;
    EXPECT_NEAR(got.x, want.x, tolerance) << label << ": " << show(got);
    EXPECT_NEAR(got.y, want.y, tolerance) << label << ": " << show(got);
    EXPECT_NEAR(got.width, want.width, tolerance) << label << ": " << show(got);
    EXPECT_NEAR(got.height, want.height, tolerance) << label << ": " << show(got);
}

class Layout : public ::testing::Test {
protected:
    Layout() {
        canvasObject.addComponent<Canvas>();
        SceneObject& frame = scene.createObject("Frame", &canvasObject);
        place(frame.addComponent<Panel>(), {0, 0}, {0, 0}, {100, 100}, {400, 200});
        // A plain grouping object between a widget and its parent widget does not count.
        SceneObject& group = scene.createObject("Group", &frame);
        place(scene.createObject("Corner", &group).addComponent<Button>(), {1, 1}, {1, 1}, {0, 0}, {50, 50});
        place(scene.createObject("TopRight", &canvasObject).addComponent<TextLabel>(), {1, 1}, {1, 1}, {-20, -10},
              {200, 50});
        scene.createObject("Centre", &canvasObject).addComponent<Slider>();
    }
    const UiElement& widget(std::string_view path) { return *scene.findByPath(path)->getComponent<UiElement>(); }

    TestWorld world;
    Scene& scene = world.scene();
    SceneObject& canvasObject = scene.createObject("Canvas");
};

TEST_F(Layout, AnchorsPivotsAndCanvasScaling) {
    const struct {
        Vec2 screen;
        const char* path;
        Rect want;
    } cases[] = {
        {{1920, 1080}, "Canvas", {0, 0, 1920, 1080}},                // a canvas covers the screen
        {{1920, 1080}, "Canvas/Centre", {910, 525, 100, 30}},        // the defaults: centred
        {{1920, 1080}, "Canvas/TopRight", {1700, 1020, 200, 50}},    // offset inwards from the corner
        {{1920, 1080}, "Canvas/Frame", {100, 100, 400, 200}},
        {{1920, 1080}, "Canvas/Frame/Group/Corner", {450, 250, 50, 50}},  // in its parent widget's corner
        {{960, 540}, "Canvas/TopRight", {850, 510, 100, 25}},       // half size: everything halves
        {{960, 540}, "Canvas/Frame/Group/Corner", {225, 125, 25, 25}},
        {{2560, 1080}, "Canvas/TopRight", {2340, 1020, 200, 50}},   // wider: height sets the scale, edges stay
        {{2560, 1080}, "Canvas/Centre", {1230, 525, 100, 30}},
        {{1080, 1920}, "Canvas/Centre", {511.875f, 951.5625f, 56.25f, 16.875f}},  // portrait: width sets it
    };
    for (const auto& c : cases) expectRect(layoutRect(widget(c.path), c.screen), c.want, c.path);
}

TEST_F(Layout, ABadReferenceResolutionOrNoCanvasMeansScaleOne) {
    canvasObject.getComponent<Canvas>()->referenceResolution = {0, 1080};
    expectRect(layoutRect(widget("Canvas/TopRight"), {960, 540}), {740, 480, 200, 50}, "no usable reference");

    Panel& loose = scene.createObject("Loose").addComponent<Panel>();
    place(loose, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
    expectRect(layoutRect(loose, {960, 540}), {850, 10, 100, 100}, "no canvas");
}

TEST_F(Layout, ATopDownParentRunsItsChildrenDownFromItsTopEdge) {
    SceneObject& list = scene.createObject("List", &canvasObject);
    Panel& listPanel = list.addComponent<Panel>();
    place(listPanel, {0, 0}, {0, 0}, {100, 100}, {400, 300});
    listPanel.childrenTopDown = true;
    auto& first = scene.createObject("First", &list).addComponent<Panel>();
    place(first, {0.5f, 0}, {0.5f, 0}, {0, 0}, {200, 40});
    auto& third = scene.createObject("Third", &list).addComponent<Panel>();
    place(third, {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 40});
    auto& centred = scene.createObject("Centred", &list).addComponent<Panel>();
    place(centred, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {200, 40});  // a centred row 50 below the middle
    // Anchor and pivot y 0 are the top edges here, and rising offsets go down the list.
    expectRect(layoutRect(first, {1920, 1080}), {200, 360, 200, 40}, "offset 0: at the top");
    expectRect(layoutRect(third, {1920, 1080}), {200, 260, 200, 40}, "offset 100: lower");
    expectRect(layoutRect(centred, {1920, 1080}), {200, 180, 200, 40}, "centred, 50 down");
    // Only the direct children turn; what they hold is laid out as usual inside them.
    auto& inner = scene.createObject("Inner", &first.object()).addComponent<Panel>();
    place(inner, {0, 1}, {0, 1}, {0, -10}, {20, 10});
    expectRect(layoutRect(inner, {1920, 1080}), {200, 380, 20, 10}, "grandchild");
    // The pivot a widget turns about is mirrored with the rest: pivot y 0 is the row's top.
    EXPECT_EQ(pivotPoint(first, {1920, 1080}), (Vec2{300, 400}));
    EXPECT_EQ(pivotPoint(inner, {1920, 1080}), (Vec2{200, 390}));
}

// Two buttons in the middle of a 1920×1080 screen, another canvas above them, a cover over one.
class HitTest : public ::testing::Test {
protected:
    HitTest() {
        registerUiComponents(world.components());
        ui = &static_cast<UiSystem&>(world.engine().addSystem(std::make_unique<UiSystem>(world.engine())));
        // Created first, yet on top by its sort order.
        SceneObject& overlay = scene.createObject("Overlay");
        overlay.addComponent<Canvas>().sortOrder = 1;
        button(overlay, "Ok", {840, 560}, {40, 40});  // over the cover

        SceneObject& hud = scene.createObject("Hud");
        hud.addComponent<Canvas>();
        SceneObject& buy = button(hud, "Buy", {760, 540}, {200, 100});
        place(scene.createObject("Label", &buy).addComponent<TextLabel>(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
              {180, 80});
        SceneObject& sell = button(hud, "Sell", {1160, 540}, {200, 100});
        sell.getComponent<Button>()->interactable = false;
        // Drawn after Buy, over its right half.
        place(scene.createObject("Cover", &hud).addComponent<Panel>(), {0, 0}, {0, 0.5f}, {760, 540}, {100, 100});

        // Equal sort order: the canvas made later is on top.
        SceneObject& later = scene.createObject("Later");
        later.addComponent<Canvas>();
        button(later, "Over", {1160, 520}, {20, 20});

        SceneObject& hidden = scene.createObject("Hidden");
        hidden.addComponent<Canvas>().sortOrder = 9;
        place(hidden.addComponent<Panel>(), {0, 0}, {0, 0}, {0, 0}, {1920, 1080});
        place(scene.createObject("Everything", &hidden).addComponent<Panel>(), {0, 0}, {0, 0}, {0, 0}, {1920, 1080});
        hidden.setActive(false);
    }
    // A button whose centre is at `centre` in reference pixels from the bottom-left.
    SceneObject& button(SceneObject& canvas, const std::string& name, Vec2 centre, Vec2 size) {
        SceneObject& object = scene.createObject(name, &canvas);
        place(object.addComponent<Button>(), {0, 0}, {0.5f, 0.5f}, centre, size);
        object.getComponent<Button>()->onClick.add([this, name] { clicked.push_back(name); });
        return object;
    }
    std::string hit(Vec2 point, Vec2 screen) {
        const Button* found = buttonAt(scene, point, screen);
        return found ? found->object().name() : "";
    }

    TestWorld world;
    Scene& scene = world.scene();
    UiSystem* ui = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(HitTest, TheTopmostWidgetUnderThePointDecides) {
    const Vec2 full{1920, 1080};
    const struct {
        Vec2 point, screen;
        const char* button;
        const char* why;
    } cases[] = {
        {{840, 560}, full, "Ok", "the higher sort order wins, though created first"},
        {{700, 540}, full, "Buy", "on the button's own label"},
        {{665, 495}, full, "Buy", "on the button, beside its label"},
        {{800, 540}, full, "", "the cover drawn later shields the button"},
        {{1160, 520}, full, "Over", "equal sort order: the later canvas"},
        {{1100, 540}, full, "Sell", "found even though it will refuse the click"},
        {{100, 100}, full, "", "nothing there; the hidden full-screen canvas takes no part"},
        {{350, 270}, {960, 540}, "Buy", "a half-size screen scales the hit test too"},
    };
    for (const auto& c : cases) EXPECT_EQ(hit(c.point, c.screen), c.button) << c.why;
}

TEST_F(HitTest, ClickAtRunsOnlyAButtonThatAccepts) {
    EXPECT_TRUE(ui->clickAt({700, 540}, {1920, 1080}));
    EXPECT_FALSE(ui->clickAt({1100, 540}, {1920, 1080}));  // not interactable
    EXPECT_FALSE(ui->clickAt({800, 540}, {1920, 1080}));   // shielded
    EXPECT_EQ(clicked, std::vector<std::string>{"Buy"});
}

}  // namespace
}  // namespace redline::testing
