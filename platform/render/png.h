#pragma once
// RGBA images with 8 bits per channel, and PNG files of them (screenshots, and tests that look at
// what was drawn).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace redline {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(Rgba8, Rgba8) = default;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;  // row by row, the top row first

    Rgba8 at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Empty on success; otherwise why the file could not be written.
std::string writePng(const std::filesystem::path& file, const RgbaImage& image);
// The image in any PNG colour type, converted to RGBA8; none, with `problem` set, when the file
// cannot be read as a PNG.
std::optional<RgbaImage> readPng(const std::filesystem::path& file, std::string& problem);

}  // namespace redline
