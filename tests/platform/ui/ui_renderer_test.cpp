// The interface as drawn by the real renderer: SDL's offscreen video driver with Mesa's software
// OpenGL, frames read back with glReadPixels. Assertions are on colour relations, not exact images.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl_dialect.h"
#include "platform/render/window.h"
#include "platform/scene/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

struct Pixel {
    int r = 0, g = 0, b = 0;
    int brightness() const { return r + g + b; }
};

using PixelTest = std::function<bool(Pixel)>;

bool isRed(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool isGreen(Pixel p) { return p.g > 200 && p.r < 40 && p.b < 40; }
bool isBlue(Pixel p) { return p.b > 200 && p.r < 40 && p.g < 40; }
bool isBright(Pixel p) { return p.brightness() > 3 * 128; }

// Matching pixels' extent, in pixels from the bottom-left; empty when nothing matched.
struct Extent {
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;  // right and top inclusive
    bool empty() const { return right < left; }
    float centreX() const { return static_cast<float>(left + right + 1) / 2; }
    float centreY() const { return static_cast<float>(bottom + top + 1) / 2; }
};

// The framebuffer's pixels, bottom row first as the interface's layout counts them.
class Frame {
public:
    Frame(int width, int height) : width_(width), height_(height), rgba_(static_cast<std::size_t>(width * height) * 4) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    }
    Pixel at(int x, int y) const {
        const auto i = static_cast<std::size_t>(y * width_ + x) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    // Matching pixels inside `area` (the whole frame when none is given).
    int count(const PixelTest& test, const Rect& area) const {
        int n = 0;
        forEach(area, [&](int x, int y) { n += test(at(x, y)); });
        return n;
    }
    int count(const PixelTest& test) const { return count(test, whole()); }
    Extent extent(const PixelTest& test, const Rect& area) const {
        Extent e;
        forEach(area, [&](int x, int y) {
            if (!test(at(x, y))) return;
            e = {std::min(e.left, x), std::min(e.bottom, y), std::max(e.right, x), std::max(e.top, y)};
        });
        return e;
    }
    Extent extent(const PixelTest& test) const { return extent(test, whole()); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Rect whole() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
    // Pixels whose centres lie inside `area`.
    void forEach(const Rect& area, const std::function<void(int, int)>& visit) const {
        const int x0 = std::max(0, static_cast<int>(area.x));
        const int y0 = std::max(0, static_cast<int>(area.y));
        const int x1 = std::min(width_, static_cast<int>(area.x + area.width));
        const int y1 = std::min(height_, static_cast<int>(area.y + area.height));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) visit(x, y);
    }
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

void place(UiElement& widget, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    widget.anchor = anchor;
    widget.pivot = pivot;
    widget.anchoredPosition = position;
    widget.size = size;
}

// A window on the offscreen driver, a renderer on its context and a scene to draw. Canvases made
// with canvas() are laid out at 1280×720, so on the default window one reference pixel is one pixel.
class DrawnInterface : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(1280, 720)); }

    void open(int width, int height, const UiRendererOptions& options = {}) {
        renderer.reset();
        window.reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // REDLINE_TEST_GLES=1 runs the same tests on OpenGL ES 3.0 (a CTest entry of its own).
        const bool gles = std::getenv("REDLINE_TEST_GLES") != nullptr;
        window = Window::open("interface test", {.width = width, .height = height, .vsync = false, .gles = gles});
        ASSERT_TRUE(window) << "no offscreen OpenGL window";
        ASSERT_EQ(contextIsEs(), gles) << contextVersion();
        renderer = UiRenderer::create(options);
        ASSERT_TRUE(renderer);
    }
    // Draws the scene's interface over black.
    Frame draw() {
        const Vec2 size = window->drawableSize();
        const int width = static_cast<int>(size.x);
        const int height = static_cast<int>(size.y);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(scene, size);
        return Frame(width, height);
    }
    SceneObject& canvas(const std::string& name, int sortOrder = 0) {
        SceneObject& object = scene.createObject(name);
        Canvas& canvas = object.addComponent<Canvas>();
        canvas.referenceResolution = {1280, 720};
        canvas.sortOrder = sortOrder;
        return object;
    }
    template <typename Widget>
    Widget& widget(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
        Widget& added = scene.createObject(name, &parent).addComponent<Widget>();
        place(added, anchor, pivot, position, size);
        return added;
    }
    Panel& panel(SceneObject& parent, const std::string& name, Rect rect, Color color) {
        Panel& added = widget<Panel>(parent, name, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
        added.color = color;
        return added;
    }
    TextLabel& label(SceneObject& parent, Rect rect, const std::string& text, float fontSize) {
        auto& added = widget<TextLabel>(parent, "label", {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
        added.text = text;
        added.fontSize = fontSize;
        return added;
    }

    TestWorld world;
    Scene& scene = world.scene();
    // The window first, so the renderer goes while its context is still there.
    std::unique_ptr<Window> window;
    std::unique_ptr<UiRenderer> renderer;
};

TEST_F(DrawnInterface, APanelFillsExactlyItsRectangle) {
    // Off-centre and near the bottom, so a flipped or shifted layout misses it.
    const Rect rect{100, 50, 300, 120};
    panel(canvas("Hud"), "Red", rect, {1, 0, 0, 1});
    const Frame frame = draw();
    const int area = 300 * 120;
    EXPECT_EQ(frame.count(isRed, rect), area);
    EXPECT_EQ(frame.count(isRed), area) << "red outside its rectangle";
}

TEST_F(DrawnInterface, HigherCanvasesAndChildrenDrawOnTop) {
    // Made first, yet above the other canvas by its sort order.
    panel(canvas("Overlay", 1), "Blue", {300, 300, 100, 100}, {0, 0, 1, 1});
    SceneObject& hud = canvas("Hud");
    Panel& red = panel(hud, "Red", {200, 200, 400, 200}, {1, 0, 0, 1});
    // Laid out inside its parent: the red panel's right half.
    panel(red.object(), "Green", {200, 0, 200, 200}, {0, 1, 0, 1});
    SceneObject& hidden = canvas("Hidden", 9);
    panel(hidden, "Everything", {0, 0, 1280, 720}, {1, 1, 1, 1});
    hidden.setActive(false);

    const Frame frame = draw();
    EXPECT_TRUE(isBlue(frame.at(350, 350))) << "the higher canvas over the child";
    EXPECT_TRUE(isGreen(frame.at(500, 250))) << "the child over its parent";
    EXPECT_TRUE(isRed(frame.at(250, 250)));
    EXPECT_EQ(frame.count(isBright), 0) << "an inactive canvas is not drawn";
}

TEST_F(DrawnInterface, TextIsDrawnInsideItsRectangleAndGrowsWithItsSize) {
    const Rect rect{100, 300, 1000, 150};
    TextLabel& text = label(canvas("Hud"), rect, "Redline 88", 12);
    int previous = 0;
    for (const float size : {12.0f, 24.0f, 48.0f, 96.0f}) {
        text.fontSize = size;
        const Frame frame = draw();
        const int inside = frame.count(isBright, rect);
        EXPECT_GT(inside, previous * 2) << "font size " << size;
        EXPECT_EQ(frame.count(isBright), inside) << "text outside its rectangle at font size " << size;
        previous = inside;
    }
}

TEST_F(DrawnInterface, TextIsAlignedLineByLineAndCentredVertically) {
    const Rect rect{200, 200, 800, 300};
    TextLabel& text = label(canvas("Hud"), rect, "Gear 4", 48);
    const struct {
        TextAlignment alignment;
        const char* text;
    } cases[] = {
        {TextAlignment::Left, "Gear 4"},
        {TextAlignment::Center, "Gear 4"},
        {TextAlignment::Right, "Gear 4"},
        {TextAlignment::Right, "Lap\n1 of 3"},  // each line meets the right edge, not only the longest
    };
    for (const auto& c : cases) {
        text.alignment = c.alignment;
        text.text = c.text;
        const Frame frame = draw();
        const Extent all = frame.extent(isBright);
        ASSERT_FALSE(all.empty()) << c.text;
        EXPECT_NEAR(all.centreY(), rect.y + rect.height / 2, 8) << c.text;
        // Each line on its own: the upper and lower halves of the drawn block.
        const float middle = all.centreY();
        const Rect halves[] = {{rect.x, middle, rect.width, rect.height}, {rect.x, 0, rect.width, middle}};
        for (const Rect& half : halves) {
            const Extent line = frame.extent(isBright, half);
            // The line's edge or middle that the alignment puts on the rectangle's; the ink sits a
            // few pixels inside the glyphs' advance at either end.
            float got = line.centreX();
            float want = rect.x + rect.width / 2;
            if (c.alignment == TextAlignment::Left) {
                got = static_cast<float>(line.left);
                want = rect.x;
            } else if (c.alignment == TextAlignment::Right) {
                got = static_cast<float>(line.right + 1);
                want = rect.x + rect.width;
            }
            EXPECT_NEAR(got, want, 10) << c.text;
        }
    }
}

TEST_F(DrawnInterface, AShadowedTextHasItsShadowJustBelowAndRightOfIt) {
    TextLabel& text = label(canvas("Hud"), {200, 200, 800, 300}, "GO!", 100);
    text.color = {1, 1, 1, 1};
    EXPECT_EQ(draw().count(isRed), 0) << "no shadow while it is transparent";
    text.shadowColor = {1, 0, 0, 1};
    const Frame frame = draw();
    const Extent ink = frame.extent(isBright);
    const Extent shadow = frame.extent(isRed);
    ASSERT_FALSE(shadow.empty());
    // The shadow shows where the text does not cover it: past its right and bottom edges.
    EXPECT_NEAR(shadow.right - ink.right, 5, 1);    // 5 % of the font size to the right
    EXPECT_NEAR(ink.bottom - shadow.bottom, 5, 1);  // and down
    EXPECT_GT(frame.count(isBright), 1000) << "the text itself stays on top";
}

TEST_F(DrawnInterface, ASliderFillsItsFractionFromTheLeft) {
    const Rect rect{100, 100, 400, 40};
    auto& slider = widget<Slider>(canvas("Hud"), "Nitro", {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
    slider.fillColor = {0, 0, 1, 1};
    slider.backgroundColor = {0, 1, 0, 1};
    slider.setValue(0.25f);
    const Frame frame = draw();
    EXPECT_EQ(frame.count(isBlue), 100 * 40);
    EXPECT_EQ(frame.count(isBlue, {100, 100, 100, 40}), 100 * 40) << "the filled part is the left quarter";
    EXPECT_EQ(frame.count(isGreen, {200, 100, 300, 40}), 300 * 40) << "the background shows on the rest";
}

TEST_F(DrawnInterface, AButtonIsRoundedAndDimmedWhileItRefusesClicks) {
    SceneObject& hud = canvas("Hud");
    Button& open = widget<Button>(hud, "Open", {0, 0}, {0, 0}, {100, 100}, {200, 60});
    Button& locked = widget<Button>(hud, "Locked", {0, 0}, {0, 0}, {400, 100}, {200, 60});
    open.color = locked.color = {0.2f, 0.6f, 0.9f, 1};
    locked.interactable = false;
    const Frame frame = draw();
    const Pixel lit = frame.at(200, 130);
    const Pixel dim = frame.at(500, 130);
    EXPECT_GT(lit.brightness(), 300);
    EXPECT_LT(dim.brightness(), lit.brightness() * 3 / 4);
    EXPECT_GT(dim.brightness(), 0) << "dimmed, not hidden";
    EXPECT_LT(frame.at(100, 100).brightness(), lit.brightness() / 2) << "corners are rounded";
}

TEST_F(DrawnInterface, TheLayoutKeepsItsPlaceAndTextItsSizeOnAnyWindow) {
    SceneObject& hud = canvas("Hud");
    // A corner widget and a label, laid out for 1280×720.
    Panel& corner = widget<Panel>(hud, "Corner", {1, 1}, {1, 1}, {-40, -30}, {160, 60});
    corner.color = {1, 0, 0, 1};
    label(hud, {340, 200, 600, 200}, "1st", 80);

    struct Drawn {
        float left, bottom;  // the corner panel's, as fractions of the frame
        int textPixels;
    };
    std::vector<Drawn> drawn;
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        ASSERT_NO_FATAL_FAILURE(open(width, height));
        const Frame frame = draw();
        const Extent red = frame.extent(isRed);
        ASSERT_FALSE(red.empty());
        drawn.push_back({static_cast<float>(red.left) / static_cast<float>(width),
                         static_cast<float>(red.bottom) / static_cast<float>(height), frame.count(isBright)});
    }
    EXPECT_NEAR(drawn[0].left, drawn[1].left, 0.002f);
    EXPECT_NEAR(drawn[0].bottom, drawn[1].bottom, 0.002f);
    // One and a half times the size both ways: about 2.25 times the text's area.
    const float ratio = static_cast<float>(drawn[1].textPixels) / static_cast<float>(drawn[0].textPixels);
    EXPECT_GT(ratio, 1.9f);
    EXPECT_LT(ratio, 2.6f);
}

TEST_F(DrawnInterface, ARotatedWidgetTurnsAboutItsPivot) {
    // The rev needle: standing on its bottom middle, turned a quarter clockwise it points right.
    Panel& needle = widget<Panel>(canvas("Hud"), "Needle", {0, 0}, {0.5f, 0}, {640, 300}, {10, 200});
    needle.color = {1, 0, 0, 1};
    const struct {
        float degrees;
        Extent want;  // roughly: within 3 pixels
    } cases[] = {
        {0, {635, 300, 644, 499}},
        {-90, {640, 295, 839, 304}},  // negative about z: clockwise on screen
        {90, {440, 295, 639, 304}},
    };
    for (const auto& c : cases) {
        needle.transform().setEulerAngles({0, 0, c.degrees});
        const Extent got = draw().extent(isRed);
        EXPECT_NEAR(got.left, c.want.left, 3) << c.degrees;
        EXPECT_NEAR(got.bottom, c.want.bottom, 3) << c.degrees;
        EXPECT_NEAR(got.right, c.want.right, 3) << c.degrees;
        EXPECT_NEAR(got.top, c.want.top, 3) << c.degrees;
    }
}

TEST_F(DrawnInterface, ADialDrawsItsFaceMarksNumbersAndRedZoneWhereItsScaleSaysThey) {
    // 0 at the left, 10 at the right, over the top; red from 8, so only the upper right is red.
    Dial& dial = widget<Dial>(canvas("Hud"), "Dial", {0, 0}, {0.5f, 0.5f}, {640, 360}, {400, 400});
    dial.startAngle = 90;
    dial.endAngle = -90;
    dial.redFrom = 8;
    dial.faceColor = {0, 0, 0.5f, 1};
    dial.markColor = {1, 1, 1, 1};
    dial.redColor = {1, 0, 0, 1};
    const Frame frame = draw();
    const auto isFace = [](Pixel p) { return p.b > 100 && p.r < 20 && p.g < 20; };
    const Extent face = frame.extent(isFace);
    EXPECT_NEAR(face.left, 440, 3);
    EXPECT_NEAR(face.right, 839, 3);
    EXPECT_NEAR(face.top, 559, 3);
    EXPECT_NEAR(face.bottom, 160, 3);
    // Red only from the 8 (54° right of up, its number at 0.64 of the radius) to the right end,
    // where the band along the rim stops.
    const Extent red = frame.extent(isRed);
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.left, 640 + 0.64f * 200 * 0.809f - 8, 6);  // half the number's width left of its middle
    EXPECT_NEAR(red.top, 360 + 200 * 0.588f, 8);
    EXPECT_NEAR(red.bottom, 360 - 6, 4);
    EXPECT_EQ(frame.count(isRed, {440, 160, 200, 400}), 0) << "no red on the left half";
    // White marks and numbers on the left half, the numbers inside the ring of marks.
    EXPECT_GT(frame.count(isBright, {440, 360, 200, 200}), 200);
    EXPECT_GT(frame.count(isBright, {490, 340, 50, 40}), 20) << "the number 0 at the left, inside the marks";
}

TEST_F(DrawnInterface, AnUnusableFontFileFallsBackToTheBuiltInFontWithOneWarning) {
    const struct {
        const char* file;
        const char* warning;
    } cases[] = {
        {"/nonexistent/font.ttf", "interface font: no file '/nonexistent/font.ttf'; using the built-in font"},
        {REDLINE_TEST_DATA_DIR "/content/project.json",
         "interface font: '" REDLINE_TEST_DATA_DIR "/content/project.json' is not a readable TrueType font; "
         "using the built-in font"},
    };
    label(canvas("Hud"), {100, 100, 600, 100}, "Finish", 40);
    for (const auto& c : cases) {
        LogCapture log;
        ASSERT_NO_FATAL_FAILURE(open(1280, 720, {c.file}));
        // The window's own line (which OpenGL it draws with) is information, not a warning.
        std::vector<LogCapture::Line> warnings;
        std::copy_if(log.lines().begin(), log.lines().end(), std::back_inserter(warnings),
                     [](const LogCapture::Line& line) { return line.level != LogLevel::Info; });
        ASSERT_EQ(warnings.size(), 1u) << log.joined();
        EXPECT_EQ(warnings[0].level, LogLevel::Warning);
        EXPECT_EQ(warnings[0].text, c.warning);
        EXPECT_GT(draw().count(isBright), 200) << "the label is still drawn";
    }
}

TEST_F(DrawnInterface, CharactersTheFontLacksAreDrawnAsPlaceholders) {
    const Rect rect{100, 100, 1000, 200};
    TextLabel& text = label(canvas("Hud"), rect, "速度 ✓", 64);
    const int placeholders = draw().count(isBright, rect);
    text.text = "\xff\xfe broken \xe2\x82";  // not UTF-8 at all
    const int broken = draw().count(isBright, rect);
    EXPECT_GT(placeholders, 0);
    EXPECT_GT(broken, 0);
}

TEST_F(DrawnInterface, APressLandsOnTheButtonWhereItIsDrawn) {
    world.engine().addSystem(std::make_unique<UiSystem>(world.engine()));
    auto& ui = *world.engine().system<UiSystem>();
    SceneObject& hud = canvas("Hud");
    // Near the top-left, so a press flipped top to bottom or scaled wrongly misses it.
    Button& restart = widget<Button>(hud, "Restart", {0, 1}, {0, 1}, {40, -40}, {160, 50});
    restart.color = {0, 0, 1, 1};
    int clicks = 0;
    restart.onClick.add([&] { ++clicks; });
    widget<Button>(hud, "Other", {0, 0}, {0, 0}, {40, 40}, {160, 50}).onClick.add([] { ADD_FAILURE(); });

    const Extent drawn = draw().extent(isBlue);
    ASSERT_FALSE(drawn.empty());
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    // Window coordinates run from the top-left.
    press.button.x = static_cast<int>(drawn.centreX());
    press.button.y = 720 - static_cast<int>(drawn.centreY());
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    window->pumpEvents();
    for (const Vec2 point : window->takePointerPresses()) ui.pointerPressed(point, window->drawableSize());
    EXPECT_EQ(clicks, 0) << "not before the next frame";
    world.frame();
    EXPECT_EQ(clicks, 1);

    // A touch gives the place as fractions of the window, also from the top-left.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.x = drawn.centreX() / 1280;
    touch.tfinger.y = 1 - drawn.centreY() / 720;
    ASSERT_EQ(SDL_PushEvent(&touch), 1) << SDL_GetError();
    window->pumpEvents();
    for (const Vec2 point : window->takePointerPresses()) ui.pointerPressed(point, window->drawableSize());
    world.frame();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace redline::testing
