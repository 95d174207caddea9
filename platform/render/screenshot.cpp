#include "platform/render/screenshot.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/render/gl_dialect.h"

namespace redline {

RgbaImage readWindowPixels(Vec2 size) {
    RgbaImage image;
    image.width = std::max(0, static_cast<int>(std::lround(size.x)));
    image.height = std::max(0, static_cast<int>(std::lround(size.y)));
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    if (width == 0 || height == 0) return image;
    image.pixels.resize(width * height);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // ES windows are always double-buffered and cannot be asked.
    GLboolean doubleBuffered = GL_TRUE;
    if (!contextIsEs()) glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());

    // OpenGL reads the bottom row first; images and files start at the top.
    for (std::size_t y = 0; y < height / 2; ++y)
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * width),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * width),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * width));
    // A window has no see-through parts, whatever alpha its framebuffer happens to keep.
    for (Rgba8& pixel : image.pixels) pixel.a = 255;
    return image;
}

bool saveScreenshot(const std::filesystem::path& file, Vec2 size) {
    const std::string problem = writePng(file, readWindowPixels(size));
    if (problem.empty()) return true;
    Log::error("screenshot '" + file.string() + "' could not be saved: " + problem);
    return false;
}

}  // namespace redline
