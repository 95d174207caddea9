// The game as a player sees it: screenshots from the executable on SDL's offscreen video driver
// (Mesa's software OpenGL, no display), checked for what must be on them rather than exact images.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/render/png.h"
#include "tests/app/run_redline.h"

namespace {

using namespace redline;
using namespace redline::testing;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// A part of the frame in fractions of its width and height, from its top-left corner.
struct Region {
    double left, top, right, bottom;
};

class Seen : public ::testing::Test {
protected:
    Seen() : dir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-seen" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        std::filesystem::remove_all(dir);
    }

    // `environment`: more VAR=value settings for the run.
    RgbaImage shoot(const std::string& arguments, const std::string& environment = "") {
        const auto file = dir / "frame.png";
        const auto run = runCommand("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + environment + " " REDLINE_EXECUTABLE " " + arguments +
                                    " --width " + std::to_string(kWidth) + " --height " + std::to_string(kHeight) +
                                    " --data-dir " + (dir / "data").string() + " --screenshot " + file.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        log = run.output;
        std::string problem;
        auto image = readPng(file, problem);
        if (!image) ADD_FAILURE() << problem;
        return image.value_or(RgbaImage{});
    }

    // The share of the region's pixels that pass `test`.
    static double share(const RgbaImage& image, Region region, const std::function<bool(Rgba8)>& test) {
        const int x0 = static_cast<int>(region.left * image.width), x1 = static_cast<int>(region.right * image.width);
        const int y0 = static_cast<int>(region.top * image.height), y1 = static_cast<int>(region.bottom * image.height);
        int passing = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) passing += test(image.at(x, y)) ? 1 : 0;
        const int all = (x1 - x0) * (y1 - y0);
        return all > 0 ? static_cast<double>(passing) / all : 0;
    }

    // A frame with depth, light and an interface on it has many hundreds of colours; a blank or failed one a handful.
    static std::size_t colours(const RgbaImage& image) {
        std::set<std::uint32_t> seen;
        for (const Rgba8 p : image.pixels) seen.insert(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
        return seen.size();
    }

    static bool textWhite(Rgba8 p) { return p.r > 220 && p.g > 220 && p.b > 220; }
    static bool skyBlue(Rgba8 p) { return p.b > 180 && p.b > p.r + 30; }
    static bool countdownYellow(Rgba8 p) { return p.r > 220 && p.g > 170 && p.b < 120; }
    static bool nitroBlue(Rgba8 p) { return p.b > 200 && p.g > 150 && p.r < 170 && p.r + 40 < p.b; }
    static bool lampRed(Rgba8 p) { return p.r > 180 && p.g < 110 && p.b < 110 && p.r > 2 * p.g; }
    // The interface's buttons and panels: dark and a little blue, as their colours blend over the scene.
    static bool buttonDark(Rgba8 p) { return p.r < 70 && p.g < 70 && p.b < 90 && p.b >= p.r; }

    std::filesystem::path dir;
    std::string log;  // what the last shot's run printed
};

TEST_F(Seen, TheGarageShowsTheCarOnItsTurntableUnderTheTitleAndPlayButton) {
    const RgbaImage frame = shoot("--scene awakeScene --frames 60 --frame-time 0.0167");
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_GT(colours(frame), 500u);
    EXPECT_GT(share(frame, {0.35, 0.06, 0.65, 0.18}, textWhite), 0.1) << "the REDLINE title";
    EXPECT_GT(share(frame, {0.42, 0.82, 0.58, 0.88}, buttonDark), 0.5) << "the Play button";
    EXPECT_GT(share(frame, {0.47, 0.83, 0.53, 0.87}, textWhite), 0.05) << "the Play button's caption";
    EXPECT_GT(share(frame, {0.35, 0.4, 0.65, 0.7}, [](Rgba8 p) { return p.g > p.r + 40 && p.g > 90; }), 0.1)
        << "the teal starting car on the turntable";
}

TEST_F(Seen, TheGarageCarHasDarkGlassOverItsPaintAndASoftShadowUnderIt) {
    const RgbaImage frame = shoot("--scene awakeScene --frames 60 --frame-time 0.0167");
    ASSERT_EQ(frame.width, kWidth);
    // The car turns its tail to the camera at first: the hatch's window over the teal tail.
    EXPECT_GT(share(frame, {0.43, 0.49, 0.49, 0.52}, [](Rgba8 p) { return p.r + p.g + p.b < 240 && p.g < p.r + 40; }), 0.8)
        << "the dark rear window";
    EXPECT_GT(share(frame, {0.42, 0.56, 0.5, 0.64}, [](Rgba8 p) { return p.g > p.r + 40; }), 0.6) << "the teal paint below it";
    EXPECT_GT(share(frame, {0.42, 0.69, 0.54, 0.71}, [](Rgba8 p) { return p.r + p.g + p.b < 230; }), 0.8)
        << "the shadow on the turntable under the car";
    EXPECT_GT(share(frame, {0.62, 0.69, 0.7, 0.71}, [](Rgba8 p) { return p.r + p.g + p.b > 300; }), 0.9)
        << "the bare turntable beside it";
}

TEST_F(Seen, TheGridDuringTheCountdownShowsTheHudAndThePlayersLitBrakeLamps) {
    const RgbaImage frame = shoot("--scene superMarioMap --autopilot --frames 120 --frame-time 0.0167");
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_GT(colours(frame), 500u);
    EXPECT_GT(share(frame, {0, 0, 1, 0.2}, skyBlue), 0.5) << "the sky";
    EXPECT_GT(share(frame, {0.46, 0.27, 0.54, 0.42}, countdownYellow), 0.1) << "the countdown number, large in the middle";
    EXPECT_GT(share(frame, {0.05, 0.03, 0.15, 0.1}, textWhite), 0.07) << "the position, 1/6 from pole";
    EXPECT_GT(share(frame, {0.72, 0.03, 0.98, 0.08}, buttonDark), 0.6) << "the Restart and Garage buttons";
    EXPECT_GT(share(frame, {0.70, 0.72, 0.75, 0.82}, textWhite), 0.03) << "the speed, 0, beside the rev counter";
    EXPECT_GT(share(frame, {0.82, 0.89, 0.90, 0.95}, lampRed), 0.05) << "the rev counter's red zone";
    EXPECT_GT(share(frame, {0.04, 0.84, 0.09, 0.87}, nitroBlue), 0.1) << "the NITRO caption over its bar";
    // The player's car stands in the middle of the view, its tail to the camera: standing still, its
    // lamps glow red. Nothing else there is red (the kerbs are at the edges of the view).
    EXPECT_GT(share(frame, {0.44, 0.58, 0.56, 0.64}, lampRed), 0.1) << "the brake lamps";
}

TEST_F(Seen, TheFinishingListIsDrawnOverTheRaceOnceThePlayerFinishes) {
    // Run headless to the finish and draw that last frame once: the state a frame shows is all kept.
    const RgbaImage frame = shoot("--headless --scene ComunityMap --autopilot --seconds 95");
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_GT(colours(frame), 500u);
    EXPECT_GT(share(frame, {0.33, 0.28, 0.67, 0.66}, buttonDark), 0.6) << "the results panel";
    EXPECT_GT(share(frame, {0.42, 0.28, 0.58, 0.33}, textWhite), 0.05) << "the Results title";
    EXPECT_GT(share(frame, {0.34, 0.35, 0.45, 0.62}, textWhite), 0.05) << "the rows of car names";
}

TEST_F(Seen, ARaceFrameDrawnThroughOpenGlEsMatchesTheDesktopOne) {
    // The same deterministic moment of a race, drawn once at the end by each kind of context.
    const std::string moment = "--headless --scene superMarioMap --autopilot --seconds 20";
    const RgbaImage desktop = shoot(moment);
    ASSERT_EQ(log.find("OpenGL ES"), std::string::npos) << log;
    const RgbaImage es = shoot(moment + " --gles");
    ASSERT_NE(log.find("drawing with OpenGL ES 3."), std::string::npos) << "an ES 3.x context, not desktop GL:\n" << log;
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    EXPECT_GT(colours(es), 500u);
    // Both go through the same software rasteriser with the same shaders but for their first lines;
    // here 27 of 230400 pixels differ, each by one level in one channel, where ES rounds a blend or
    // a medium-precision interface colour differently. Two levels and one pixel in a thousand leave
    // room for that and none for a missing or moved element, a wrong colour space or a black frame.
    constexpr int kChannelTolerance = 2;
    constexpr double kDifferingShare = 0.001;
    int differing = 0;
    for (std::size_t i = 0; i < es.pixels.size(); ++i) {
        const Rgba8 a = es.pixels[i], b = desktop.pixels[i];
        const int worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        differing += worst > kChannelTolerance ? 1 : 0;
    }
    EXPECT_LT(static_cast<double>(differing) / static_cast<double>(es.pixels.size()), kDifferingShare)
        << differing << " pixels differ by more than " << kChannelTolerance << " levels";
}

TEST_F(Seen, WithoutDesktopOpenGlTheGameFallsBackToOpenGlEsByItself) {
    // Mesa held to desktop OpenGL 3.1 cannot make the 3.3 core context the game asks for first.
    const RgbaImage frame = shoot("--headless --scene superMarioMap --frames 2", "MESA_GL_VERSION_OVERRIDE=3.1");
    EXPECT_NE(log.find("falling back to OpenGL ES 3.0"), std::string::npos) << log;
    EXPECT_NE(log.find("drawing with OpenGL ES 3."), std::string::npos) << log;
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_GT(colours(frame), 500u);
}

}  // namespace
