#pragma once
// What the engine is given of a page. A browser's parser copes with any markup in bounded
// time and memory; the one under the layout engine does not: it scans its whole stack of open
// elements at every tag (so deep nesting costs the square of its depth), keeps a copy of that
// stack with every parse error it meets, and the engine builds an element for every word. So
// a page is cut down to what can be shown within fixed bounds before the engine sees it.

#include <cstddef>
#include <string>

// How much of a page the engine is given. Its time goes mostly into matching every element
// against every style rule and into laying out words, so those are what is bounded.
struct PageBounds {
  // A browser's parser stops nesting at this depth and puts what lies deeper beside it.
  int Depth = 512;
  // Elements, each word and each gap between words counted as one, as the engine makes them.
  int Nodes = 50000;
  // Elements made by tags.
  int Tags = 10000;
  // Style rules of the page's own style elements and the sheets it links, together.
  int StyleRules = 1000;
};
inline constexpr PageBounds DefaultPageBounds{};
// The most text the engine is given of one page, in bytes of UTF-8.
constexpr std::size_t MaxPageBytes = std::size_t{8} << 20;

// Shown at the foot of a page that was cut down to its beginning.
extern const char* const PageCutNotice;

struct GuardedPage {
  std::string Html;
  bool Cut = false;    // the page lost its end to the bounds (and shows PageCutNotice there)
  int StyleRules = 0;  // the rules of its style elements, which linked sheets must share
};

// The page made safe for the engine: NUL characters become U+FFFD, as a browser's parser
// reads them; elements nested deeper than the bound are left out with their content kept in
// their place; a page over MaxPageBytes or the bounds of elements ends where it reaches them,
// with the notice after; a style element that would bring the page past its style rules is
// left empty; and a page the parser would have to repair is handed on as the parser's own
// tree written out again, which parses without an error. A page that needs none of this is
// returned as it stands. Truncated tells that Html is already only the beginning of a longer
// page.
GuardedPage GuardPage(std::string Html, bool Truncated = false,
                      const PageBounds& Bounds = DefaultPageBounds);

// The style rules in a style sheet's text, near enough: its blocks.
int CountStyleRules(const std::string& Css);
