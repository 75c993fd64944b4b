// The engine's measures of text against the fractional ones a browser lays lines out with.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <string>

#include "WebTestSupport.h"
#include "platform/vcl/SysUtils.h"
#include "platform/web/WebAddress.h"
#include "platform/web/qt/QtWebContainer.h"

namespace {

// Widths are whole pixels in the engine: each word and the space after it together come
// within half a pixel of their true width, so that a line of many spaces does not drift.
TEST(Container, AWordAndItsSpaceTogetherMeasureAsInABrowser) {
  const std::string sentence =
      "Электронная оболочка атома состоит из шести слоёв. Число электронов в слоях, от ядра "
      "наружу: K — 2, L — 8, M — 18, N — 32, O — 14, P — 2. Электронная конфигурация — [Xe] "
      "4f 5d 6s. Запись обозначает заполненную оболочку ксенона. Atomic mass, Ferrum, Osmium";
  QtWebContainer container;
  for (int size : {10, 11, 12, 14, 16, 18, 24}) {
    SCOPED_TRACE(size);
    litehtml::font_metrics fm;
    const litehtml::uint_ptr font =
        container.create_font("\"Liberation Sans\", \"DejaVu Sans\", sans-serif", size, 400,
                              litehtml::fontStyleNormal, 0, &fm);
    QFont q;
    q.setFamilies({"Liberation Sans", "DejaVu Sans"});
    q.setPixelSize(size);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    const QFontMetricsF m(q);
    const double space = m.horizontalAdvance(QLatin1Char(' '));
    for (const QString& word : QString::fromStdString(sentence).split(' ')) {
      const int engine =
          container.text_width(word.toStdString().c_str(), font) + container.text_width(" ", font);
      EXPECT_LE(std::abs(engine - (m.horizontalAdvance(word) + space)), 0.5) << word.toStdString();
    }
    EXPECT_GT(fm.height, fm.ascent);
    container.delete_font(font);
  }
}

TEST(Container, FamilyListsAreReadAsPagesWriteThem) {
  QtWebContainer container;
  litehtml::font_metrics serif, sans;
  const auto a = container.create_font("serif", 20, 400, litehtml::fontStyleNormal, 0, &serif);
  const auto b =
      container.create_font(" 'Arial' , sans-serif", 20, 400, litehtml::fontStyleNormal, 0, &sans);
  // Liberation Serif and Liberation Sans set the same word to different widths.
  EXPECT_NE(container.text_width("Кислородом", a), container.text_width("Кислородом", b));
  container.delete_font(a);
  container.delete_font(b);
}

// A view keeps its fonts and the widths it measured from page to page: what a later page is
// told of a font and its words is what a view seeing its first page is told.
TEST(Container, FontsKeptFromEarlierPagesMeasureAsFreshOnes) {
  struct Request {
    const char* Face;
    int Size, Weight;
    litehtml::font_style Style;
    unsigned Decoration;
  };
  const Request requests[] = {
      {"\"Liberation Sans\", sans-serif", 14, 400, litehtml::fontStyleNormal, 0},
      {"\"Liberation Sans\", sans-serif", 14, 700, litehtml::fontStyleNormal, 0},
      {"\"Liberation Sans\", sans-serif", 14, 400, litehtml::fontStyleItalic, 0},
      {"\"Liberation Sans\", sans-serif", 14, 400, litehtml::fontStyleNormal,
       litehtml::font_decoration_underline},
      {"\"Liberation Sans\", sans-serif", 24, 400, litehtml::fontStyleNormal, 0},
      {"\"Liberation Mono\", monospace", 14, 400, litehtml::fontStyleNormal, 0},
      {"serif", 14, 400, litehtml::fontStyleNormal, 0},
  };
  const char* words[] = {
      "Железо", "Fe",   " ",
      "",       "W",    "элемент,",
      "7,874",  "г/см", "Электроотрицательность_по_Полингу_и_по_Оллреду_—_Рохову,_вместе"};
  QtWebContainer kept;
  // Two pages' worth: every font made, measured and let go, then asked for again.
  for (int page = 0; page < 2; ++page) {
    for (const Request& r : requests) {
      SCOPED_TRACE(std::string(r.Face) + " " + std::to_string(r.Size) + " page " +
                   std::to_string(page));
      QtWebContainer fresh;
      litehtml::font_metrics keptFm, freshFm;
      const auto a = kept.create_font(r.Face, r.Size, r.Weight, r.Style, r.Decoration, &keptFm);
      const auto b = fresh.create_font(r.Face, r.Size, r.Weight, r.Style, r.Decoration, &freshFm);
      EXPECT_EQ(keptFm.ascent, freshFm.ascent);
      EXPECT_EQ(keptFm.descent, freshFm.descent);
      EXPECT_EQ(keptFm.height, freshFm.height);
      EXPECT_EQ(keptFm.x_height, freshFm.x_height);
      EXPECT_EQ(keptFm.draw_spaces, freshFm.draw_spaces);
      for (const char* w : words) EXPECT_EQ(kept.text_width(w, a), fresh.text_width(w, b)) << w;
      if (page == 1) kept.delete_font(a);
      fresh.delete_font(b);
    }
  }
}

// A page of many different words does not make a view forget how wide the first ones were.
TEST(Container, WidthsStayTrueBeyondWhatAFontRemembers) {
  QtWebContainer kept, fresh;
  const auto a = kept.create_font("sans-serif", 13, 400, litehtml::fontStyleNormal, 0, nullptr);
  const auto b = fresh.create_font("sans-serif", 13, 400, litehtml::fontStyleNormal, 0, nullptr);
  const int first = kept.text_width("Кислород", a);
  for (int i = 0; i < 20000; ++i) kept.text_width(("слово" + std::to_string(i)).c_str(), a);
  EXPECT_EQ(kept.text_width("Кислород", a), first);
  EXPECT_EQ(first, fresh.text_width("Кислород", b));
  EXPECT_EQ(kept.text_width("слово19999", a), fresh.text_width("слово19999", b));
  EXPECT_EQ(kept.text_width("слово7", a), fresh.text_width("слово7", b));
  kept.delete_font(a);
  fresh.delete_font(b);
}

// A word is drawn, the first time and each time again, as Qt draws the text itself: on an
// image at whole and at fractional ratios, underlined too.
TEST(Container, WordsAreDrawnAsQtDrawsThemAgainAndAgain) {
  const char* words[] = {"Железо", "Fe", "—", "7,874", "г/см", "Железо", "Fe"};
  for (double ratio : {1.0, 1.5, 2.0, 3.0}) {
    for (unsigned decoration : {0u, unsigned{litehtml::font_decoration_underline}}) {
      SCOPED_TRACE("ratio " + std::to_string(ratio) + " decoration " + std::to_string(decoration));
      QtWebContainer container;
      litehtml::font_metrics fm;
      const auto font = container.create_font("\"Liberation Sans\"", 15, 400,
                                              litehtml::fontStyleNormal, decoration, &fm);
      QFont q;
      q.setFamilies({"Liberation Sans", "Liberation Serif", "DejaVu Sans"});
      q.setPixelSize(15);
      q.setKerning(true);
      q.setHintingPreference(QFont::PreferNoHinting);
      q.setUnderline(decoration != 0);
      auto canvas = [ratio] {
        QImage image(static_cast<int>(400 * ratio), static_cast<int>(60 * ratio),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
      };
      QImage engine = canvas(), qt = canvas();
      {
        QPainter p(&engine), r(&qt);
        r.setFont(q);
        r.setPen(QColor(10, 20, 30));
        int x = 3;
        // Twice over: the second row draws every word again.
        for (int row = 0; row < 2; ++row, x = 5) {
          for (const char* w : words) {
            const litehtml::position pos(x, 4 + row * 25, 60, fm.height);
            container.draw_text(PainterHandle(&p), w, font, litehtml::web_color(10, 20, 30), pos);
            r.drawText(QPoint(pos.x, pos.bottom() - QFontMetrics(q).descent()),
                       QString::fromUtf8(w));
            x += container.text_width(w, font) + 3;
          }
        }
      }
      EXPECT_NE(engine, canvas()) << "nothing was drawn";
      int differing = 0;
      for (int y = 0; y < engine.height(); ++y)
        for (int x = 0; x < engine.width(); ++x) differing += engine.pixel(x, y) != qt.pixel(x, y);
      EXPECT_EQ(differing, 0);
      container.delete_font(font);
    }
  }
}

TEST(Container, AddressesResolveAsWritten) {
  struct Case {
    const char *Base, *Href, *Result;
  };
  const Case cases[] = {
      {"file:///a/b/page.html", "c.html", "file:///a/b/c.html"},
      {"file:///a/b/page.html", "../c d.html", "file:///a/c d.html"},
      {"file:///a/b/page.html", "./x/%20y.png", "file:///a/b/x/%20y.png"},
      {"file:///a/b/page.html#top", "#[Glossary_Кислород]",
       "file:///a/b/page.html#[Glossary_Кислород]"},
      {"file:///a/b/page.html", "/etc/x.html", "file:///etc/x.html"},
      {"file:///a/b/page.html", "http://example.com/", "http://example.com/"},
      {"file:///a/b/page.html", "mailto:x@y", "mailto:x@y"},
      {"file:///a/b/page.html", "c.html#[Lesson_1/2]", "file:///a/b/c.html#[Lesson_1/2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Base) + " + " + c.Href);
    EXPECT_EQ(ResolveURL(c.Base, c.Href), c.Result);
  }
  EXPECT_EQ(LocalPathOfURL("file:///a/%D0%96%20b%25.html#frag"), "/a/Ж b%.html");
  EXPECT_EQ(LocalPathOfURL("/a/#1 100%.png"), "/a/#1 100%.png");
  EXPECT_EQ(FileURLOfPath("/a/#1 100%?.png"), "file:///a/%231%20100%25%3F.png");
  EXPECT_EQ(LocalPathOfURL(FileURLOfPath("/Папка #1/100% файл?.html")),
            "/Папка #1/100% файл?.html");
  EXPECT_TRUE(IsExternalURL("https://example.com"));
  EXPECT_FALSE(IsExternalURL("file:///a"));
  EXPECT_FALSE(IsExternalURL("/a:b"));
  EXPECT_FALSE(IsExternalURL("C:/a"));
}

// What the view asks of the file system, without the toolkit: a path from the root with "."
// and ".." folded out, and whether a name is a regular file.
TEST(Container, PathsAreFoldedAndFilesKnownByWhatTheyAre) {
  struct Case {
    const char *Path, *Result;
  };
  const Case cases[] = {
      {"/a/./b/../c d.html", "/a/c d.html"},
      {"/a//Папка #1/", "/a/Папка #1"},
      {"/../a", "/a"},
      {"/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(AbsolutePathOf(c.Path), c.Result);
  }
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(AbsolutePathOf("x/../страница.html"), here + "/страница.html");

  const std::string page = webtest::WritePage("файл 100%.html", "<p>1</p>");
  EXPECT_TRUE(IsRegularFile(page));
  EXPECT_FALSE(IsRegularFile(webtest::PageFolder()));
  EXPECT_FALSE(IsRegularFile(webtest::PageFolder() + "нет такого.html"));
  EXPECT_FALSE(IsRegularFile("/dev/null"));
  EXPECT_FALSE(IsRegularFile(""));
  // An escape that is none stays as written.
  EXPECT_EQ(LocalPathOfURL("file:///a/%zz%4%"), "/a/%zz%4%");
  EXPECT_EQ(LocalPathOfURL("file:///a/%d0%96"), "/a/Ж");
}

}  // namespace
