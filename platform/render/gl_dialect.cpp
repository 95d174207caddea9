#include "platform/render/gl_dialect.h"

#include <epoxy/gl.h>

namespace redline {

bool contextIsEs() { return !epoxy_is_desktop_gl(); }

const char* glslVersionLine() { return contextIsEs() ? "#version 300 es" : "#version 330 core"; }

const char* glslPrelude() {
    // High precision throughout: world positions in metres and the sky's sharp sun disc need it.
    return contextIsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

std::string contextVersion() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? version : "";
}

}  // namespace redline
