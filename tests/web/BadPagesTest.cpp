// Pages no author meant: the view lays them out and draws them without crashing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdlib>
#include <string>

#include "WebTestSupport.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/MSHTML.h"
#include "platform/web/PageGuard.h"
#include "platform/web/WebEngine.h"

namespace {

// Most tests only need LoadAndMeasure, which paints the page at its top and again at its end and
// returns a height to check. The tests that look at pixels load the page themselves, because
// LoadAndMeasure frees its view.
class BadPages : public webtest::WebForm {
 protected:
  // Loads the page and returns its body's height; -1 when there is no body.
  int LoadAndMeasure(const std::string& Name, const std::string& Html) {
    TWebBrowser* view = NewBrowser();
    Load(view, webtest::WritePage(Name, Html));
    vcltest::PaintAll();
    TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
    TComPtr<IHTMLDocument2> html = Supports<IHTMLDocument2>(doc.Get());
    if (!html) return -1;
    TComPtr<IHTMLElement> body;
    html->get_body(body.Put());
    TComPtr<IHTMLElement2> body2 = Supports<IHTMLElement2>(body.Get());
    if (!body2) return -1;
    // Stays -1 if the call below sets nothing, so such a failure also fails the tests that accept
    // a height of 0.
    int h = -1;
    body2->get_scrollHeight(h);
    // Scrolling to the end draws the last part too.
    body2->put_scrollTop(h);
    vcltest::PaintAll();
    view->Free();
    return h;
  }
};

// Overlapping p, b and i, table cells and list items left open, a broken character reference, a
// picture without a source and a link cut off in its command. Only a positive height is asked for,
// not a particular layout.
TEST_F(BadPages, UnclosedAndMisnestedTags) {
  EXPECT_GT(LoadAndMeasure("unclosed.html",
                           "<html><body><div><p>один<b>два<i>три</b>четыре<table><tr><td>пять"
                           "<td>шесть<tr><ul><li>семь<li>восемь</p></div></i>&amp &nbsp &#xZZ;"
                           "<img src=><a href=\"#[Glossary_\">"),
            0);
}

TEST_F(BadPages, EmptyAndTextOnly) {
  EXPECT_GE(LoadAndMeasure("empty.html", ""), 0);
  EXPECT_GT(LoadAndMeasure("text.html", "просто текст без разметки"), 0);
  // The length is given because the content starts with a NUL, which would otherwise end the
  // string at once. Like the empty page, it may have a height of 0.
  EXPECT_GE(LoadAndMeasure("binary.html", std::string("\0\x01\xff<\0>", 6)), 0);
}

TEST_F(BadPages, TenMegabytePage) {
  std::string html = "<html><body>";
  const std::string para = "<p>Кислород — химический элемент с атомным номером 8. </p>\n";
  while (html.size() < 10u << 20) html += para;
  html += "</body></html>";
  // A paragraph takes 101 bytes in UTF-8, so 10,485,760 bytes hold about 103,800 of them. The
  // bound asks for roughly one pixel each, which a page cut off early would miss.
  EXPECT_GT(LoadAndMeasure("big.html", webtest::Page(html)), 100000);
}

// Depth is the point here: code that recurses once per level goes 10,000 levels down for the
// blocks, and 20,000 for the inline elements, which are also never closed.
TEST_F(BadPages, TenThousandNestedElements) {
  std::string html;
  for (int i = 0; i < 10000; ++i) html += "<div>";
  html += "глубоко";
  for (int i = 0; i < 10000; ++i) html += "</div>";
  EXPECT_GT(LoadAndMeasure("deep.html", webtest::Page(html)), 0);
  std::string spans;
  for (int i = 0; i < 10000; ++i) spans += "<span><b>";
  spans += "глубоко";
  EXPECT_GT(LoadAndMeasure("deep-inline.html", webtest::Page(spans)), 0);
}

TEST_F(BadPages, PicturesThatAreNoPictures) {
  const std::string folder = webtest::PageFolder();
  const std::string text = webtest::WritePage("fake.jpg", "this is not a JPEG");
  // The eight bytes of the PNG signature and two more, then nothing. The explicit length keeps the
  // two NULs.
  const std::string cut = webtest::WritePage("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  // The first source is a folder. The closing paragraph gives the body some height even if none of
  // the pictures takes up room.
  EXPECT_GT(
      LoadAndMeasure("fake-img.html", webtest::Page("<img src=\"" + folder + "\"><img src=\"" +
                                                    text + "\"><img src=\"" + cut +
                                                    "\"><img src=\"http://example.com/a.png\">"
                                                    "<img src=\"/dev/null\"><p>после</p>")),
      0);
}

TEST_F(BadPages, OnePictureUnderManySpellingsIsDecodedOnceAndShownUnderEach) {
  // Noise packs badly: the file is over 3 MB, more than a page may read twenty times over,
  // and every name of it still shows the one picture.
  QImage noise(1200, 1200, QImage::Format_RGB32);
  std::srand(7);
  // Each colour part stays below 200, so no pixel of the picture is white and the check at the end
  // can tell it from the empty page.
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      noise.setPixel(x, y, qRgb(std::rand() % 200, std::rand() % 200, std::rand() % 200));
  const std::string folder = webtest::PageFolder() + "одна/";
  QDir().mkpath(QString::fromStdString(folder));
  ASSERT_TRUE(noise.save(QString::fromStdString(folder + "x.png"), "PNG"));
  // Holds the test to its premise: with a smaller file, reading it twenty times might stay within
  // what a page may read.
  ASSERT_GT(QFileInfo(QString::fromStdString(folder + "x.png")).size(), 3 << 20);
  std::string imgs;
  // Every round adds one more "./" to the path: for i = 2 the source is the folder followed by
  // "././x.png". All twenty strings differ but lead to the same file.
  for (int i = 0; i < 20; ++i) {
    std::string dots;
    for (int j = 0; j < i; ++j) dots += "./";
    const std::string src = folder + dots + "x.png";
    imgs += "<img src=\"" + src + "\" width=\"30\" height=\"30\">";
  }
  TWebBrowser* view = NewBrowser();
  Load(view, webtest::WritePage("spellings.html", webtest::Page(imgs)));
  vcltest::PaintAll();
  EXPECT_EQ(view->Engine().Container().ImageCount(), 1);
  // The pictures are 30 pixels wide and stand side by side in one row, so 30 * i + 15 is the
  // middle of picture i: 105 for i = 3.
  for (int i = 0; i < 20; ++i) EXPECT_NE(At(view, 30 * i + 15, 15), RGB(255, 255, 255)) << i;
}

TEST_F(BadPages, StyleSheetsPastTheBoundOfRulesAreLeftOut) {
  std::string many;
  // Fills many.css with as many empty rules as the bound allows, so the rule for #b comes after
  // them and is past the bound, whether or not the rule of one.css counts too.
  for (int i = 0; i < DefaultPageBounds.StyleRules; ++i) many += ".x" + std::to_string(i) + "{}";
  webtest::WritePage("many.css", many + "#b { background: rgb(255, 0, 0) }");
  webtest::WritePage("one.css", "#a { background: rgb(0, 0, 255) }");
  TWebBrowser* view = NewBrowser();
  Load(view,
       webtest::WritePage(
           "rules.html",
           webtest::Page("<div id=a style=\"height:20px\"></div><div id=b style=\"height:20px\">"
                         "</div>",
                         "<link rel=stylesheet href=one.css><link rel=stylesheet href=many.css>")));
  // Each div is 20 pixels high, so y = 5 falls in the first and y = 25 in the second. Blue shows
  // that the sheet linked first still applies; white shows that the rule for #b was left out.
  EXPECT_EQ(At(view, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(At(view, 5, 25), RGB(255, 255, 255));
}

}  // namespace
