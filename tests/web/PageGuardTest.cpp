// What the engine is given of a page: the generated articles as they are, anything else cut
// down to a depth, a size and an element count the engine can lay out, and repaired markup as
// a tree that parses without an error.
#include <gtest/gtest.h>
#include <gumbo.h>

#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/web/PageGuard.h"

namespace {

// Passes markup through GuardPage and judges what comes back, either directly as a string or by
// parsing it with gumbo into the figures held here. Comparing these figures before and after
// guarding shows whether text or elements were lost, and an error count of zero shows that the
// result needs no more repairs. Cases about a single bound shrink that field of PageBounds and,
// where another bound could step in first, raise the others out of reach.
struct Parsed {
  int Depth = 0;
  int Elements = 0;
  unsigned Errors = 0;
  std::string Text;
};

// The page as a browser's parser builds it: how deep, how many elements, how many repairs.
Parsed Parse(const std::string& Html) {
  // Walks the tree with a stack of its own, so a deeply nested page cannot exhaust the call stack.
  Parsed p;
  GumboOptions options = kGumboDefaultOptions;
  // At most this many errors are recorded, so Errors is a capped count for very broken pages.
  options.max_errors = 1000;
  GumboOutput* out = gumbo_parse_with_options(&options, Html.data(), Html.size());
  p.Errors = out->errors.length;
  // The document node is depth 0, which makes the html element depth 1.
  std::vector<std::pair<const GumboNode*, int>> stack{{out->document, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    p.Depth = std::max(p.Depth, depth);
    if (node->type == GUMBO_NODE_TEXT) p.Text += node->v.text.text;
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) continue;
    if (node->type == GUMBO_NODE_ELEMENT) ++p.Elements;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    // Children are pushed last first so that they are popped in document order; otherwise Text
    // would come out reversed.
    for (unsigned i = children.length; i-- > 0;)
      stack.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
  }
  // The nodes and their text belong to the output, so it can be freed only after the walk has
  // copied what it needs.
  gumbo_destroy_output(&options, out);
  return p;
}

std::string Repeat(const std::string& S, int Times) {
  std::string out;
  for (int i = 0; i < Times; ++i) out += S;
  return out;
}

// The title holds one letter, so the Text of any page built on this begins with "т".
const std::string Doctype = "<!DOCTYPE html><html><head><title>т</title></head><body>";

TEST(PageGuard, TheGeneratedArticlesAndTheBlankPageAreGivenAsTheyStand) {
  std::vector<std::string> files{std::string(PELORIN_APPDIR) + "/Blank.html"};
  for (int n = 1; n <= 109; ++n)
    files.push_back(std::string(PELORIN_APPDIR) + "/Articles/" + std::to_string(n) + ".html");
  for (const std::string& file : files) {
    // The files are stored in Windows-1251, while GuardPage is given UTF-8 here.
    const std::string html = Cp1251ToUtf8(testsupport::ReadFile(file));
    const GuardedPage page = GuardPage(html);
    EXPECT_FALSE(page.Cut) << file;
    EXPECT_TRUE(page.Html == html) << file;
  }
}

TEST(PageGuard, DeepNestingOfEveryKindStopsAtTheBrowsersDepth) {
  const std::pair<const char*, std::string> pages[] = {
      {"unclosed divs", Repeat("<div>", 20000) + "x"},
      {"closed divs", Repeat("<div>", 20000) + "x" + Repeat("</div>", 20000)},
      {"divs closed by \"/>\"", Repeat("<div/>", 20000) + "x"},
      {"inline elements", Repeat("<span><b>", 10000) + "x"},
      {"list items in definitions", Repeat("<li><dd>", 10000) + "x"},
      {"tables in cells", Repeat("<table><tr><td>", 5000) + "x"},
      {"end tags the parser ignores", Repeat("<div><table></div>", 5000) + "x"},
      {"formatting reopened", Repeat("<p><b id=a>", 3000) + Repeat("</p>y<b>", 3000) + "x"},
      {"foreign content", "<svg>" + Repeat("<g>", 20000) + "<text>x</text>"},
      {"raw text", Repeat("<div><textarea></div></textarea>", 5000) + "x"},
  };
  for (const auto& [name, body] : pages) {
    const GuardedPage page = GuardPage(Doctype + body);
    const Parsed parsed = Parse(page.Html);
    EXPECT_LE(parsed.Depth, DefaultPageBounds.Depth + 4) << name;
    // The "x" follows all the nesting, so finding it shows that text beyond the permitted depth is
    // kept, not dropped with the extra levels.
    EXPECT_NE(parsed.Text.find('x'), std::string::npos) << name;
    EXPECT_EQ(parsed.Errors, 0u) << name;
  }
}

TEST(PageGuard, MarkupThatNeedsRepairsIsGivenAsTheRepairedTree) {
  // Repairs add elements as well as move them: by the HTML parsing rules each stray "</p>" makes
  // an empty paragraph, so the second page has to keep 50 of them.
  const std::string pages[] = {
      "<p>один<b>два<i>три</b>четыре<table><tr><td>пять<td>шесть<tr><ul><li>семь<li>восемь",
      "<div></span></span></b></div>" + Repeat("</p>", 50),
      "<pre>\n\nстрока</pre><textarea>\nа &lt; б</textarea>",
      "<table><p>вне</p><tr><td>в</table><a href=x><a href=y>z</a>",
      "без объявления <p>a<table><tr><td>b</table>",
  };
  for (const std::string& body : pages) {
    // The one body that starts with "без" is parsed without the doctype, and is allowed one error
    // for it below.
    const std::string html = (body.rfind("без", 0) == 0 ? "" : Doctype) + body;
    const Parsed before = Parse(html);
    const GuardedPage page = GuardPage(html);
    const Parsed after = Parse(page.Html);
    // A page without a doctype stays one: the parser notes the doctype missing.
    EXPECT_LE(after.Errors, body.rfind("без", 0) == 0 ? 1u : 0u) << body;
    EXPECT_EQ(after.Text, before.Text) << body;
    EXPECT_EQ(after.Elements, before.Elements) << body;
  }
}

TEST(PageGuard, APageWithTooManyElementsShowsItsBeginningAndTheNotice) {
  const std::string words = Repeat("<p>слово слово слово</p>", 1000);
  PageBounds bounds;
  bounds.Nodes = 100;
  // The cut falls inside an open table cell, so the result parses without errors only if the cell,
  // row and table are closed properly around the notice.
  const GuardedPage page = GuardPage(Doctype + "<table><tr><td>" + words, false, bounds);
  EXPECT_TRUE(page.Cut);
  const Parsed parsed = Parse(page.Html);
  EXPECT_EQ(parsed.Errors, 0u);
  EXPECT_LT(parsed.Elements, 40);
  // The title's "т" comes first, then the first word of the first paragraph.
  EXPECT_EQ(parsed.Text.rfind("тслово", 0), 0u);
  EXPECT_NE(parsed.Text.find(PageCutNotice), std::string::npos);
  EXPECT_FALSE(GuardPage(Doctype + words).Cut);
  // The node bound is lifted so that the bound of 10 tags is the one that cuts.
  bounds.Nodes = 1 << 30;
  bounds.Tags = 10;
  const Parsed tags = Parse(GuardPage(Doctype + words, false, bounds).Html);
  EXPECT_LT(tags.Elements, 20);
  EXPECT_NE(tags.Text.find(PageCutNotice), std::string::npos);
}

TEST(PageGuard, StyleElementsPastTheBoundOfRulesAreLeftEmpty) {
  PageBounds bounds;
  bounds.StyleRules = 3;
  // The first sheet brings the count to 2. The second would make it 4, past the bound of 3, so it
  // is emptied and not counted. The third has one rule and still fits, giving exactly 3.
  const std::string html =
      Doctype + "<style>a{} b{}</style><style>c{} d{}</style><style>e{}</style>";
  const GuardedPage page = GuardPage(html, false, bounds);
  EXPECT_NE(page.Html.find("<style>a{} b{}</style>"), std::string::npos);
  EXPECT_NE(page.Html.find("<style></style>"), std::string::npos);
  EXPECT_NE(page.Html.find("<style>e{}</style>"), std::string::npos);
  EXPECT_EQ(page.StyleRules, 3);
}

TEST(PageGuard, APageOverTheSizeBoundEndsOnAWholeCharacterWithTheNotice) {
  std::string html = Doctype;
  while (html.size() <= MaxPageBytes) html += "<p>Ж</p>щ";
  PageBounds bounds;
  // Only the size bound is left to act on this page.
  bounds.Nodes = bounds.Tags = 1 << 30;
  const GuardedPage page = GuardPage(html, false, bounds);
  EXPECT_TRUE(page.Cut);
  // The notice and the closing tags may take the result slightly past the bound, hence the
  // allowance of 1024 bytes.
  EXPECT_LT(page.Html.size(), MaxPageBytes + 1024);
  EXPECT_NE(page.Html.find(PageCutNotice), std::string::npos);
  // Half a character would turn into a replacement character on the way through QString, so equal
  // strings mean the cut did not split one.
  EXPECT_TRUE(QString::fromStdString(page.Html).toStdString() == page.Html);
  EXPECT_TRUE(GuardPage(Doctype + "<p>a", true).Cut);
}

TEST(PageGuard, ANulBecomesTheReplacementCharacterAndTheRestStays) {
  // The zero is added as a separate char because a plain literal would end at it.
  const std::string html =
      Doctype + std::string("<p>до") + '\0' + "после</p><p title=\"а" + '\0' + "\">ещё</p>";
  const GuardedPage page = GuardPage(html);
  EXPECT_EQ(page.Html.find('\0'), std::string::npos);
  EXPECT_EQ(Parse(page.Html).Text,
            "т"
            "до\xEF\xBF\xBDпосле"
            "ещё");
  // Parse collects no attribute values, so the title is looked for in the markup itself.
  EXPECT_NE(page.Html.find("а\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
