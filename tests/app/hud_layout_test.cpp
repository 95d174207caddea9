// The race maps' head-up display as the content tool writes it, in process: the rev counter's
// scale is the needle's, its red zone is the player car's, and the readouts keep apart on windows
// of any usual shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/input/touch_controls.h"
#include "platform/scene/scene.h"
#include "platform/ui/dial_face.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "race/game_manager.h"

namespace redline::testing {
namespace {

constexpr float kStep = 0.02f;  // s

// Each test gets a fresh engine on the real content, without autopilot or drawing. The constructor
// loads the map named by the parameter, makes the switch and runs one frame, so a test body starts
// with a scene that has already been updated once.
class RaceHud : public ::testing::TestWithParam<const char*> {
protected:
    RaceHud() : engine(std::make_unique<Engine>(loadProjectSettings(REDLINE_CONTENT_DIR))) {
        setUpGame(*engine, {.autopilot = false, .drawn = false});
        engine->scenes().load(GetParam());
        engine->scenes().switchIfReady();
        engine->runFrame(kStep);
    }
    Scene& scene() { return *engine->scene(); }
    // Asking for UiElement accepts any kind of widget, while a concrete type such as Dial also
    // checks the kind. A missing widget throws, which GoogleTest reports as a failure; an ASSERT
    // could not be used in a function that returns a value.
    template <typename Widget>
    Widget& widget(const std::string& path) {
        SceneObject* object = scene().findByPath("HUD/" + path);
        Widget* found = object ? object->getComponent<Widget>() : nullptr;
        if (!found) throw std::runtime_error("no widget at HUD/" + path);
        return *found;
    }
    // Nothing is checked here, so each map must have an object tagged gameManager that carries the
    // component.
    GameManager& manager() { return *scene().findWithTag("gameManager")->getComponent<GameManager>(); }

    std::unique_ptr<Engine> engine;
};

// The revs are written by hand and updateNeedle() is called directly, with no frame in between
// that could change them.
TEST_P(RaceHud, TheNeedlePointsAtTheDialsMarkForTheRevsAndTheRedZoneIsThePlayersLimit) {
    GameManager& race = manager();
    ASSERT_TRUE(race.RR);
    const Dial& dial = widget<Dial>("rev dial");
    EXPECT_FLOAT_EQ(dial.redFrom, race.RR->maxRPM);
    const SceneObject& needle = *race.neeedle;
    for (const float rpm : {0.0f, 1000.0f, 4500.0f, race.RR->maxRPM, 10000.0f, 11500.0f}) {
        race.RR->engineRPM = rpm;
        race.updateNeedle();
        // Directions are compared instead of angles, so two angles a full turn apart count as
        // equal.
        const Vec3 up = needle.transform().up();
        const Vec2 want = pointingAt(dialAngle(dial, rpm));
        EXPECT_NEAR(up.x, want.x, 1e-4f) << rpm << " rpm";
        EXPECT_NEAR(up.y, want.y, 1e-4f) << rpm << " rpm";
    }
    // The needle stands on the dial's centre.
    const Rect face = layoutRect(dial, {1920, 1080});
    const Rect stick = layoutRect(*needle.getComponent<Panel>(), {1920, 1080});
    const Panel& needlePanel = *needle.getComponent<Panel>();
    // The pivot is a fraction of the panel's size: 0.5 on a width of 20 lies 10 pixels from its
    // left edge. That point, not the panel's middle, has to meet the dial's centre, to within half
    // a pixel.
    EXPECT_NEAR(stick.x + needlePanel.pivot.x * stick.width, face.x + face.width / 2, 0.5f);
    EXPECT_NEAR(stick.y + needlePanel.pivot.y * stick.height, face.y + face.height / 2, 0.5f);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 and one starting at 10 are apart.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Everything a race shows at once; the finishing list comes when the countdown has gone.
const char* const readouts[] = {"rev dial", "kph", "kph unit", "nitro label", "nitrusSlider", "currentPosition",
                                "timeLeftText", "Restart button", "Garage button"};
// The shapes run from upright 9:16 through 4:3 and 16:9 to about 21:9, and three sizes below
// 1920x1080 share its 16:9 shape to test scaling alone.
const Vec2 windows[] = {{640, 360}, {1280, 720}, {1920, 1080}, {960, 540}, {1024, 768}, {2560, 1080}, {1080, 1920}};

// Each readout is compared with those placed before it, so every pair is tested once: nine
// readouts make 36 pairs per window.
TEST_P(RaceHud, TheReadoutsStayOnScreenAndApartOnEveryUsualWindow) {
    for (const Vec2 screen : windows) {
        const std::string size = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        std::vector<std::pair<std::string, Rect>> placed;
        for (const char* path : readouts) {
            const Rect r = layoutRect(widget<UiElement>(path), screen);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << path << " off a " << size << " screen";
            for (const auto& [other, rect] : placed) EXPECT_FALSE(overlap(r, rect)) << path << " over " << other << " on " << size;
            placed.emplace_back(path, r);
        }
        // The results panel, over the race once it is done, keeps clear of the corners' readouts.
        const Rect results = layoutRect(widget<UiElement>("Finishing list"), screen);
        for (const auto& [other, rect] : placed) {
            // The countdown text may lie under the results, because the two are not shown
            // together.
            if (other == "timeLeftText") continue;
            EXPECT_FALSE(overlap(results, rect)) << "the results over " << other << " on " << size;
        }
    }
}

// The settings canvas over the pause menu: every widget on screen and no two buttons on top of
// each other, so each takes its own taps.
TEST_P(RaceHud, TheSettingsCanvasStaysOnScreenWithItsButtonsApartOnEveryUsualWindow) {
    SceneObject& settings = *scene().findByPath("HUD/Settings");
    settings.setActive(true);
    std::vector<const UiElement*> widgets;
    // A lambda cannot call itself by name, so it receives itself as the first argument. The return
    // type is written out because it could not be deduced while the body is still calling itself.
    const auto collect = [&](auto& self, const SceneObject& object) -> void {
        for (const UiElement* each : object.getComponents<UiElement>())
            if (!dynamic_cast<const Canvas*>(each)) widgets.push_back(each);
        for (std::size_t i = 0; i < object.childCount(); ++i) self(self, *object.child(i));
    };
    collect(collect, settings);
    // With few or no widgets collected, the loops below would pass without testing anything.
    ASSERT_GT(widgets.size(), 20u);
    for (const Vec2 screen : windows) {
        const std::string size = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        std::vector<std::pair<std::string, Rect>> buttons;
        for (const UiElement* each : widgets) {
            const Rect r = layoutRect(*each, screen);
            const std::string name = each->object().name();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << name << " off a " << size << " screen";
            // Every widget must be on screen, but only buttons are kept for the overlap test,
            // since a label may rightly lie on a panel or a button.
            if (!dynamic_cast<const Button*>(each)) continue;
            for (const auto& [other, rect] : buttons) EXPECT_FALSE(overlap(r, rect)) << name << " over " << other << " on " << size;
            buttons.emplace_back(name, r);
        }
    }
}

// The controls are laid out by touchControlRects() from the window size alone, so this test ties
// them to the readouts, which come from the scene's content.
TEST_P(RaceHud, TheTouchControlsStayOnScreenClearOfTheReadoutsAndBigEnoughForAFinger) {
    for (const Vec2 screen : windows) {
        const std::string size = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        // 9 mm of a phone whose shorter side of 1080 pixels spans 68 mm, in this window's pixels.
        const float finger = 9.0f / 68 * std::min(screen.x, screen.y);
        std::vector<std::pair<std::string, Rect>> placed;
        for (const char* path : readouts) placed.emplace_back(path, layoutRect(widget<UiElement>(path), screen));
        for (const TouchRect& control : touchControlRects(screen)) {
            // Controls come as two corners, whereas overlap() needs a corner and a size.
            const Rect r{control.min.x, control.min.y, control.max.x - control.min.x, control.max.y - control.min.y};
            const std::string name(control.label);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << name << " off a " << size << " screen";
            // The shorter side must reach the finger size: about 143 pixels in a 1920x1080 window
            // and about 48 in a 640x360 one.
            EXPECT_GE(std::min(r.width, r.height), finger) << name << " on " << size;
            for (const auto& [other, rect] : placed) EXPECT_FALSE(overlap(r, rect)) << name << " over " << other << " on " << size;
            // Adding the control to the list makes the later ones keep clear of it as well as of
            // the readouts.
            placed.emplace_back(name, r);
        }
    }
}

TEST_P(RaceHud, TheGearSitsInTheGapOfTheScaleWhereTheNeedleNeverSweeps) {
    const Dial& dial = widget<Dial>("rev dial");
    const Rect face = layoutRect(dial, {1920, 1080});
    const Vec2 centre{face.x + face.width / 2, face.y + face.height / 2};
    const float start = dialAngle(dial, dial.minValue), end = dialAngle(dial, dial.maxValue);
    for (const char* path : {"gear box", "gearNum"}) {
        const Rect box = layoutRect(widget<UiElement>(path), {1920, 1080});
        // Corners are enough: a disc is convex, and so is a gap of less than 180°, so a box with
        // all four corners inside lies wholly inside.
        for (const Vec2 corner : {Vec2{box.x, box.y}, Vec2{box.x + box.width, box.y}, Vec2{box.x, box.y + box.height},
                                  Vec2{box.x + box.width, box.y + box.height}}) {
            const Vec2 from = corner - centre;
            EXPECT_LT(std::hypot(from.x, from.y), face.width / 2) << path << " inside the face";
            // Counter-clockwise from up; the needle sweeps clockwise from `start` down to `end`.
            float angle = std::atan2(-from.x, from.y) * 180 / 3.14159265f;
            while (angle < end) angle += 360;
            // The loop above lifts the angle to end or just beyond, within one turn, so the scale
            // covers end to start and anything larger is in the gap. With a start of 135 and an
            // end of -135, a corner at -170 becomes 190 and passes, while one at 0 stays 0 and
            // fails.
            EXPECT_GT(angle, start) << "a corner of " << path << " at " << angle << "° is on the scale";
        }
    }
}

// All five tests run once on each map, and GetParam() hands the fixture the scene name.
INSTANTIATE_TEST_SUITE_P(Maps, RaceHud, ::testing::Values("superMarioMap", "ComunityMap"));

}  // namespace
}  // namespace redline::testing
