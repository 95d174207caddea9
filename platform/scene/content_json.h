#pragma once
// Content files are JSON with comments. Before a file is parsed for use, it is read once strictly:
// a syntax error is located by line and column, and a key given twice in one object or a number
// too large for any field is refused at its JSON path ("objects[2].components[0].mass").
#include <string>

namespace redline {

// Throws ContentError naming `shownName`, the place and the reason; returns when the text is sound.
void checkContentJson(const std::string& text, const std::string& shownName);

}  // namespace redline
