#include "platform/ui/ui_font.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <imgui.h>

#include "platform/core/log.h"

namespace redline {
namespace {

// Pixels, smallest first. Small text keeps the library's horizontal oversampling for even glyph
// spacing; the large bake is sharp enough on its own and would double the atlas with it.
struct Bake {
    float size;
    int oversampleH;
};
constexpr std::array<Bake, 3> kBakes = {{{32, 2}, {64, 2}, {128, 1}}};

// The first four bytes of a TrueType or OpenType file; the glyph baker asserts on anything else.
bool looksLikeFont(const std::vector<unsigned char>& data) {
    static constexpr std::array<std::array<unsigned char, 4>, 4> signatures = {
        {{0x00, 0x01, 0x00, 0x00}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}}};
    if (data.size() < 12) return false;
    for (const auto& signature : signatures)
        if (std::memcmp(data.data(), signature.data(), signature.size()) == 0) return true;
    return false;
}

std::vector<unsigned char> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

InterfaceFont InterfaceFont::bake(ImFontAtlas& atlas, const std::filesystem::path& file) {
    InterfaceFont font;
    std::string problem;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = "no file '" + file.string() + "'";
    } else if (std::vector<unsigned char> data = readFile(file); !looksLikeFont(data)) {
        problem = "'" + file.string() + "' is not a readable TrueType font";
    } else {
        for (const Bake& bake : kBakes) {
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;  // so the atlas takes a copy of its own, freed once on the card
            config.OversampleH = bake.oversampleH;
            const int bytes = static_cast<int>(data.size());
            font.bakes_.push_back(atlas.AddFontFromMemoryTTF(data.data(), bytes, bake.size, &config,
                                                             atlas.GetGlyphRangesDefault()));
        }
        if (!atlas.Build()) problem = "'" + file.string() + "' could not be rasterised";
    }
    if (problem.empty()) return font;

    Log::warning("interface font: " + problem + "; using the built-in font");
    atlas.Clear();
    font.bakes_ = {atlas.AddFontDefault()};
    atlas.Build();
    return font;
}

ImFont& InterfaceFont::forSize(float pixels) const {
    for (ImFont* bake : bakes_)
        if (bake->FontSize >= pixels) return *bake;
    return *bakes_.back();
}

}  // namespace redline
