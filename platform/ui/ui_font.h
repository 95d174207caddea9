#pragma once
// The interface renderer's typeface: one TrueType file baked into the renderer's glyph atlas at a
// few sizes, so any label is drawn from a bake within a factor of two of its size and stays sharp.
// Internal to the renderer; the two library types are only declared here.
#include <filesystem>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace redline {

class InterfaceFont {
public:
    // Bakes `file` into `atlas`. A file that is missing or is not a TrueType font is one warning,
    // and the library's built-in bitmap font is used instead.
    static InterfaceFont bake(ImFontAtlas& atlas, const std::filesystem::path& file);
    InterfaceFont() = default;
    InterfaceFont(InterfaceFont&&) = default;
    InterfaceFont& operator=(InterfaceFont&&) = default;

    // The bake to draw text of `pixels` height from: the smallest at least that tall, else the largest.
    ImFont& forSize(float pixels) const;

private:
    std::vector<ImFont*> bakes_;  // smallest first
};

}  // namespace redline
