/*
 * Sends images through writePng and readPng in a folder made fresh for each test, then gives both
 * calls input they must refuse. Both explain themselves in text: writePng returns an empty string
 * on success and a reason otherwise, while readPng returns no image and fills the string passed to
 * it. The refusal tests check that text as well as the result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/png.h"

namespace redline::testing {
namespace {

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests run in parallel do not share a folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("redline_png_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(PngFiles, AnImageRoundTripsPixelForPixelWithTheTopRowFirst) {
    // Wider than tall and every pixel different, so a swapped axis or a flipped row shows.
    RgbaImage image{5, 3, {}};
    // Row by row from y = 0, so pixel (x, y) lands at index y * width + x.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back({static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(80 * y), 7,
                                    static_cast<std::uint8_t>(255 - 10 * (x + y))});
    const auto file = dir_ / "image.png";
    ASSERT_EQ(writePng(file, image), "");
    std::string problem;
    const auto back = readPng(file, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, image.pixels);
    // 40 * 4 = 160, 80 * 0 = 0 and 255 - 10 * (4 + 0) = 215; with the rows flipped, green would be
    // 160.
    EXPECT_EQ(back->at(4, 0), (Rgba8{160, 0, 7, 215}));
}

TEST_F(PngFiles, FailuresSayWhy) {
    // Two by two needs four pixels but only three are given, and the message must say how many
    // came.
    RgbaImage sized{2, 2, std::vector<Rgba8>(3)};
    EXPECT_NE(writePng(dir_ / "short.png", sized).find("3 pixels"), std::string::npos);
    EXPECT_EQ(writePng(dir_ / "empty.png", RgbaImage{}), "the image is empty");
    EXPECT_NE(writePng(dir_ / "no" / "such" / "folder.png", RgbaImage{1, 1, {Rgba8{}}}), "");

    std::string problem;
    EXPECT_FALSE(readPng(dir_ / "missing.png", problem));
    EXPECT_NE(problem, "");
    const auto text = dir_ / "text.png";
    std::ofstream(text) << "not a picture";
    // Emptied so the message from the missing file cannot satisfy the next check.
    problem.clear();
    EXPECT_FALSE(readPng(text, problem));
    EXPECT_NE(problem, "");

    // A file cut short after its header fails while decoding, not at the start; noise keeps the
    // compressed pixels long enough for the cut to fall among them.
    RgbaImage noise{64, 64, {}};
    std::uint32_t seed = 12345;
    for (int i = 0; i < 64 * 64; ++i) {
        // Unsigned arithmetic wraps at 32 bits, so each run makes the same noise.
        seed = seed * 1664525u + 1013904223u;
        noise.pixels.push_back({static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                                static_cast<std::uint8_t>(seed >> 8), 255});
    }
    const auto whole = dir_ / "whole.png";
    ASSERT_EQ(writePng(whole, noise), "");
    std::filesystem::resize_file(whole, std::filesystem::file_size(whole) / 2);
    problem.clear();
    EXPECT_FALSE(readPng(whole, problem));
    EXPECT_NE(problem, "");
}

TEST_F(PngFiles, AnImageTooLargeForAnyWindowIsRefusedBeforeItIsDecoded) {
    // One row keeps the file small while its width alone is over the limit; writing it still
    // succeeds, as only reading refuses it.
    const auto wide = dir_ / "wide.png";
    ASSERT_EQ(writePng(wide, RgbaImage{20000, 1, std::vector<Rgba8>(20000)}), "");
    std::string problem;
    EXPECT_FALSE(readPng(wide, problem));
    EXPECT_NE(problem.find("20000 × 1 pixels"), std::string::npos) << problem;
}

}  // namespace
}  // namespace redline::testing
