#pragma once
// The glyph atlas on the graphics card at one byte a texel, its coverage, sampled as white with that
// coverage for alpha: the library's own upload spends four bytes a texel on the same picture, and
// the atlas is a few megatexels once the large bakes are in. The atlas's pixels in memory and its
// copies of the font file are freed once it is on the card. Internal to the renderer; needs its context current.
struct ImFontAtlas;

namespace redline {

class FontTexture {
public:
    FontTexture() = default;
    // Uploads `atlas` (built), names the texture as the atlas's, and frees its pixels and font data.
    static FontTexture upload(ImFontAtlas& atlas);
    FontTexture(FontTexture&& other) noexcept;
    FontTexture& operator=(FontTexture&& other) noexcept;
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;
    ~FontTexture();

private:
    unsigned id_ = 0;
};

}  // namespace redline
