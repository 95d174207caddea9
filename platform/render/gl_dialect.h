#pragma once
// Which OpenGL the current context speaks: desktop 3.3 core or ES 3.0, as phones have it. The
// renderers keep to what both have, so only the first lines of their shaders differ.
#include <string>

namespace redline {

// True when the current context is OpenGL ES.
bool contextIsEs();
// The GLSL version line for the current context ("#version 330 core" or "#version 300 es").
const char* glslVersionLine();
// The version line, then on ES the default precisions that desktop GLSL does not need.
const char* glslPrelude();
// The context's GL_VERSION string, as the driver reports it.
std::string contextVersion();

}  // namespace redline
