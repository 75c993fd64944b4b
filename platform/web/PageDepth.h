#pragma once
// Pages nested deeper than a browser builds them: a browser's parser stops nesting at 512
// levels and puts what lies deeper beside it; the layout engine here would otherwise spend
// minutes on such a page or run out of stack.

#include <string>

constexpr int MaxPageDepth = 512;

// The page itself when it is not nested deeper than MaxDepth elements; otherwise the page
// as the parser reads it, written out again with the elements below that depth left out and
// their content kept in their place.
std::string FlattenDeepNesting(const std::string& Html, int MaxDepth = MaxPageDepth);
