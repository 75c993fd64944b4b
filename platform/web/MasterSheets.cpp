#include "platform/web/MasterSheets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

extern const char* const WebMasterCSS;

namespace {

// Tags are looked at up to this length, without allocating: a rule for a longer tag name is
// kept for every page, and an element of a longer tag is never missing its rules.
constexpr std::size_t MaxTagLength = 16;

std::string Lower(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view S) {
  const std::size_t begin = S.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return S.substr(begin, S.find_last_not_of(" \t\r\n") - begin + 1);
}

// The element name of a selector's last compound, lower case; empty for "*", a class, an
// id or an attribute alone, which match elements of any tag.
std::string SubjectOf(std::string_view Selector) {
  std::size_t compound = 0;
  int depth = 0;  // inside [] or ()
  for (std::size_t i = 0; i < Selector.size(); ++i) {
    const char c = Selector[i];
    if (c == '[' || c == '(') ++depth;
    if ((c == ']' || c == ')') && depth > 0) --depth;
    if (depth == 0 && (c == ' ' || c == '\t' || c == '\n' || c == '>' || c == '+' || c == '~'))
      compound = i + 1;
  }
  std::size_t end = compound;
  while (end < Selector.size() &&
         (std::isalnum(static_cast<unsigned char>(Selector[end])) || Selector[end] == '-'))
    ++end;
  return Lower(Selector.substr(compound, end - compound));
}

struct Rule {
  std::string Subject;  // empty: a rule for elements of any tag
  std::string Text;     // the one selector with its declarations
};

// The master sheet holds plain rules, no at-rules: each selector of a list becomes a rule of
// its own, in the list's order, which is the order the engine gives the list's selectors.
std::vector<Rule> RulesOf(std::string Css) {
  for (std::size_t open = Css.find("/*"); open != std::string::npos; open = Css.find("/*")) {
    const std::size_t close = Css.find("*/", open + 2);
    Css.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
  }
  std::vector<Rule> rules;
  std::size_t at = 0;
  for (std::size_t end = Css.find('}'); end != std::string::npos; end = Css.find('}', at)) {
    const std::string_view block = std::string_view(Css).substr(at, end - at);
    at = end + 1;
    const std::size_t brace = block.find('{');
    if (brace == std::string_view::npos) continue;
    const std::string_view declarations = block.substr(brace + 1);
    std::string_view selectors = block.substr(0, brace);
    while (!selectors.empty()) {
      const std::size_t comma = selectors.find(',');
      const std::string_view selector = Trimmed(selectors.substr(0, comma));
      selectors =
          comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
      if (selector.empty()) continue;
      rules.push_back(
          {SubjectOf(selector), std::string(selector) + " {" + std::string(declarations) + "}\n"});
    }
  }
  return rules;
}

// What the parser makes of a page whose tags leave them out, without calling it an error: the
// frame of every page and the parts of a table. (A page the parser must repair comes written
// out as its tree, every element named; PageGuard.h.)
constexpr const char* kImplied[] = {"html", "head", "body", "tbody", "tr", "colgroup"};

struct Sheets {
  std::vector<Rule> Rules = RulesOf(WebMasterCSS);
  std::vector<std::string> Subjects;  // sorted, each once, never changed once made
  std::mutex Lock;
  std::map<std::vector<bool>, std::unique_ptr<MasterSheet>> Cut;  // by the subjects kept

  // Every tag of a page is looked up: a large page has tens of thousands.
  std::unordered_map<std::string_view, int> Index;

  Sheets() {
    for (Rule& rule : Rules) {
      if (rule.Subject.size() >= MaxTagLength) rule.Subject.clear();
      if (!rule.Subject.empty()) Subjects.push_back(rule.Subject);
    }
    std::sort(Subjects.begin(), Subjects.end());
    Subjects.erase(std::unique(Subjects.begin(), Subjects.end()), Subjects.end());
    for (std::size_t i = 0; i < Subjects.size(); ++i)
      Index.emplace(Subjects[i], static_cast<int>(i));
  }
  int IndexOf(std::string_view Subject) const {
    const auto it = Index.find(Subject);
    return it == Index.end() ? -1 : it->second;
  }
  // The subjects the text names in a tag, start or end (an end tag alone may make an
  // element), and those the parser adds; tags in comments and scripts count too, which only
  // keeps a few rules more.
  std::vector<bool> Named(std::string_view Html) const;
  // The master sheet's rules for the subjects named and for elements of any tag, in order.
  std::string Css(const std::vector<bool>& Named) const {
    std::string css;
    for (const Rule& rule : Rules)
      if (rule.Subject.empty() || Named[IndexOf(rule.Subject)]) css += rule.Text;
    return css;
  }
};

std::vector<bool> Sheets::Named(std::string_view Html) const {
  std::vector<bool> named(Subjects.size());
  auto mark = [&](std::string_view Tag) {
    if (const int i = IndexOf(Tag); i >= 0) named[i] = true;
  };
  for (const char* tag : kImplied) mark(tag);
  std::array<char, MaxTagLength> name;
  for (std::size_t at = Html.find('<'); at != std::string_view::npos; at = Html.find('<', at + 1)) {
    std::size_t i = at + 1 + (at + 1 < Html.size() && Html[at + 1] == '/');
    std::size_t length = 0;
    for (; i < Html.size() && std::isalnum(static_cast<unsigned char>(Html[i])); ++i)
      if (length < name.size())
        name[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(Html[i])));
    if (length == 0 || length == name.size()) continue;  // no tag, or one no rule is left out for
    mark(std::string_view(name.data(), length));
  }
  return named;
}

Sheets& TheSheets() {
  // Never destroyed: documents refer to their sheet, and may be freed after statics.
  static Sheets* const sheets = new Sheets;
  return *sheets;
}

}  // namespace

MasterSheet::MasterSheet(const std::string& Css, std::vector<std::string> LeftOut)
    : FLeftOut(std::move(LeftOut)) {
  std::sort(FLeftOut.begin(), FLeftOut.end());
  FContext.load_master_stylesheet(Css.c_str());
}

bool MasterSheet::Covers(std::string_view Tag) const {
  std::array<char, MaxTagLength> lower;
  // The rules for so long a tag are never left out.
  if (FLeftOut.empty() || Tag.size() >= lower.size()) return true;
  for (std::size_t i = 0; i < Tag.size(); ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(Tag[i])));
  const std::string_view tag(lower.data(), Tag.size());
  return !std::binary_search(FLeftOut.begin(), FLeftOut.end(), tag);
}

MasterSheet& WholeMasterSheet() {
  static MasterSheet* const whole = new MasterSheet(WebMasterCSS, {});
  return *whole;
}

MasterSheet& MasterSheetFor(std::string_view Html) {
  Sheets& sheets = TheSheets();
  std::vector<bool> named = sheets.Named(Html);
  const std::lock_guard<std::mutex> lock(sheets.Lock);
  if (auto kept = sheets.Cut.find(named); kept != sheets.Cut.end()) return *kept->second;
  if (sheets.Cut.size() >= MaxMasterSheets) return WholeMasterSheet();
  const std::string css = sheets.Css(named);
  std::vector<std::string> leftOut;
  for (std::size_t i = 0; i < named.size(); ++i)
    if (!named[i]) leftOut.push_back(sheets.Subjects[i]);
  auto sheet = std::make_unique<MasterSheet>(css, std::move(leftOut));
  return *sheets.Cut.emplace(std::move(named), std::move(sheet)).first->second;
}

std::string CutMasterCSS(std::string_view Html) {
  const Sheets& sheets = TheSheets();
  return sheets.Css(sheets.Named(Html));
}
