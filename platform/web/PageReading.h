#pragma once
// The text of a laid-out page as a screen reader takes it, in reading order: each block on a
// line of its own, the cells of a table row apart by tabs, white space run together.

#include <string>

namespace litehtml {
class element;
}

std::string ReadingText(const litehtml::element& Root);
