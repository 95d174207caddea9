/*
 * Copies the glyph atlas into an OpenGL texture and owns that texture's name. An id of 0 means
 * nothing is owned; moves hand the id over and leave 0 behind, so each texture is deleted once.
 */
#include "platform/ui/ui_font_texture.h"

#include <cstdint>
#include <utility>

#include <epoxy/gl.h>
#include <imgui.h>

namespace redline {

FontTexture FontTexture::upload(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    FontTexture texture;
    GLint previous = 0;
    // Remembered so the caller's 2D texture binding can be put back at the end.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint id = 0;
    glGenTextures(1, &id);
    texture.id_ = id;
    glBindTexture(GL_TEXTURE_2D, id);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The interface's program multiplies colour by the texel: white, with the coverage as alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    // Rows are packed without padding; at an alignment of 4, a width of 510 would be read as 512
    // bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)));
    // Must follow glTexImage2D, because pixels points into the atlas's own memory.
    atlas.ClearTexData();
    atlas.ClearInputData();  // the font files' copies: the glyphs are baked
    return texture;
}

FontTexture::FontTexture(FontTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

FontTexture& FontTexture::operator=(FontTexture&& other) noexcept {
    if (this != &other) {
        // Takes the old texture and deletes it when the block ends.
        FontTexture gone(std::move(*this));
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

FontTexture::~FontTexture() {
    if (id_) {
        const GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

}  // namespace redline
