#pragma once
// Content files are JSON with comments, read strictly: a syntax error is located by line and
// column, and a key given twice in one object or a number too large for any field is refused at its
// JSON path ("objects[2].components[0].mass"). For the platform's scene and mesh readers only:
// game code never sees a JSON tree.
#include <string>

#include <nlohmann/json.hpp>

namespace redline {

// The tree of `text`, read in one pass; throws ContentError naming `shownName`, the place and the
// reason when the text is not sound.
nlohmann::json parseContentJson(const std::string& text, const std::string& shownName);

}  // namespace redline
