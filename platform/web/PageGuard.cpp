#include "platform/web/PageGuard.h"

#include <gumbo.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

const char* const PageCutNotice = "Страница слишком велика: показано только её начало.";

namespace {

// ---- kinds of element, as the parser treats them -----------------------------------------

bool IsVoid(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_KEYGEN:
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

// Never on the parser's stack as elements of their own: their tags add attributes or change
// the parser's mode.
bool IsDocumentFrame(GumboTag T) {
  return T == GUMBO_TAG_HTML || T == GUMBO_TAG_HEAD || T == GUMBO_TAG_BODY ||
         T == GUMBO_TAG_FRAMESET;
}

// Elements whose content the parser reads as plain text up to their own end tag.
bool IsRawText(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT:
      return true;
    default:
      return false;
  }
}

bool IsFormatting(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
      return true;
    default:
      return false;
  }
}

// Where the parser's list of formatting elements to reopen is cut.
bool IsMarker(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_MARQUEE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_CAPTION:
      return true;
    default:
      return false;
  }
}

// Where the parser's search for an open element to close stops.
bool IsScopeBoundary(GumboTag T) {
  return IsMarker(T) || T == GUMBO_TAG_TABLE || T == GUMBO_TAG_HTML || T == GUMBO_TAG_SVG ||
         T == GUMBO_TAG_MATH;
}

// The elements that end the parser's search for an open list item to close.
bool IsSpecial(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_P:
      return false;
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MARQUEE:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_META:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
      return true;
    default:
      return T >= GUMBO_TAG_H1 && T <= GUMBO_TAG_H6;
  }
}

bool IsHeading(GumboTag T) {
  return T >= GUMBO_TAG_H1 && T <= GUMBO_TAG_H6;
}

// The start tags that close an open paragraph.
bool ClosesParagraph(GumboTag T) {
  switch (T) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
      return true;
    default:
      return IsHeading(T);
  }
}

// ---- the markup guard ----------------------------------------------------------------------

// Follows the page's tags with a model of the parser's stack of open elements, kept simple
// but never shallower than the parser's on the markup that matters: the elements a parser
// closes by itself (paragraphs, list items, cells, rows) are closed here too, an end tag
// closes only what the parser's search would reach, and formatting elements closed early are
// kept open, as the parser reopens them. Start tags that would go deeper than the bound are
// left out with their end tags; the page ends where it holds as many elements as allowed.
class MarkupGuard {
 public:
  MarkupGuard(const std::string& In, const PageBounds& Bounds) : FIn(In), FBounds(Bounds) {}

  // Truncated: the page was already cut short of its end.
  GuardedPage Run(bool Truncated);

 private:
  struct Open {
    GumboTag Tag;
    std::string Name;
  };

  bool Text(std::size_t To);
  std::size_t TagEnd(std::size_t From) const;
  std::size_t RawTextEnd(std::size_t From, const std::string& Name) const;
  bool StartTag(std::size_t At, std::size_t NameEnd);
  void EndTag(std::size_t At, std::size_t NameEnd);
  void CloseBefore(GumboTag Tag);
  int Find(GumboTag Tag, const std::string& Name, bool (*Stop)(GumboTag)) const;
  void PopTo(int At);
  void Skip(std::size_t From, std::size_t To);
  void Cut(std::size_t At);
  bool Foreign() const { return FForeign > 0; }

  const std::string& FIn;
  const PageBounds& FBounds;
  std::string FOut;
  std::size_t FCopied = 0;  // FIn up to here is in FOut, or left out
  std::size_t FAt = 0;
  std::vector<Open> FStack;
  std::map<std::string, int> FLeftOut;  // start tags left out, by name, their end tags still due
  int FNodes = 0;
  int FTags = 0;
  int FStyleRules = 0;
  int FForeign = 0;  // open svg and math elements, whose content closes itself with "/>"
  bool FCut = false;
};

std::string LowerName(const std::string& S, std::size_t From, std::size_t To) {
  std::string name(S, From, To - From);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool IsSpace(char C) {
  return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f';
}

bool IsNameChar(char C) {
  return !IsSpace(C) && C != '/' && C != '>';
}

// Words and the gaps between them: the engine makes an element of each.
bool MarkupGuard::Text(std::size_t To) {
  bool inWord = false;
  for (std::size_t i = FAt; i < To; ++i) {
    const bool space = IsSpace(FIn[i]);
    if (!space && !inWord) {
      FNodes += 2;
      if (FNodes > FBounds.Nodes) {
        Cut(i);
        return false;
      }
    }
    inWord = !space;
  }
  FAt = To;
  return true;
}

// The ">" that ends the tag whose name ends at From, quoted attribute values read as the
// tokenizer reads them; npos when the page ends inside the tag.
std::size_t MarkupGuard::TagEnd(std::size_t From) const {
  std::size_t i = From;
  const std::size_t n = FIn.size();
  while (i < n) {
    while (i < n && (IsSpace(FIn[i]) || FIn[i] == '/')) ++i;
    if (i >= n) return std::string::npos;
    if (FIn[i] == '>') return i;
    // An attribute's name (its first character may be anything, even "="), then its value.
    ++i;
    while (i < n && IsNameChar(FIn[i]) && FIn[i] != '=') ++i;
    while (i < n && IsSpace(FIn[i])) ++i;
    if (i >= n || FIn[i] != '=') continue;
    ++i;
    while (i < n && IsSpace(FIn[i])) ++i;
    if (i < n && (FIn[i] == '"' || FIn[i] == '\'')) {
      const std::size_t close = FIn.find(FIn[i], i + 1);
      if (close == std::string::npos) return std::string::npos;
      i = close + 1;
    } else {
      while (i < n && !IsSpace(FIn[i]) && FIn[i] != '>') ++i;
    }
  }
  return std::string::npos;
}

// Where the end tag of a raw-text element begins, or the page's end.
std::size_t MarkupGuard::RawTextEnd(std::size_t From, const std::string& Name) const {
  for (std::size_t at = FIn.find("</", From); at != std::string::npos;
       at = FIn.find("</", at + 2)) {
    const std::size_t end = at + 2 + Name.size();
    if (end <= FIn.size() && strncasecmp(FIn.data() + at + 2, Name.data(), Name.size()) == 0 &&
        (end == FIn.size() || !std::isalnum(static_cast<unsigned char>(FIn[end]))))
      return at;
  }
  return FIn.size();
}

int MarkupGuard::Find(GumboTag Tag, const std::string& Name, bool (*Stop)(GumboTag)) const {
  for (int i = static_cast<int>(FStack.size()) - 1; i >= 0; --i) {
    const Open& o = FStack[static_cast<std::size_t>(i)];
    if (o.Tag == Tag && (Tag != GUMBO_TAG_UNKNOWN || o.Name == Name)) return i;
    if (Stop && Stop(o.Tag)) return -1;
  }
  return -1;
}

// Closes the element at At and everything opened after it; the formatting elements among
// them that no marker cut off stay open, since the parser opens them again.
void MarkupGuard::PopTo(int At) {
  std::vector<Open> reopened;
  for (std::size_t i = static_cast<std::size_t>(At) + 1; i < FStack.size(); ++i) {
    if (IsMarker(FStack[i].Tag))
      reopened.clear();
    else if (IsFormatting(FStack[i].Tag))
      reopened.push_back(FStack[i]);
  }
  for (std::size_t i = static_cast<std::size_t>(At); i < FStack.size(); ++i)
    if (FStack[i].Tag == GUMBO_TAG_SVG || FStack[i].Tag == GUMBO_TAG_MATH) --FForeign;
  FStack.resize(static_cast<std::size_t>(At));
  for (Open& o : reopened) FStack.push_back(std::move(o));
}

// A list item closes an open one only up to the nearest element of another kind of block.
bool StopsListItem(GumboTag T) {
  return IsSpecial(T);
}

// An end tag of a list item closes it only within its list.
bool StopsListEnd(GumboTag T) {
  return T == GUMBO_TAG_UL || T == GUMBO_TAG_OL || IsScopeBoundary(T);
}

bool IsRowGroupTag(GumboTag T) {
  return T == GUMBO_TAG_TBODY || T == GUMBO_TAG_THEAD || T == GUMBO_TAG_TFOOT;
}

bool StopsParagraph(GumboTag T) {
  return T == GUMBO_TAG_BUTTON || IsScopeBoundary(T);
}

// What the parser closes before it opens an element of this kind.
void MarkupGuard::CloseBefore(GumboTag Tag) {
  auto closeTo = [this](GumboTag Target, bool (*Stop)(GumboTag)) {
    const int at = Find(Target, {}, Stop);
    if (at >= 0) PopTo(at);
  };
  if (Tag == GUMBO_TAG_LI) closeTo(GUMBO_TAG_LI, StopsListItem);
  if (Tag == GUMBO_TAG_DD || Tag == GUMBO_TAG_DT) {
    closeTo(GUMBO_TAG_DD, StopsListItem);
    closeTo(GUMBO_TAG_DT, StopsListItem);
  }
  if (ClosesParagraph(Tag)) closeTo(GUMBO_TAG_P, StopsParagraph);
  if (IsHeading(Tag) && !FStack.empty() && IsHeading(FStack.back().Tag))
    PopTo(static_cast<int>(FStack.size()) - 1);
  if (Tag == GUMBO_TAG_A) closeTo(GUMBO_TAG_A, IsScopeBoundary);
  if (Tag == GUMBO_TAG_BUTTON) closeTo(GUMBO_TAG_BUTTON, IsScopeBoundary);
  if (Tag == GUMBO_TAG_OPTION || Tag == GUMBO_TAG_OPTGROUP) {
    if (!FStack.empty() && FStack.back().Tag == GUMBO_TAG_OPTION)
      PopTo(static_cast<int>(FStack.size()) - 1);
    if (Tag == GUMBO_TAG_OPTGROUP && !FStack.empty() && FStack.back().Tag == GUMBO_TAG_OPTGROUP)
      PopTo(static_cast<int>(FStack.size()) - 1);
  }
  // A cell closes the cell before it, a row the row, a row group the group; a row or a cell
  // straight in a table gets the row group (and the row) the parser puts around it.
  const bool cell = Tag == GUMBO_TAG_TD || Tag == GUMBO_TAG_TH;
  if (cell || Tag == GUMBO_TAG_TR || Tag == GUMBO_TAG_TBODY || Tag == GUMBO_TAG_THEAD ||
      Tag == GUMBO_TAG_TFOOT) {
    for (int i = static_cast<int>(FStack.size()) - 1; i >= 0; --i) {
      const GumboTag t = FStack[static_cast<std::size_t>(i)].Tag;
      if (t == GUMBO_TAG_HTML || t == GUMBO_TAG_TEMPLATE) break;
      const bool group = t == GUMBO_TAG_TBODY || t == GUMBO_TAG_THEAD || t == GUMBO_TAG_TFOOT;
      if (t == GUMBO_TAG_TABLE || (!IsRowGroupTag(Tag) && group) || (cell && t == GUMBO_TAG_TR)) {
        PopTo(i + 1);
        if (t == GUMBO_TAG_TABLE && !IsRowGroupTag(Tag))
          FStack.push_back({GUMBO_TAG_TBODY, "tbody"});
        if (cell && t != GUMBO_TAG_TR) FStack.push_back({GUMBO_TAG_TR, "tr"});
        break;
      }
    }
  }
}

void MarkupGuard::Skip(std::size_t From, std::size_t To) {
  FOut.append(FIn, FCopied, From - FCopied);
  FCopied = To;
}

// The page ends here: what is open is closed, and the notice follows.
void MarkupGuard::Cut(std::size_t At) {
  Skip(At, FIn.size());
  for (std::size_t i = FStack.size(); i-- > 0;) FOut += "</" + FStack[i].Name + ">";
  FOut += "<p style=\"margin: 10px 0; font-style: italic\">";
  FOut += PageCutNotice;
  FOut += "</p>";
  FStack.clear();
  FCut = true;
}

bool MarkupGuard::StartTag(std::size_t At, std::size_t NameEnd) {
  const std::string name = LowerName(FIn, At + 1, NameEnd);
  const GumboTag tag = gumbo_tag_enum(name.c_str());
  const std::size_t end = TagEnd(NameEnd);
  if (end == std::string::npos) {
    FAt = FIn.size();  // the page ends inside the tag, which the parser then drops
    return true;
  }
  FAt = end + 1;
  if (IsDocumentFrame(tag)) return true;
  const bool counted = IsVoid(tag) || static_cast<int>(FStack.size()) < FBounds.Depth;
  if (counted && (++FNodes > FBounds.Nodes || ++FTags > FBounds.Tags)) {
    Cut(At);
    return false;
  }
  if (IsVoid(tag)) return true;
  // "/>" closes an element only in SVG and MathML.
  if (Foreign() && FIn[end - 1] == '/') return true;
  CloseBefore(tag);
  const bool raw = IsRawText(tag) && !Foreign();
  if (static_cast<int>(FStack.size()) >= FBounds.Depth) {
    if (raw) {
      // Its text would be read as markup without it: it goes with its tag.
      const std::size_t close = RawTextEnd(FAt, name);
      Skip(At, close);
      FAt = close;
    } else {
      Skip(At, FAt);
    }
    ++FLeftOut[name];
    return true;
  }
  FStack.push_back({tag, name});
  if (tag == GUMBO_TAG_SVG || tag == GUMBO_TAG_MATH) ++FForeign;
  if (raw) {
    const std::size_t close = RawTextEnd(FAt, name);
    if (tag == GUMBO_TAG_STYLE) {
      // Matching every element against every rule is where a page's time goes.
      const int rules = CountStyleRules(FIn.substr(FAt, close - FAt));
      if (rules > FBounds.StyleRules - FStyleRules)
        Skip(FAt, close);
      else
        FStyleRules += rules;
    }
    FAt = close;
  }
  return true;
}

void MarkupGuard::EndTag(std::size_t At, std::size_t NameEnd) {
  const std::string name = LowerName(FIn, At + 2, NameEnd);
  const std::size_t end = FIn.find('>', NameEnd);
  FAt = end == std::string::npos ? FIn.size() : end + 1;
  if (auto left = FLeftOut.find(name); left != FLeftOut.end() && left->second > 0) {
    --left->second;
    Skip(At, FAt);
    return;
  }
  const GumboTag tag = gumbo_tag_enum(name.c_str());
  if (IsDocumentFrame(tag)) return;
  bool (*stop)(GumboTag) = IsScopeBoundary;
  if (tag == GUMBO_TAG_P) stop = StopsParagraph;
  if (tag == GUMBO_TAG_LI) stop = StopsListEnd;
  if (tag == GUMBO_TAG_TABLE || tag == GUMBO_TAG_TR || tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH ||
      tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT ||
      tag == GUMBO_TAG_CAPTION)
    stop = [](GumboTag T) { return T == GUMBO_TAG_HTML || T == GUMBO_TAG_TEMPLATE; };
  const int at = Find(tag, name, stop);
  if (at >= 0) PopTo(at);
}

GuardedPage MarkupGuard::Run(bool Truncated) {
  FOut.reserve(FIn.size() + 256);
  const std::size_t n = FIn.size();
  while (FAt < n && !FCut) {
    const std::size_t lt = FIn.find('<', FAt);
    if (!Text(lt == std::string::npos ? n : lt) || lt == std::string::npos) break;
    const char next = lt + 1 < n ? FIn[lt + 1] : '\0';
    if (FIn.compare(lt, 4, "<!--") == 0) {
      const std::size_t close = FIn.find("-->", lt + 4);
      FAt = close == std::string::npos ? n : close + 3;
    } else if (next == '!' || next == '?') {
      const std::size_t close = FIn.find('>', lt);
      FAt = close == std::string::npos ? n : close + 1;
    } else if (next == '/' && lt + 2 < n && std::isalpha(static_cast<unsigned char>(FIn[lt + 2]))) {
      std::size_t j = lt + 2;
      while (j < n && IsNameChar(FIn[j])) ++j;
      EndTag(lt, j);
    } else if (std::isalpha(static_cast<unsigned char>(next))) {
      std::size_t j = lt + 1;
      while (j < n && IsNameChar(FIn[j])) ++j;
      if (!StartTag(lt, j)) break;
    } else {
      FAt = lt + 1;
    }
  }
  if (!FCut && Truncated) Cut(n);
  if (!FCut) Skip(n, n);
  return {std::move(FOut), FCut, FStyleRules};
}

// ---- the parser's tree written out again ---------------------------------------------------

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

std::string TagName(const GumboElement& E) {
  if (E.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(E.tag);
  GumboStringPiece piece = E.original_tag;
  gumbo_tag_from_original_text(&piece);
  return LowerName(std::string(piece.data, piece.length), 0, piece.length);
}

bool HoldsRawText(const GumboNode* Node) {
  return Node && Node->type == GUMBO_NODE_ELEMENT && IsRawText(Node->v.element.tag) &&
         Node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// The parser drops a line break right after these start tags: one that belongs to the text
// is written twice.
bool DropsFirstNewline(GumboTag T) {
  return T == GUMBO_TAG_PRE || T == GUMBO_TAG_LISTING || T == GUMBO_TAG_TEXTAREA;
}

void StartTagOf(std::string& Out, const GumboElement& E) {
  Out += "<" + TagName(E);
  for (unsigned i = 0; i < E.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(E.attributes.data[i]);
    Out += " ";
    Out += a->name;
    Out += "=\"";
    Escape(Out, a->value, true);
    Out += "\"";
  }
  Out += ">";
  if (DropsFirstNewline(E.tag) && E.children.length > 0) {
    const auto* first = static_cast<const GumboNode*>(E.children.data[0]);
    if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
        first->v.text.text[0] == '\n')
      Out += "\n";
  }
}

// Writes the tree out without recursing, elements below MaxDepth left out and their content
// kept in their place.
std::string Serialize(const GumboOutput* Output, int MaxDepth) {
  struct Step {
    const GumboNode* Node;
    int Depth;
    bool Closing;
    bool InWritten;  // its parent element is written out (and so reads raw text as raw)
  };
  const GumboDocument& document = Output->document->v.document;
  // The tree was built in the page's mode; read again in another, it would come out otherwise.
  std::string out = document.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS ? "" : "<!DOCTYPE html>";
  std::vector<Step> stack{{Output->document, 0, false, false}};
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
        const bool isDocument = node->type == GUMBO_NODE_DOCUMENT;
        const GumboVector& children =
            isDocument ? node->v.document.children : node->v.element.children;
        int depth = s.Depth;
        const bool written = !isDocument && s.Depth < MaxDepth;
        if (written) {
          StartTagOf(out, node->v.element);
          if (IsVoid(node->v.element.tag)) break;
          stack.push_back({node, s.Depth, true, false});
          depth = s.Depth + 1;
        }
        for (unsigned i = children.length; i-- > 0;)
          stack.push_back({static_cast<const GumboNode*>(children.data[i]), depth, false, written});
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
        if (s.InWritten && HoldsRawText(node->parent))
          out += node->v.text.text;
        else
          Escape(out, node->v.text.text, false);
        break;
      case GUMBO_NODE_CDATA:
        Escape(out, node->v.text.text, false);
        break;
      case GUMBO_NODE_COMMENT:
        break;
    }
  }
  return out;
}

// A NUL would end the text for the engine, which takes it as a C string.
void ReplaceNul(std::string& Html) {
  auto nul = std::find(Html.begin(), Html.end(), '\0');
  if (nul == Html.end()) return;
  std::string out(Html.begin(), nul);
  out.reserve(Html.size() + 16);
  for (auto c = nul; c != Html.end(); ++c) {
    if (*c == '\0')
      out += "\xEF\xBF\xBD";
    else
      out += *c;
  }
  Html.swap(out);
}

// At most MaxPageBytes, ending on a whole character.
bool CutToSize(std::string& Html) {
  if (Html.size() <= MaxPageBytes) return false;
  std::size_t end = MaxPageBytes;
  while (end > 0 && (static_cast<unsigned char>(Html[end]) & 0xC0) == 0x80) --end;
  Html.resize(end);
  return true;
}

}  // namespace

int CountStyleRules(const std::string& Css) {
  return static_cast<int>(std::count(Css.begin(), Css.end(), '{'));
}

GuardedPage GuardPage(std::string Html, bool Truncated, const PageBounds& Bounds) {
  ReplaceNul(Html);
  const bool tooLong = CutToSize(Html) || Truncated;
  GuardedPage page = MarkupGuard(Html, Bounds).Run(tooLong);
  // The parser keeps a copy of its whole stack with every error it records: a count of one
  // tells whether the page needs repairs at all.
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 1;
  GumboOutput* output = gumbo_parse_with_options(&options, page.Html.data(), page.Html.size());
  if (!output) return page;
  if (output->errors.length > 0) page.Html = Serialize(output, Bounds.Depth);
  gumbo_destroy_output(&options, output);
  return page;
}
