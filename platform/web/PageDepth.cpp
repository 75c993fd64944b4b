/*
 * Limits how deep a page's elements nest before layout sees it. A cheap scan of the text estimates
 * the depth, and a page within the limit goes back unchanged without being parsed. Otherwise gumbo
 * builds the tree, which is written out as new markup with an explicit stack and then freed. The
 * tree points into the source text, so that text must outlive the writing.
 */
#include "platform/web/PageDepth.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsVoid(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

// Must list the same elements as IsVoid, as the scan and the writer have to agree on what cannot
// nest. The length test keeps "b" from matching as a prefix of "br".
bool IsVoidName(const char* Name, std::size_t Length) {
  static const char* const names[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                      "input", "link", "meta", "param", "source", "track", "wbr"};
  for (const char* n : names)
    if (std::strlen(n) == Length && strncasecmp(n, Name, Length) == 0) return true;
  return false;
}

// An upper bound, near enough, of how deep the page nests: start tags less end tags, without
// the parser's repairs (which only ever close elements early).
int RoughDepth(const std::string& Html) {
  int depth = 0, deepest = 0;
  const std::size_t n = Html.size();
  // Stopping one short of the end lets the body read Html[i + 1]; an empty page skips the loop.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (Html[i] != '<') continue;
    if (Html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = Html.find("-->", i + 4);
      if (end == std::string::npos) break;
      // Lands on the ">" of "-->", and the loop's own step moves past it: for "<!--x-->" at 0, end
      // is 5 and i becomes 7.
      i = end + 2;
      continue;
    }
    const char c = Html[i + 1];
    if (c == '/') {
      --depth;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    std::size_t j = i + 1;
    while (j < n && std::isalnum(static_cast<unsigned char>(Html[j]))) ++j;
    const std::size_t close = Html.find('>', j);
    if (close == std::string::npos) break;
    const bool selfClosed = close > i && Html[close - 1] == '/';
    // For "<div>" at 0, j is 4 and the name is 3 long. In "<div><p><br></p></div>" the br adds
    // nothing, so the result is 2.
    if (!selfClosed && !IsVoidName(Html.data() + i + 1, j - i - 1)) {
      deepest = std::max(deepest, ++depth);
    }
    i = close;
  }
  return deepest;
}

// The parser has already decoded character references, so they must be encoded again, or text that
// read "&lt;" in the page would come back as a tag.
void Escape(std::string& Out, const char* Text, bool Attribute) {
  for (const char* p = Text; *p; ++p) {
    switch (*p) {
      case '&':
        Out += "&amp;";
        break;
      case '<':
        Out += "&lt;";
        break;
      case '>':
        Out += "&gt;";
        break;
      case '"':
        if (Attribute) {
          Out += "&quot;";
          break;
        }
        [[fallthrough]];
      default:
        Out += *p;
    }
  }
}

// For an unknown tag gumbo has no normalized name, so the name is cut from the source text:
// "<foo-bar x=1>" gives "foo-bar".
std::string TagName(const GumboElement& E) {
  if (E.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(E.tag);
  GumboStringPiece piece = E.original_tag;
  gumbo_tag_from_original_text(&piece);
  return std::string(piece.data, piece.length);
}

// Writes the tree out without recursing: a page may be nested far deeper than a stack allows.
std::string Serialize(const GumboNode* Root, int MaxDepth) {
  struct Step {
    const GumboNode* Node;
    int Depth;
    bool Closing;
  };
  std::string out = "<!DOCTYPE html>";
  std::vector<Step> stack{{Root, 0, false}};
  while (!stack.empty()) {
    const Step s = stack.back();
    stack.pop_back();
    const GumboNode* node = s.Node;
    if (s.Closing) {
      out += "</" + TagName(node->v.element) + ">";
      continue;
    }
    switch (node->type) {
      case GUMBO_NODE_DOCUMENT:
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboVector& children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                        : node->v.element.children;
        int depth = s.Depth;
        // With MaxDepth 2, html (0) and body (1) are written; a div at 2 is not, and its children
        // stay at depth 2, so elements among them are dropped too while their text remains.
        if (node->type != GUMBO_NODE_DOCUMENT && s.Depth < MaxDepth) {
          const GumboElement& e = node->v.element;
          out += "<" + TagName(e);
          for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            out += " ";
            out += a->name;
            out += "=\"";
            Escape(out, a->value, true);
            out += "\"";
          }
          out += ">";
          if (IsVoid(e.tag)) break;
          // Pushed before the children, so it is popped after them and the end tag follows the
          // content.
          stack.push_back({node, s.Depth, true});
          depth = s.Depth + 1;
        }
        // Deeper than the limit: the element's content stands in its place.
        for (unsigned i = children.length; i-- > 0;)
          stack.push_back({static_cast<const GumboNode*>(children.data[i]), depth, false});
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE: {
        const GumboNode* parent = node->parent;
        const bool raw =
            parent && parent->type == GUMBO_NODE_ELEMENT &&
            (parent->v.element.tag == GUMBO_TAG_STYLE || parent->v.element.tag == GUMBO_TAG_SCRIPT);
        // Style and script text is not decoded by the parser; escaping it would turn the CSS "a >
        // b" into "a &gt; b".
        if (raw)
          out += node->v.text.text;
        else
          Escape(out, node->v.text.text, false);
        break;
      }
      case GUMBO_NODE_CDATA:
        Escape(out, node->v.text.text, false);
        break;
      case GUMBO_NODE_COMMENT:
        break;
    }
  }
  return out;
}

}  // namespace

std::string FlattenDeepNesting(const std::string& Html, int MaxDepth) {
  if (RoughDepth(Html) <= MaxDepth) return Html;
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, Html.data(), Html.size());
  if (!output) return Html;
  // Must come before the output is destroyed, since the nodes and their strings belong to it.
  std::string flat = Serialize(output->document, MaxDepth);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return flat;
}
