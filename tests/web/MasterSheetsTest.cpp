// A view parses each page with the master sheet cut down to the page's tags: the page comes
// out as it does with the whole sheet, whichever elements the parser makes of its tags.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "platform/web/MasterSheets.h"
#include "platform/web/PageGuard.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebEngine.h"
#include "platform/web/qt/QtWebContainer.h"
#include "platform/web/qt/QtWebPainter.h"

using webtest::Page;
using webtest::WritePage;

namespace {

constexpr int kWidth = 500;

QImage Drawn(litehtml::document& Doc) {
  Doc.render(kWidth);
  const int height = std::max(1, Doc.height());
  QImage image(kWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QtWebPainter painter(p);
  painter.DrawPage(Doc, 0, 0, Bounds(0, 0, kWidth, height), Bounds(0, 0, kWidth, height));
  return image;
}

// The page as the engine gives it with the whole master sheet.
QImage WithWholeSheet(const std::string& Html, const std::string& Path) {
  QtWebContainer container;
  container.SetBaseURL(FileURLOfPath(Path));
  container.SetViewSize(kWidth, 300);
  container.SetStyleRulesLeft(1000);
  const std::string guarded = GuardPage(Html).Html;
  auto doc = litehtml::document::createFromUTF8(guarded.c_str(), &container, &WebContext());
  return Drawn(*doc);
}

QImage InView(const std::string& Html, const std::string& Path) {
  TWebBrowser view(nullptr);
  view.SetBounds(0, 0, kWidth, 300);
  auto doc = view.Engine().Parse(Html, FileURLOfPath(Path));
  return Drawn(*doc);
}

struct Case {
  const char* Name;
  std::string Body;
};

const std::vector<Case> kCases = {
    {"an article's elements",
     "<h1>Железо</h1><p><b>Fe</b> и <i>Ferrum</i>, 3d<sup>6</sup> H<sub>2</sub>O</p>"
     "<table class=\"data\"><tr><th colspan=\"2\">Место</th></tr><tr><td>Номер</td><td>26</td>"
     "</tr></table><div>Клетка</div>"},
    // The parser makes a table's body and rows and a page's frame of its own.
    {"parts of a table the page leaves out", "<table border=\"1\"><td>a<td>b<col></table>"},
    {"tags in capitals", "<H2>Заголовок</H2><UL><LI>раз<UL><LI>два</UL></UL><CENTER>x</CENTER>"},
    {"end tags without their start", "до</p>между</br>после"},
    // Elements made of a tag by another name.
    {"a tag the parser renames", "<p>до <image width=\"20\" height=\"10\"> после</p>"},
    {"a tag the parser makes three elements of", "<p>до</p><isindex prompt=\"Поиск\"><p>после</p>"},
};

TEST(MasterSheets, PagesComeOutAsWithTheWholeSheet) {
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.Name) + ", round " + std::to_string(round));
      const std::string html = Page(c.Body);
      const std::string path = WritePage("master sheet.html", html);
      const QImage expected = WithWholeSheet(html, path);
      const QImage got = InView(html, path);
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
    }
  }
}

// Past the sheets kept, a page of yet another set of tags is styled by the whole sheet.
TEST(MasterSheets, PagesOfManySetsOfTagsComeOutAsWithTheWholeSheet) {
  const char* const tags[] = {"h1", "h2", "h3", "h4", "h5", "h6", "pre", "blockquote"};
  for (int set = 0; set < 2 * static_cast<int>(MaxMasterSheets) + 8; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    std::string body;
    for (int bit = 0; bit < 8; ++bit)
      if (set & (1 << bit)) body += std::string("<") + tags[bit] + ">текст</" + tags[bit] + ">";
    body += "<p>абзац</p>";
    const std::string html = Page(body);
    const std::string path = WritePage("master sheet.html", html);
    EXPECT_TRUE(InView(html, path) == WithWholeSheet(html, path));
  }
}

// Should the parser make an element whose rules the sheet left out, the view hears of it.
TEST(MasterSheets, AnElementOfATagLeftOutIsNoticed) {
  MasterSheet sheet("p { margin: 0 } tbody { display: table-row-group }", {"tbody", "li"});
  struct Page {
    const char* Html;
    bool Missed;
  };
  for (const Page& page :
       {Page{"<p>абзац</p><table><tr><td>x</td></tr></table>", true},
        Page{"<UL><LI>пункт</UL>", true}, Page{"<p>абзац</p><div>x</div>", false}}) {
    SCOPED_TRACE(page.Html);
    QtWebContainer container;
    container.SetViewSize(kWidth, 300);
    container.SetMasterSheet(&sheet);
    auto doc = litehtml::document::createFromUTF8(page.Html, &container, &sheet.Context());
    EXPECT_EQ(container.MasterSheetMissed(), page.Missed);
    container.SetMasterSheet(nullptr);
    EXPECT_FALSE(container.MasterSheetMissed());
  }
}

// The selectors of a sheet in the order the engine applies them, with what they declare.
std::vector<std::string> Applied(litehtml::context& Context) {
  std::vector<std::string> out;
  for (const auto& s : Context.master_css().selectors()) {
    const litehtml::selector_specificity& n = s->m_specificity;
    std::string rule = std::to_string(n.a) + std::to_string(n.b) + std::to_string(n.c) +
                       std::to_string(n.d) + " {" + s->m_style + "}";
    for (const litehtml::css_selector* part = s.get(); part; part = part->m_left.get())
      rule = part->m_right.m_tag + "[" + std::to_string(part->m_right.m_attrs.size()) + "]" +
             std::to_string(part->m_combinator) + " " + rule;
    out.push_back(rule);
  }
  return out;
}

TEST(MasterSheets, AllTagsKeepEveryRuleInItsOrder) {
  std::string body;
  for (const auto& s : WebContext().master_css().selectors()) body += "<" + s->m_right.m_tag + ">";
  const std::vector<std::string> whole = Applied(WebContext());
  ASSERT_GT(whole.size(), 50u);
  MasterSheet all(CutMasterCSS(body), {});
  EXPECT_EQ(Applied(all.Context()), whole);
  // A paragraph keeps only the rules it and the page's frame may match, still in the whole
  // sheet's order.
  MasterSheet paragraph(CutMasterCSS(Page("<p>абзац</p>")), {});
  const std::vector<std::string> cut = Applied(paragraph.Context());
  EXPECT_LT(cut.size(), whole.size() / 2);
  EXPECT_FALSE(cut.empty());
  std::size_t at = 0;
  for (const std::string& rule : cut) {
    while (at < whole.size() && whole[at] != rule) ++at;
    ASSERT_LT(at, whole.size()) << rule;
    ++at;
  }
}

}  // namespace
