#pragma once
// The errors OpenGL has flagged since the last call, for the renderer's tests to check a frame by.
#include <string>

namespace redline::detail {

// Their names joined by ", " ("GL_INVALID_OPERATION, GL_INVALID_ENUM"); empty when there were none.
// Needs a current context.
std::string takeGlErrors();

}  // namespace redline::detail
