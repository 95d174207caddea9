/*
 * Writes and reads whole PNG files with libpng's simplified interface, where one png_image carries
 * the size, pixel format and error text of a single operation. PNG failures come back as text:
 * writePng returns it, while readPng stores it in `problem` and returns none.
 */
#include "platform/render/png.h"

#include <png.h>

namespace redline {
namespace {

static_assert(sizeof(Rgba8) == 4, "pixels are handed to libpng as packed RGBA bytes");

// The largest window the game opens; a bigger file is refused before memory is reserved for it.
constexpr png_uint_32 kMaxSide = 16384;  // pixels

std::string failure(const png_image& image, const char* fallback) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string(fallback);
}

}  // namespace

std::string writePng(const std::filesystem::path& file, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return "the image is empty";
    // libpng gets a bare pointer and trusts width and height, so a shorter vector would be read
    // past its end.
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return "the image has " + std::to_string(image.pixels.size()) + " pixels for " + std::to_string(image.width) +
               " × " + std::to_string(image.height);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr))
        return failure(png, "the PNG could not be written");
    return {};
}

std::optional<RgbaImage> readPng(const std::filesystem::path& file, std::string& problem) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        problem = failure(png, "not a PNG file");
        return std::nullopt;
    }
    // Begin has read only the header and left libpng holding its read state, so giving up here
    // must free it.
    if (png.width > kMaxSide || png.height > kMaxSide) {
        problem = std::to_string(png.width) + " × " + std::to_string(png.height) + " pixels is larger than " +
                  std::to_string(kMaxSide) + " on a side";
        png_image_free(&png);
        return std::nullopt;
    }
    // Begin fills in the file's own format; replacing it before the finish call makes libpng
    // convert, say, greyscale to RGBA. The side limit keeps the buffer below to at most 16384 ×
    // 16384 × 4 bytes, 1 GiB.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        problem = failure(png, "the PNG could not be decoded");
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace redline
