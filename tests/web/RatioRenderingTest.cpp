// The view on a high-density screen: the page is laid out in logical pixels and drawn with
// the back buffer's device pixels, text with their detail, fills and borders on whole device
// pixels, pictures from name@2x.png where there is one that fits. Qt takes its scale factor
// once, at start, so this program runs once for each ratio (QT_SCALE_FACTOR set by CTest).
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/PageText.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebRender.h"
#include "store/ImageFolderMarker.h"

using webtest::Page;
using webtest::PageFolder;
using webtest::WritePage;
using webtest::WritePicture;

namespace {

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kGreen = RGB(0, 160, 0);
constexpr TColor kWhite = RGB(255, 255, 255);
// Where the test kit's form holds the view, in its client area.
constexpr int kViewLeft = 7, kViewTop = 32;

class AtRatio : public webtest::WebForm {
 protected:
  double Ratio() { return vcltest::BackBufferRatio(Form); }
  // The device pixel a logical coordinate starts at, on the form or, from the view's origin
  // (which lies on a whole device pixel), in the view.
  int Device(int Logical) { return static_cast<int>(std::floor(Logical * Ratio() + 0.5)); }
  // The view's device pixel (X, Y), counted from its origin's.
  TColor ViewDevicePixel(int X, int Y) {
    return vcltest::DevicePixel(Form, Device(kViewLeft) + X, Device(kViewTop) + Y);
  }
  TWebBrowser* Show(const std::string& Name, const std::string& Html) {
    TWebBrowser* view = NewBrowser();
    Load(view, WritePage(Name, Html));
    vcltest::PaintAll();
    return view;
  }
};

TColor ColorOf(QRgb P) {
  return RGB(qRed(P), qGreen(P), qBlue(P));
}

std::string Hex(TColor C) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
  return text;
}

// Hydrogen's article as the article window writes it: the image marker set to the program
// folder's pictures, which the build drew at 1x and at 2x.
std::string HydrogenArticle(int Number = 1) {
  const std::string appDir = PELORIN_APPDIR "/";
  return ReplaceAll(
      DecodePage(testsupport::ReadFile(appDir + "Articles/" + std::to_string(Number) + ".html")),
      ImageFolderMarker, appDir + "elem/");
}

TEST_F(AtRatio, ArticleIsDrawnAsAWholePageRenderingAtTheSameRatio) {
  const std::string html = HydrogenArticle();
  ASSERT_NE(html.find("cell1.png"), std::string::npos);
  // Written into the view, as the article window writes it, not read from a file.
  TWebBrowser* view = NewBrowser();
  const std::string url = FileURLOfPath(PageFolder() + "водород.html");
  view->Engine().ShowHTML(html, url);
  vcltest::PaintAll();
  ASSERT_GT(view->Engine().ContentHeight(), 440) << "the page is to take the bar's strip";
  // The cell, the atom and the small table; above 1x each from its 2x file as well.
  EXPECT_EQ(view->Engine().Container().ImageCount(), Ratio() == 1 ? 3 : 6);
  const std::string png = PageFolder() + "водород.png";
  std::string error;
  ASSERT_TRUE(RenderHTMLToPNG(html, url, 633, 440, png, &error, Ratio())) << error;
  const QImage whole(QString::fromStdString(png));
  ASSERT_FALSE(whole.isNull());
  ASSERT_EQ(whole.width(), Device(633 - 16) - Device(0));

  // The page's area of the view, less the bar's strip, against the top of the whole page.
  const int w = whole.width();
  const int h = std::min(Device(440), whole.height());
  int differing = 0;
  std::string first;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor want = ColorOf(whole.pixel(x, y)), got = ViewDevicePixel(x, y);
      if (want == got) continue;
      if (differing++ == 0)
        first = "device " + std::to_string(x) + "," + std::to_string(y) + ": " + Hex(got) +
                " instead of " + Hex(want);
    }
  EXPECT_EQ(differing, 0) << first;
}

// A view keeps the fonts, the widths and the laid-out words of the pages it showed: an
// article it shows again after another, and scrolls, is drawn as a fresh view draws it.
TEST_F(AtRatio, AnArticleShownAgainIsDrawnAsAFreshViewDrawsIt) {
  const std::string url = FileURLOfPath(PageFolder() + "статья.html");
  auto pixels = [&] {
    std::vector<TColor> all;
    for (int y = 0; y < Device(440); ++y)
      for (int x = 0; x < Device(633); ++x) all.push_back(ViewDevicePixel(x, y));
    return all;
  };
  auto shown = [&](TWebBrowser* View, int Top) {
    View->Engine().SetScrollTop(Top);
    vcltest::PaintAll();
    return pixels();
  };
  TWebBrowser* fresh = NewBrowser();
  fresh->Engine().ShowHTML(HydrogenArticle(), url);
  const std::vector<TColor> top = shown(fresh, 0), below = shown(fresh, 150);
  fresh->Free();

  TWebBrowser* view = NewBrowser();
  for (int number : {8, 1, 26}) {
    view->Engine().ShowHTML(HydrogenArticle(number), url);
    shown(view, 0);
    shown(view, 150);
  }
  view->Engine().ShowHTML(HydrogenArticle(), url);
  const std::vector<TColor> againTop = shown(view, 0), againBelow = shown(view, 150);
  EXPECT_GT(std::count(top.begin(), top.end(), kWhite), 0);
  EXPECT_NE(top, below) << "the page is to have scrolled";
  EXPECT_EQ(std::mismatch(top.begin(), top.end(), againTop.begin()).first - top.begin(),
            static_cast<long>(top.size()))
      << "the first pixel that differs, at the top";
  EXPECT_EQ(std::mismatch(below.begin(), below.end(), againBelow.begin()).first - below.begin(),
            static_cast<long>(below.size()))
      << "the first pixel that differs, scrolled";
}

// The nearest-pixel enlargement of the logical pixels at a device pixel of the view.
TColor EnlargedLogical(TControl* View, double Ratio, int X, int Y) {
  return vcltest::PixelOf(View, static_cast<int>(X / Ratio), static_cast<int>(Y / Ratio));
}

TEST_F(AtRatio, TextIsDrawnWithTheDevicePixelsDetail) {
  TWebBrowser* view =
      Show("text.html", Page("<p style=\"margin:4px;font:14px 'Liberation Sans';color:rgb(0,0,0)\">"
                             "Водород — Hydrogenium, 1,008</p>"));
  int inked = 0, beyond = 0;
  for (int y = 0; y < Device(30); ++y)
    for (int x = 0; x < Device(300); ++x) {
      const TColor c = ViewDevicePixel(x, y);
      inked += c != kWhite;
      beyond += c != EnlargedLogical(view, Ratio(), x, y);
    }
  ASSERT_GT(inked, 100);
  if (Ratio() == 1)
    EXPECT_EQ(beyond, 0);
  else
    EXPECT_GT(beyond, inked / 10) << "the text is a 1x picture enlarged";
}

// A picture of Width x Height whose pixels come from Colour(x, y).
std::string WritePattern(const std::string& Name, int Width, int Height,
                         const std::function<QRgb(int, int)>& Colour) {
  QImage image(Width, Height, QImage::Format_RGB32);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) image.setPixel(x, y, Colour(x, y));
  const std::string path = PageFolder() + Name;
  EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
  return path;
}

std::string PicturePage(const std::string& Src) {
  return Page("<img src=\"" + Src + "\" style=\"display:block\">");
}

TEST_F(AtRatio, PictureWithA2xFileIsDrawnFromIt) {
  WritePicture("клетка.png", 20, 10, kGreen);
  // Detail no 1x picture holds: red and blue device pixels in turn.
  const std::string dense = WritePattern("клетка@2x.png", 40, 20, [](int x, int y) {
    return (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
  });
  TWebBrowser* view = Show("клетка.html", PicturePage("клетка.png"));
  const QImage file(QString::fromStdString(dense));
  const int w = Device(kViewLeft + 20) - Device(kViewLeft);
  const int h = Device(kViewTop + 10) - Device(kViewTop);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = ViewDevicePixel(x, y);
      if (Ratio() == 1)
        ASSERT_EQ(c, kGreen) << "device " << x << "," << y;
      else if (Ratio() == 2)
        ASSERT_EQ(c, ColorOf(file.pixel(x, y))) << "device " << x << "," << y;
      else
        ASSERT_EQ(GetGValue(c), 0) << "device " << x << "," << y << ": not from the 2x file";
    }
  EXPECT_EQ(ViewDevicePixel(w, h / 2), kWhite);
  EXPECT_EQ(ViewDevicePixel(w / 2, h), kWhite);
  // The 2x file is read only where it is drawn.
  EXPECT_EQ(view->Engine().Container().ImageCount(), Ratio() == 1 ? 1 : 2);
}

// With both beside it, each ratio takes its own: 1.5x the 1.5x file pixel for pixel, 2x the
// 2x file.
TEST_F(AtRatio, EachRatioTakesTheFileMadeForIt) {
  WritePicture("атом.png", 20, 10, kGreen);
  const std::string middling = WritePattern("атом@1.5x.png", 30, 15, [](int x, int y) {
    return (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
  });
  WritePicture("атом@2x.png", 40, 20, RGB(250, 250, 0));
  TWebBrowser* view = Show("атом.html", PicturePage("атом.png"));
  const QImage file(QString::fromStdString(middling));
  const int w = Device(20), h = Device(10);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor want = Ratio() == 1   ? kGreen
                          : Ratio() == 2 ? RGB(250, 250, 0)
                                         : ColorOf(file.pixel(x, y));
      ASSERT_EQ(ViewDevicePixel(x, y), want) << "device " << x << "," << y;
    }
  // Only the file drawn is read.
  EXPECT_EQ(view->Engine().Container().ImageCount(), Ratio() == 1 ? 1 : 2);
}

TEST_F(AtRatio, PictureWithoutA2xFileIsScaledSmoothly) {
  WritePattern("половины.png", 20, 10,
               [](int x, int) { return x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); });
  Show("половины.html", PicturePage("половины.png"));
  const int row = Device(kViewTop + 5) - Device(kViewTop);
  std::set<TColor> across;
  for (int x = 0; x < Device(kViewLeft + 20) - Device(kViewLeft); ++x)
    across.insert(ViewDevicePixel(x, row));
  EXPECT_TRUE(across.count(kRed) && across.count(kBlue));
  const int blends = static_cast<int>(across.size()) - 2;
  if (Ratio() == 1)
    EXPECT_EQ(blends, 0);
  else
    EXPECT_GE(blends, 1) << "the halves meet without a blend: scaled without smoothing";
}

struct VariantCase {
  const char* Name;
  std::function<void(const std::string& Name)> Write;  // the name in the page folder
  bool Fits;
};

TEST_F(AtRatio, A2xFileThatIsBrokenOrOfAnotherSizeIsPassedOver) {
  const std::vector<VariantCase> cases = {
      {"garbage", [](const std::string& n) { WritePage(n, "не картинка"); }, false},
      {"empty", [](const std::string& n) { WritePage(n, ""); }, false},
      {"1x size", [](const std::string& n) { WritePicture(n, 20, 10, kRed); }, false},
      {"3 px too wide", [](const std::string& n) { WritePicture(n, 43, 20, kRed); }, false},
      {"4 px too tall", [](const std::string& n) { WritePicture(n, 40, 24, kRed); }, false},
      {"a folder",
       [](const std::string& n) { QDir().mkpath(QString::fromStdString(PageFolder() + n)); },
       false},
      {"2x size", [](const std::string& n) { WritePicture(n, 40, 20, kRed); }, true},
      {"a pixel over", [](const std::string& n) { WritePicture(n, 41, 21, kRed); }, true},
  };
  int n = 0;
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string name = "вариант " + std::to_string(++n);
    WritePicture(name + ".png", 20, 10, kGreen);
    c.Write(name + "@2x.png");
    TWebBrowser* view = Show(name + ".html", PicturePage(name + ".png"));
    const bool used = Ratio() != 1 && c.Fits;
    EXPECT_EQ(ViewDevicePixel(Device(10) - Device(0), Device(5) - Device(0)), used ? kRed : kGreen);
    EXPECT_EQ(view->Engine().Container().ImageCount(), used ? 2 : 1);
    view->Free();
  }
}

// Colours along a device row of the view, as runs: each colour and how many pixels it holds.
std::vector<std::pair<TColor, int>> Runs(const std::vector<TColor>& Line) {
  std::vector<std::pair<TColor, int>> runs;
  for (TColor c : Line)
    if (!runs.empty() && runs.back().first == c)
      ++runs.back().second;
    else
      runs.push_back({c, 1});
  return runs;
}

TEST_F(AtRatio, BordersAndFillsLieOnWholeDevicePixels) {
  // Cells at odd places: at 1.5x half of their edges fall on half a device pixel.
  std::string cells;
  for (int i = 0; i < 6; ++i)
    cells += "<td style=\"border:1px solid rgb(255,0,0);background:rgb(0,160,0);width:" +
             std::to_string(9 + i) + "px;height:" + std::to_string(7 + i) + "px;padding:0\"></td>";
  Show("рамки.html",
       Page("<div style=\"margin:3px;border:1px solid rgb(0,0,255);padding:1px;width:160px\">"
            "<table style=\"border-spacing:1px\"><tr>" +
            cells + "</tr><tr>" + cells + "</tr></table></div>"));
  std::set<TColor> seen;
  for (int y = 0; y < Device(60); ++y)
    for (int x = 0; x < Device(180); ++x) seen.insert(ViewDevicePixel(x, y));
  EXPECT_EQ(seen, (std::set<TColor>{kWhite, kRed, kGreen, kBlue})) << "a blended device pixel";

  // Every one-pixel border is as wide as every other: whole device pixels, one at 1.5x.
  const int line = std::max(1, static_cast<int>(std::floor(Ratio())));
  for (int logicalRow : {10, 11, 25}) {
    std::vector<TColor> row;
    for (int x = 0; x < Device(180); ++x)
      row.push_back(ViewDevicePixel(x, Device(logicalRow) - Device(0)));
    int borders = 0;
    for (const auto& [colour, length] : Runs(row))
      if (colour == kRed || colour == kBlue) {
        ++borders;
        EXPECT_EQ(length, line) << "row " << logicalRow << ": a border of " << Hex(colour);
      }
    EXPECT_GE(borders, 14) << "row " << logicalRow;
  }
  for (int logicalColumn : {11, 12}) {
    std::vector<TColor> column;
    for (int y = 0; y < Device(60); ++y)
      column.push_back(ViewDevicePixel(Device(logicalColumn) - Device(0), y));
    int borders = 0;
    for (const auto& [colour, length] : Runs(column))
      if (colour == kRed || colour == kBlue) {
        ++borders;
        EXPECT_EQ(length, line) << "column " << logicalColumn << ": a border of " << Hex(colour);
      }
    EXPECT_GE(borders, 6) << "column " << logicalColumn;
  }
}

TEST_F(AtRatio, ScrollBarLiesOnWholeDevicePixels) {
  TWebBrowser* view =
      Show("длинная.html", Page("<div style=\"height:3000px;background:rgb(0,160,0)\"></div>"));
  ASSERT_EQ(view->Engine().ScrollBarWidth(), 16);
  const std::set<TColor> palette = {RGB(0xf0, 0xf0, 0xf0), RGB(0xe0, 0xe0, 0xe0),
                                    RGB(0xa0, 0xa0, 0xa0), RGB(0x40, 0x40, 0x40),
                                    RGB(0xc8, 0xc8, 0xc8), RGB(0x90, 0x90, 0x90)};
  // In the view's own device pixels; the form's edge may cut its last column at 1.5x.
  const int left = Device(633 - 16);
  const int right = std::min(Device(633), Device(kViewLeft + 633) - Device(kViewLeft));
  for (int y = 0; y < Device(kViewTop + 440) - Device(kViewTop); ++y)
    for (int x = left; x < right; ++x)
      ASSERT_EQ(palette.count(ViewDevicePixel(x, y)), 1u)
          << "device " << x << "," << y << ": " << Hex(ViewDevicePixel(x, y));
  // The up arrow's frame along its left edge, as wide as a border.
  const int line = std::max(1, static_cast<int>(std::floor(Ratio())));
  const int middle = Device(kViewTop + 8) - Device(kViewTop);
  for (int x = left; x < left + line; ++x)
    EXPECT_EQ(ViewDevicePixel(x, middle), RGB(0xa0, 0xa0, 0xa0)) << "device " << x;
  EXPECT_EQ(ViewDevicePixel(left + line, middle), RGB(0xe0, 0xe0, 0xe0));
  EXPECT_EQ(ViewDevicePixel(left - 1, middle), kGreen);
}

}  // namespace
