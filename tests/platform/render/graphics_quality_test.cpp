/*
 * The table of quality levels is checked for its order and its lookup by name, and the selected
 * level for how it answers to setLevel. One test runs GraphicsQuality as an engine system with a
 * frame after the change, another uses it alone and reads the index straight back.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/graphics_quality.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

TEST(GraphicsQuality, LevelsRiseFromLowToAHighDefault) {
    const auto levels = GraphicsQuality::levels();
    // Fatal on purpose, as the lines below index the table up to 2.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].name, "Low");
    EXPECT_FALSE(levels[0].smoothEdges);
    EXPECT_TRUE(levels[1].smoothEdges);
    EXPECT_TRUE(levels[2].smoothEdges);
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i].viewDistance, levels[i - 1].viewDistance);

    TestWorld world;
    world.engine().addSystem(std::make_unique<GraphicsQuality>());
    GraphicsQuality* quality = world.engine().system<GraphicsQuality>();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->level().name, "High");
    quality->setLevel(1);
    world.frame();
    EXPECT_EQ(quality->level().name, "Medium");
}

TEST(GraphicsQuality, AnIndexOutsideTheTableIsClampedWithOneWarningPerIndex) {
    GraphicsQuality quality;
    LogCapture log;
    quality.setLevel(7);
    EXPECT_EQ(quality.levelIndex(), 2);
    // The repeated 7 adds no second warning, while -3 is a new bad index and does. With the valid
    // 1 staying silent, four calls leave two log lines.
    quality.setLevel(7);
    quality.setLevel(-3);
    EXPECT_EQ(quality.levelIndex(), 0);
    quality.setLevel(1);
    EXPECT_EQ(quality.levelIndex(), 1);
    ASSERT_EQ(log.lines().size(), 2u) << log.joined();
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("no level 7")) << log.joined();
    EXPECT_TRUE(log.contains("no level -3")) << log.joined();
}

TEST(GraphicsQuality, LevelsAreFoundByNameIgnoringCase) {
    EXPECT_EQ(GraphicsQuality::findLevel("medium"), 1);
    EXPECT_EQ(GraphicsQuality::findLevel("HIGH"), 2);
    EXPECT_EQ(GraphicsQuality::findLevel("Ultra"), std::nullopt);
    EXPECT_EQ(GraphicsQuality::findLevel(""), std::nullopt);
}

}  // namespace
}  // namespace redline::testing
