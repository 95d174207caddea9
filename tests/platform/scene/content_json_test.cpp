// The strict content reader builds the tree while it checks the text; the tree must be the one the
// JSON library's own parser makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/detail/content_json.h"

namespace redline::testing {
namespace {

void expectSameTree(const std::string& text, const std::string& shown) {
    const nlohmann::json plain = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    const nlohmann::json read = parseContentJson(text, shown);
    EXPECT_EQ(read, plain) << shown;
    // Equal compares 1 and 1.0 alike; the kinds of number must match too.
    EXPECT_EQ(read.dump(), plain.dump()) << shown;
}

TEST(ContentJson, EveryKindOfValueLandsWhereTheLibrarysParserPutsIt) {
    expectSameTree(R"(// a comment
        { "a": [1, -2, 18446744073709551615, 2.5, -0.0, 1e-7, true, false, null, "s", [], {}],
          "b": { "c": [[1, [2, {"d": [3]}]], {"e": {}}], "f": "" }, /* between */ "g": [{"h": 1}, {"h": 2}] })",
                   "kinds");
    expectSameTree("[1, {\"x\": [2]}, 3]", "top array");
    expectSameTree("\"alone\"", "top string");
    expectSameTree("42", "top number");
}

TEST(ContentJson, EveryShippedContentFileReadsToTheSameTree) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(REDLINE_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        expectSameTree(text.str(), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace redline::testing
