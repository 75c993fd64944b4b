// A view parses each rule's declarations once and hands the parsed properties to every
// element the rule matches: a page comes out as the engine's own elements, which parse the
// text again for each element, draw it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>

#include "WebTestSupport.h"
#include "platform/web/KeptStyles.h"
#include "platform/web/WebAddress.h"
#include "platform/web/qt/QtWebContainer.h"
#include "platform/web/qt/QtWebPainter.h"

using webtest::Page;
using webtest::WritePage;
using webtest::WritePicture;

namespace {

// Elements made by the engine itself, which parses a rule's text for each element.
class EngineElements : public QtWebContainer {
 public:
  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t*, const litehtml::string_map&,
      const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
};

constexpr int kWidth = 500;

QImage Draw(WebContainer& Container, const std::string& Html, const std::string& Path) {
  Container.ClearImages();
  Container.SetBaseURL(FileURLOfPath(Path));
  Container.SetViewSize(kWidth, 300);
  Container.SetStyleRulesLeft(1000);
  auto doc = litehtml::document::createFromUTF8(Html.c_str(), &Container, &WebContext());
  doc->render(kWidth);
  const int height = std::max(1, doc->height());
  QImage image(kWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    QtWebPainter painter(p);
    painter.DrawPage(*doc, 0, 0, Bounds(0, 0, kWidth, height), Bounds(0, 0, kWidth, height));
  }
  return image;
}

std::string Repeated(const std::string& Html, int Times) {
  std::string out;
  for (int i = 0; i < Times; ++i) out += Html;
  return out;
}

struct Case {
  const char* Name;
  std::string Head, Body;
};

std::vector<Case> Cases() {
  WritePicture("kept/a/p.png", 40, 20, RGB(200, 0, 0));
  WritePicture("kept/b/p.png", 40, 20, RGB(0, 0, 200));
  // The same declarations in two folders: each names its own folder's picture.
  const std::string sheet = ".pic { background-image: url(p.png); width: 40px; height: 20px; }";
  WritePage("kept/a/sheet.css", sheet);
  WritePage("kept/b/sheet.css", sheet + "\n.pic { border: 2px solid #080; }");
  return {
      {"a rule matched by many elements",
       "<style>p { color: #a00; margin: 2px 0; border-left: 3px solid #333; padding-left: 4px }"
       " span { font-weight: bold; background: #eef }</style>",
       Repeated("<p>Железо <span>Fe</span> — элемент</p>", 60)},
      {"!important against later, inline and other rules",
       "<style>p { color: red !important; color: blue; white-space: bogus }"
       " p.x { color: green } .y { color: #00f !important; font-size: 20px !important }"
       " p { font-size: 12px; border: 1px dashed #999 !important; border: 4px solid #f0f }"
       "</style>",
       "<p>один</p><p class=\"x\">два</p><p class=\"y\" style=\"color: #0f0; font-size: 9px\">"
       "три</p><p class=\"x y\">четыре</p><p style=\"color: #aa0 !important\">пять</p>"},
      {"var() resolved for each element",
       "<style>body { --c: #a00; --w: 3px } .b { --c: #00a; --w: 7px }"
       " span { color: var(--c); border-bottom: var(--w) solid var(--c) }</style>",
       Repeated("<div class=\"a\"><span>первый</span></div><div class=\"b\"><span>второй"
                "</span></div><span>третий</span>",
                10)},
      {"sheets in two folders with the same text",
       "<link rel=\"stylesheet\" href=\"kept/a/sheet.css\">",
       "<div class=\"pic\"></div><link rel=\"stylesheet\" href=\"kept/b/sheet.css\">"
       "<div class=\"pic\"></div>"},
      {"every kind of element the engine makes",
       "<style>TD, td, th, li, a, font, img, br, table, tr, h1, MyTag, mytag, div, p, b"
       " { border: 1px solid #c0c; padding: 1px; color: #060 }</style>",
       "<h1>Заголовок</h1><table><tr><th>a</th><td>b</td></tr></table><ul><li>пункт</li></ul>"
       "<a href=\"x.html\">ссылка</a><font color=\"red\">шрифт</font><br><MyTag>свой</MyTag>"
       "<img src=\"kept/a/p.png\"><p>абзац <b>жирный</b></p>"},
  };
}

TEST(KeptStyles, PagesDrawAsTheEngineDrawsThem) {
  const std::vector<Case> cases = Cases();
  // One view for all of them, kept from page to page, and each page seen twice.
  QtWebContainer kept;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + ", round " + std::to_string(round));
      const std::string html = Page(c.Body, c.Head);
      const std::string path = WritePage("kept page.html", html);
      EngineElements engine;
      const QImage expected = Draw(engine, html, path);
      const QImage got = Draw(kept, html, path);
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
      // Not a blank page on both sides: something of the page was drawn.
      QImage blank(expected.size(), QImage::Format_RGB32);
      blank.fill(Qt::white);
      EXPECT_FALSE(expected == blank);
    }
  }
}

TEST(KeptStyles, WhatIsKeptStaysWithinItsBounds) {
  KeptStyles styles;
  // A block that resolves var() is parsed for each element, and so is a very long one.
  EXPECT_EQ(styles.Find("color: var(--c)", ""), nullptr);
  const std::string long_block =
      Repeated("color: red; ", static_cast<int>(KeptStyles::MaxBlockBytes / 12 + 1));
  EXPECT_EQ(styles.Find(long_block.c_str(), ""), nullptr);
  EXPECT_EQ(styles.Blocks(), 0u);
  const litehtml::style* first = styles.Find("color: red", "");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->get_property("color"), "red");
  EXPECT_EQ(styles.Find("color: red", ""), first);
  // The same text read at another address is another block: a picture's address depends on it.
  const litehtml::style* other = styles.Find("background-image: url(p.png)", "file:///b/");
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other->get_property("background-image-baseurl"), "file:///b/");
  EXPECT_EQ(styles.Blocks(), 2u);
  // A hostile page's many distinct rules, blocks of all sizes: never more than the bounds.
  for (std::size_t i = 0; i < 3 * KeptStyles::MaxBlocks; ++i) {
    const std::string block =
        "margin-left: " + std::to_string(i) + "px; content: \"" + std::string(i % 700, 'x') + "\"";
    const litehtml::style* s = styles.Find(block.c_str(), "");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->get_property("margin-left"), (std::to_string(i) + "px").c_str());
    ASSERT_LE(styles.Blocks(), KeptStyles::MaxBlocks);
    ASSERT_LE(styles.Bytes(), KeptStyles::MaxBytes);
  }
}

}  // namespace
