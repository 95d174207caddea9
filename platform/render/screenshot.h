#pragma once
// Pictures of the window: what has been drawn into its framebuffer this frame, read back before the
// buffers are swapped. The window's OpenGL context must be current.
#include <filesystem>

#include "platform/math/vec.h"
#include "platform/render/png.h"

namespace redline {

// The lower-left `size` pixels (Window::drawableSize) of the window's framebuffer, top row first,
// opaque.
RgbaImage readWindowPixels(Vec2 size);

// Writes readWindowPixels(size) as a PNG file; false, with an error naming the file and the reason,
// when it cannot be written.
bool saveScreenshot(const std::filesystem::path& file, Vec2 size);

}  // namespace redline
