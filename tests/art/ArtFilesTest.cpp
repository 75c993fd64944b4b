// Draws the window art into a temporary folder once and checks the files as the program will
// meet them: plain 24-bit BMPs of the sizes its windows expect, button strips of four
// distinct slices, and grounds that keep the program's own texts and controls readable. The
// pictures for high-density screens (name@1.5x.bmp, name@2x.bmp) must show the same design
// drawn at their resolution, every logical pixel on the device pixels the program's layer
// maps it to.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QRect>
#include <QTemporaryDir>

#include "tools/art/ArtFiles.h"

namespace {

// A 24-bit uncompressed BMP read byte by byte, independent of Qt's reader, so the test sees
// exactly the header fields and row layout the program's own loader will see.
class Bmp {
 public:
  explicit Bmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }

  // Empty when the file is a bottom-up, uncompressed 24-bit BMP; else what is wrong.
  std::string Problem() const {
    if (bytes_.size() < 54) return "shorter than the two headers";
    if (bytes_[0] != 'B' || bytes_[1] != 'M') return "no 'BM' signature";
    if (U32(2) != bytes_.size()) return "bfSize is not the file size";
    if (U32(14) < 40) return "info header shorter than BITMAPINFOHEADER";
    if (U16(26) != 1) return "biPlanes is not 1";
    if (BitCount() != 24) return "biBitCount is " + std::to_string(BitCount());
    if (U32(30) != 0) return "biCompression is " + std::to_string(U32(30));
    if (Height() <= 0) return "rows are not stored bottom-up";
    if (U32(10) + std::size_t(Stride()) * Height() > bytes_.size()) return "pixel data cut short";
    return {};
  }

  int Width() const { return static_cast<std::int32_t>(U32(18)); }
  int Height() const { return static_cast<std::int32_t>(U32(22)); }
  int BitCount() const { return U16(28); }

  QColor At(int x, int y) const {
    const std::size_t at = U32(10) + std::size_t(Stride()) * (Height() - 1 - y) + 3 * x;
    return QColor(bytes_[at + 2], bytes_[at + 1], bytes_[at]);
  }

 private:
  int Stride() const { return (Width() * 3 + 3) / 4 * 4; }
  std::uint32_t U16(std::size_t at) const { return bytes_[at] | bytes_[at + 1] << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }

  std::vector<unsigned char> bytes_;
};

struct Expected {
  const char* name;
  QSize slice;  // the whole picture for a background
  bool strip;   // four slices side by side
};

const Expected kFiles[] = {
    {"ptm_fon.bmp", {611, 600}, false}, {"st_fon.bmp", {640, 480}, false},
    {"close.bmp", {17, 15}, true},      {"red.bmp", {43, 15}, true},
    {"brown.bmp", {43, 15}, true},      {"blue.bmp", {43, 15}, true},
    {"green.bmp", {43, 15}, true},      {"vline.bmp", {1, 480}, true},
    {"vline_.bmp", {1, 480}, true},     {"vup.bmp", {17, 17}, true},
    {"vdown.bmp", {17, 17}, true},      {"vbeg.bmp", {17, 30}, true},
};

struct Resolution {
  double ratio;
  const char* suffix;  // before ".bmp"
};
const Resolution kOneX{1, ""};
const Resolution kResolutions[] = {kOneX, {1.5, "@1.5x"}, {2, "@2x"}};
const Resolution kHighDensity[] = {{1.5, "@1.5x"}, {2, "@2x"}};

// Where the layer puts logical coordinate x on a screen of the given ratio.
int DeviceCoord(int x, double ratio) {
  return static_cast<int>(std::floor(x * ratio + 0.5));
}

// The logical coordinate whose device span holds device coordinate x.
int LogicalOf(int x, double ratio) {
  int logical = static_cast<int>(std::floor(x / ratio));
  while (DeviceCoord(logical + 1, ratio) <= x) ++logical;
  while (DeviceCoord(logical, ratio) > x) --logical;
  return logical;
}

// The device pixels a logical rectangle covers.
QRect DeviceRect(const QRect& r, double ratio) {
  return QRect(
      QPoint(DeviceCoord(r.left(), ratio), DeviceCoord(r.top(), ratio)),
      QPoint(DeviceCoord(r.right() + 1, ratio) - 1, DeviceCoord(r.bottom() + 1, ratio) - 1));
}

double Luminance(const QColor& c) {
  return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

int ChannelDistance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                   std::abs(a.blue() - b.blue())});
}

class ArtFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A program folder as a Russian user may name one: Cyrillic, with a space.
    folder_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral(u"/Пелорин XXXXXX"));
    QString error;
    ASSERT_TRUE(folder_->isValid());
    ASSERT_TRUE(art::WriteArt(folder_->path(), &error)) << error.toStdString();
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static Bmp Read(const char* name, const Resolution& at = kOneX) {
    std::string file = name;
    file.insert(file.rfind('.'), at.suffix);
    return Bmp(folder_->filePath(QStringLiteral("data/") + file.c_str()).toStdString());
  }

  static std::unique_ptr<QTemporaryDir> folder_;
};

std::unique_ptr<QTemporaryDir> ArtFiles::folder_;

// At a ratio r a picture of logical size W x H is DeviceCoord(W) x DeviceCoord(H).
TEST_F(ArtFiles, EveryPictureIsAPlain24BitBmpOfItsSize) {
  for (const Resolution& at : kResolutions)
    for (const Expected& file : kFiles) {
      SCOPED_TRACE(std::string(file.name) + " at " + std::to_string(at.ratio));
      const Bmp bmp = Read(file.name, at);
      ASSERT_EQ(bmp.Problem(), "");
      EXPECT_EQ(bmp.Width(), DeviceCoord(file.slice.width() * (file.strip ? 4 : 1), at.ratio));
      EXPECT_EQ(bmp.Height(), DeviceCoord(file.slice.height(), at.ratio));
    }
}

// "Visibly": at least a tenth of the slice's pixels change by 16 or more in some channel.
// Slice s covers the device columns DeviceCoord(s * w) .. DeviceCoord((s + 1) * w) - 1; the
// slices compared are their common width.
TEST_F(ArtFiles, TheFourSlicesOfEveryStripDifferVisibly) {
  for (const Resolution& at : kResolutions)
    for (const Expected& file : kFiles) {
      if (!file.strip) continue;
      SCOPED_TRACE(std::string(file.name) + " at " + std::to_string(at.ratio));
      const Bmp bmp = Read(file.name, at);
      ASSERT_EQ(bmp.Problem(), "");
      auto left = [&](int s) { return DeviceCoord(s * file.slice.width(), at.ratio); };
      int w = bmp.Width();
      for (int s = 0; s < 4; ++s) w = std::min(w, left(s + 1) - left(s));
      const int h = bmp.Height();
      for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
          int changed = 0;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              changed += ChannelDistance(bmp.At(left(a) + x, y), bmp.At(left(b) + x, y)) >= 16;
          EXPECT_GE(changed * 10, w * h) << "slices " << a << " and " << b;
        }
    }
}

TEST_F(ArtFiles, TheSearchBoxSitsOnPureWhite) {
  const Bmp bmp = Read("ptm_fon.bmp");
  ASSERT_EQ(bmp.Problem(), "");
  const QRect box(397, 41, 140, 16);
  int other = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) other += bmp.At(x, y) != QColor(Qt::white);
  EXPECT_EQ(other, 0);
}

// The program writes white text at these places; the ground must stay dark under all of it.
TEST_F(ArtFiles, WhiteTextsHaveADarkGround) {
  struct Case {
    const char* file;
    const char* what;
    QRect label;
  };
  const Case cases[] = {
      {"ptm_fon.bmp", "title", {7, 3, 577, 18}},
      {"ptm_fon.bmp", "Russian name", {173, 75, 212, 16}},
      {"ptm_fon.bmp", "Latin name", {169, 102, 147, 16}},
      {"ptm_fon.bmp", "atomic number", {508, 75, 64, 16}},
      {"ptm_fon.bmp", "atomic weight", {509, 101, 64, 16}},
      {"st_fon.bmp", "article title", {4, 3, 610, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bmp bmp = Read(c.file);
    ASSERT_EQ(bmp.Problem(), "");
    double sum = 0, brightest = 0;
    for (int y = c.label.top(); y <= c.label.bottom(); ++y)
      for (int x = c.label.left(); x <= c.label.right(); ++x) {
        const double l = Luminance(bmp.At(x, y));
        sum += l;
        brightest = std::max(brightest, l);
      }
    EXPECT_LT(sum / (c.label.width() * c.label.height()), 110);
    EXPECT_LT(brightest, 160);  // no light patch anywhere under the text
  }
}

// A button's corners lie outside its rounded shape and must show exactly the ground it is
// placed on, or every state would carry a visible box round it.
TEST_F(ArtFiles, ButtonCornersMatchTheGroundUnderThem) {
  struct Case {
    const char* strip;
    QSize slice;
    const char* ground;  // nullptr: the white scroller track
    QPoint at;
  };
  const Case cases[] = {
      {"close.bmp", {17, 15}, "ptm_fon.bmp", {591, 4}},
      {"close.bmp", {17, 15}, "st_fon.bmp", {620, 4}},
      {"red.bmp", {43, 15}, "ptm_fon.bmp", {83, 561}},
      {"brown.bmp", {43, 15}, "ptm_fon.bmp", {198, 561}},
      {"blue.bmp", {43, 15}, "ptm_fon.bmp", {315, 561}},
      {"green.bmp", {43, 15}, "ptm_fon.bmp", {430, 561}},
      {"vup.bmp", {17, 17}, nullptr, {}},
      {"vdown.bmp", {17, 17}, nullptr, {}},
      {"vbeg.bmp", {17, 30}, nullptr, {}},
  };
  for (const Resolution& at : kResolutions)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.strip) + " on " + (c.ground ? c.ground : "the track") + " at " +
                   std::to_string(at.ratio));
      const Bmp strip = Read(c.strip, at);
      ASSERT_EQ(strip.Problem(), "");
      std::optional<Bmp> ground;
      if (c.ground) {
        ground.emplace(Read(c.ground, at));
        ASSERT_EQ(ground->Problem(), "");
      }
      auto d = [&at](int x) { return DeviceCoord(x, at.ratio); };
      const int w = c.slice.width(), h = c.slice.height();
      for (int s = 0; s < 4; ++s)
        for (const bool right : {false, true})
          for (const bool bottom : {false, true}) {
            // The corner's device pixel in the strip and in the window under the button.
            const QPoint inStrip(right ? d((s + 1) * w) - 1 : d(s * w), bottom ? d(h) - 1 : 0);
            const QPoint inWindow(right ? d(c.at.x() + w) - 1 : d(c.at.x()),
                                  bottom ? d(c.at.y() + h) - 1 : d(c.at.y()));
            const QColor under =
                ground ? ground->At(inWindow.x(), inWindow.y()) : QColor(Qt::white);
            EXPECT_EQ(strip.At(inStrip.x(), inStrip.y()), under)
                << "slice " << s << (right ? " right" : " left") << (bottom ? " bottom" : " top");
          }
    }
}

// The rules of the article window show their disabled slice: the inner one closes the page
// frame, the outer one is the window's right edge and runs through the title strip.
TEST_F(ArtFiles, TheRulesContinueTheArticleWindowFrame) {
  for (const Resolution& at : kResolutions) {
    SCOPED_TRACE(at.ratio);
    const Bmp window = Read("st_fon.bmp", at);
    const Bmp inner = Read("vline_.bmp", at), outer = Read("vline.bmp", at);
    ASSERT_EQ(window.Problem(), "");
    ASSERT_EQ(inner.Problem(), "");
    ASSERT_EQ(outer.Problem(), "");
    auto d = [&at](int x) { return DeviceCoord(x, at.ratio); };
    const QColor frame = window.At(d(6), d(240));  // the frame's left side, beside the page
    EXPECT_EQ(window.At(d(300), d(31)), frame);    // and its top
    EXPECT_EQ(window.At(d(0), d(240)), frame);     // the window's left edge
    EXPECT_LT(Luminance(frame), 110);
    // Rows in device pixels: the inner rule starts at y 22, the window ends at 480; the
    // disabled slice is the strip's columns from d(3) on.
    const int innerRows = d(480 - 22);
    for (int y = 0; y < innerRows; ++y)
      for (int x = d(3); x < d(4); ++x) ASSERT_EQ(inner.At(x, y), frame) << "inner, row " << y;
    for (int y = 0; y < d(480); ++y) {
      const QColor expected = y < d(22) ? window.At(d(638), y) : frame;
      for (int x = d(3); x < d(4); ++x) ASSERT_EQ(outer.At(x, y), expected) << "outer, row " << y;
    }
  }
}

// Text and curves are drawn again at each resolution, not enlarged from the 1x picture: the
// high-density picture differs from the 1x one enlarged pixel for pixel, the 2x one is not
// any picture doubled (every other pixel doubled back changes it), and its edges stay as
// steep as at 1x. Steepness: the sum of squared steps between neighbours in a row grows
// with the ratio for edges drawn sharp (r times as many rows, steps as high), and stays
// near the 1x sum for an enlarged picture, whose steps are spread over r pixels.
TEST_F(ArtFiles, HighDensityTextIsDrawnAtItsResolution) {
  struct Case {
    const char* file;
    const char* what;
    QRect area;  // logical
  };
  const Case cases[] = {
      {"ptm_fon.bmp", "the panel's heading", {22, 38, 240, 22}},
      {"ptm_fon.bmp", "a caption", {100, 72, 58, 22}},
      {"ptm_fon.bmp", "the turned heading", {18, 285, 16, 70}},
      {"ptm_fon.bmp", "the hint at the foot", {100, 580, 411, 14}},
      {"red.bmp", "a family letter", {14, 0, 15, 15}},
      {"close.bmp", "the cross", {3, 2, 11, 11}},
  };
  for (const Resolution& at : kHighDensity)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(at.ratio));
      const Bmp one = Read(c.file), high = Read(c.file, at);
      ASSERT_EQ(one.Problem(), "");
      ASSERT_EQ(high.Problem(), "");
      const QRect area = DeviceRect(c.area, at.ratio);
      int fromOne = 0, fromDoubled = 0;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
          const QColor pixel = high.At(x, y);
          fromOne +=
              ChannelDistance(pixel, one.At(LogicalOf(x, at.ratio), LogicalOf(y, at.ratio))) >= 32;
          fromDoubled += ChannelDistance(pixel, high.At(x & ~1, y & ~1)) >= 32;
        }
      const int pixels = area.width() * area.height();
      EXPECT_GE(fromOne * 20, pixels) << fromOne << " of " << pixels << " differ from 1x";
      if (at.ratio == 2) {
        EXPECT_GE(fromDoubled * 20, pixels) << fromDoubled << " of " << pixels << " differ";
      }

      auto steepness = [](const Bmp& bmp, const QRect& r) {
        double sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
          for (int x = r.left(); x < r.right(); ++x) {
            const double step = Luminance(bmp.At(x + 1, y)) - Luminance(bmp.At(x, y));
            sum += step * step;
          }
        return sum;
      };
      const double ratio = steepness(high, area) / steepness(one, c.area);
      EXPECT_GE(ratio, 0.6 * at.ratio) << "steepness grew " << ratio << " times";
    }
}

// Where the 1x picture is flat (a pixel and its eight neighbours within a gradient's step of
// each other), the high-density picture shows the same colour at the same logical point:
// the title strip's gradient, the grounds, the panel, the fields, the grid's paper and the
// fills of the buttons. Text is left out: laid out at each resolution, it may sit a pixel or
// two away from where it sits at 1x.
TEST_F(ArtFiles, FlatAreasKeepTheirColoursAtEveryRatio) {
  struct Area {
    const char* file;
    const char* what;
    QRect area;      // logical; in a strip, in every slice's own coordinates
    int sliceWidth;  // 0 for a background
  };
  const Area areas[] = {
      {"ptm_fon.bmp", "title strip", {0, 0, 611, 22}, 0},
      {"ptm_fon.bmp", "panel beside the search box", {545, 34, 50, 30}, 0},
      {"ptm_fon.bmp", "panel between heading and fields", {20, 62, 570, 8}, 0},
      {"ptm_fon.bmp", "field of the Russian name", {170, 76, 210, 14}, 0},
      {"ptm_fon.bmp", "grid paper", {72, 168, 500, 300}, 0},
      {"ptm_fon.bmp", "ground left of the foot rows", {1, 470, 36, 85}, 0},
      {"st_fon.bmp", "title strip and its shadow", {0, 0, 640, 26}, 0},
      {"st_fon.bmp", "page", {7, 32, 614, 440}, 0},
      {"st_fon.bmp", "ground left of the page", {1, 26, 4, 452}, 0},
      {"close.bmp", "box beside the cross", {2, 2, 3, 11}, 17},
      {"red.bmp", "button beside the letter", {1, 1, 12, 13}, 43},
      {"green.bmp", "button beside the letter", {1, 1, 12, 13}, 43},
      {"vup.bmp", "box beside the arrow", {3, 3, 2, 11}, 17},
      {"vdown.bmp", "box beside the arrow", {3, 3, 2, 11}, 17},
      {"vbeg.bmp", "box above the grip", {2, 2, 13, 8}, 17},
  };
  constexpr int kStep = 6, kTolerance = 4;
  for (const Resolution& at : kHighDensity)
    for (const Area& a : areas) {
      SCOPED_TRACE(std::string(a.file) + ", " + a.what + " at " + std::to_string(at.ratio));
      const Bmp one = Read(a.file), high = Read(a.file, at);
      ASSERT_EQ(one.Problem(), "");
      ASSERT_EQ(high.Problem(), "");
      int flat = 0, changed = 0;
      std::string first;
      for (int slice = 0; slice < (a.sliceWidth ? 4 : 1); ++slice) {
        const QRect r = a.area.translated(slice * a.sliceWidth, 0);
        for (int y = std::max(r.top(), 1); y <= std::min(r.bottom(), one.Height() - 2); ++y)
          for (int x = std::max(r.left(), 1); x <= std::min(r.right(), one.Width() - 2); ++x) {
            const QColor colour = one.At(x, y);
            bool even = true;
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx)
                even = even && ChannelDistance(one.At(x + dx, y + dy), colour) <= kStep;
            if (!even) continue;
            ++flat;
            // The middle of the logical pixel's device span.
            const int hx = static_cast<int>(std::floor((x + 0.5) * at.ratio));
            const int hy = static_cast<int>(std::floor((y + 0.5) * at.ratio));
            if (ChannelDistance(high.At(hx, hy), colour) > kTolerance && changed++ == 0)
              first = std::to_string(x) + "," + std::to_string(y);
          }
      }
      const int pixels = a.area.width() * a.area.height() * (a.sliceWidth ? 4 : 1);
      EXPECT_GE(flat * 2, pixels) << flat << " flat points";  // the area is mostly flat
      EXPECT_EQ(changed, 0) << "of " << flat << " flat points; the first at " << first;
    }
}

// A line one pixel wide at 1x covers exactly the device span of its logical pixel at every
// ratio, in its own colour, and the device pixels beside it show the colours beside it at
// 1x: no half-covered pixels blending the line into its ground, and the slices of a strip
// where the layer takes them.
TEST_F(ArtFiles, OnePixelLinesCoverWholeDevicePixels) {
  struct Line {
    const char* file;
    const char* what;
    bool vertical;
    int at;        // the line's logical column or row
    int from, to;  // the logical stretch checked along it
  };
  const Line lines[] = {
      {"ptm_fon.bmp", "window's left edge", true, 0, 300, 320},
      {"ptm_fon.bmp", "window's right edge", true, 610, 300, 320},
      {"ptm_fon.bmp", "window's bottom edge", false, 599, 300, 320},
      {"ptm_fon.bmp", "title strip's seam", false, 21, 100, 500},
      {"ptm_fon.bmp", "search box frame", true, 394, 44, 52},
      {"ptm_fon.bmp", "search box top", false, 38, 420, 500},
      {"ptm_fon.bmp", "grid column", true, 222, 175, 190},
      {"ptm_fon.bmp", "grid row", false, 288, 130, 160},
      {"ptm_fon.bmp", "group band top", false, 148, 80, 110},
      {"ptm_fon.bmp", "period band right", true, 69, 175, 190},
      {"st_fon.bmp", "window's left edge", true, 0, 100, 400},
      {"st_fon.bmp", "window's bottom edge", false, 479, 100, 500},
      {"st_fon.bmp", "first shadow row", false, 22, 100, 500},
      {"st_fon.bmp", "second shadow row", false, 23, 100, 500},
      {"st_fon.bmp", "page halo", true, 5, 100, 400},
      {"st_fon.bmp", "page frame left", true, 6, 100, 400},
      {"st_fon.bmp", "page frame top", false, 31, 100, 500},
      {"st_fon.bmp", "page frame bottom", false, 472, 100, 500},
      {"red.bmp", "normal slice's left edge", true, 0, 6, 8},
      {"red.bmp", "hover slice's left edge", true, 43, 6, 8},
      {"red.bmp", "pressed slice's left edge", true, 86, 6, 8},
      {"red.bmp", "disabled slice's right edge", true, 171, 6, 8},
      {"vbeg.bmp", "grip's dark line", false, 11, 6, 10},
      {"vbeg.bmp", "grip's light line", false, 12, 6, 10},
      {"vbeg.bmp", "hover slice's left edge", true, 18, 10, 20},
      {"vline_.bmp", "disabled slice", true, 3, 100, 400},
      {"vline.bmp", "pressed slice", true, 2, 100, 400},
  };
  constexpr int kTolerance = 6;  // beside a line lie gradients, sampled at other heights
  for (const Resolution& at : kHighDensity)
    for (const Line& line : lines) {
      SCOPED_TRACE(std::string(line.file) + ", " + line.what + " at " + std::to_string(at.ratio));
      const Bmp one = Read(line.file), high = Read(line.file, at);
      ASSERT_EQ(one.Problem(), "");
      ASSERT_EQ(high.Problem(), "");
      // Reads both pictures with (across, along) turned into (x, y).
      auto pixel = [&line](const Bmp& bmp, int across, int along) {
        return line.vertical ? bmp.At(across, along) : bmp.At(along, across);
      };
      const int size = line.vertical ? one.Width() : one.Height();
      const QColor colour = pixel(one, line.at, line.from);
      auto d = [&at](int x) { return DeviceCoord(x, at.ratio); };
      for (int along = d(line.from); along < d(line.to + 1); ++along) {
        const int logical = LogicalOf(along, at.ratio);
        ASSERT_EQ(pixel(one, line.at, logical), colour) << "the line at 1x, at " << logical;
        for (int across = d(line.at); across < d(line.at + 1); ++across)
          ASSERT_EQ(pixel(high, across, along), colour) << "device " << across << ", " << along;
        if (line.at > 0) {
          const QColor before = pixel(one, line.at - 1, logical);
          ASSERT_GT(ChannelDistance(before, colour), 2 * kTolerance);
          ASSERT_LE(ChannelDistance(pixel(high, d(line.at) - 1, along), before), kTolerance)
              << "before the line, at " << along;
        }
        if (line.at + 1 < size) {
          const QColor after = pixel(one, line.at + 1, logical);
          ASSERT_GT(ChannelDistance(after, colour), 2 * kTolerance);
          ASSERT_LE(ChannelDistance(pixel(high, d(line.at + 1), along), after), kTolerance)
              << "after the line, at " << along;
        }
      }
    }
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing text needs a GUI application; the tests must not need a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
