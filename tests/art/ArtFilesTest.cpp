// Draws the window art into a temporary folder once and checks the files as the program will
// meet them: plain 24-bit BMPs of the sizes its windows expect, button strips of four
// distinct slices, and grounds that keep the program's own texts and controls readable.

#include <algorithm>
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
    folder_ = std::make_unique<QTemporaryDir>();
    QString error;
    ASSERT_TRUE(folder_->isValid());
    ASSERT_TRUE(art::WriteArt(folder_->path(), &error)) << error.toStdString();
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static Bmp Read(const char* name) {
    return Bmp(folder_->filePath(QStringLiteral("data/") + name).toStdString());
  }

  static std::unique_ptr<QTemporaryDir> folder_;
};

std::unique_ptr<QTemporaryDir> ArtFiles::folder_;

TEST_F(ArtFiles, EveryPictureIsAPlain24BitBmpOfItsSize) {
  for (const Expected& file : kFiles) {
    SCOPED_TRACE(file.name);
    const Bmp bmp = Read(file.name);
    ASSERT_EQ(bmp.Problem(), "");
    EXPECT_EQ(bmp.Width(), file.slice.width() * (file.strip ? 4 : 1));
    EXPECT_EQ(bmp.Height(), file.slice.height());
  }
}

// "Visibly": at least a tenth of the slice's pixels change by 16 or more in some channel.
TEST_F(ArtFiles, TheFourSlicesOfEveryStripDifferVisibly) {
  for (const Expected& file : kFiles) {
    if (!file.strip) continue;
    const Bmp bmp = Read(file.name);
    ASSERT_EQ(bmp.Problem(), "") << file.name;
    const int w = file.slice.width(), h = file.slice.height();
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) {
        int changed = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            changed += ChannelDistance(bmp.At(a * w + x, y), bmp.At(b * w + x, y)) >= 16;
        EXPECT_GE(changed * 10, w * h) << file.name << ": slices " << a << " and " << b;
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
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.strip) + " on " + (c.ground ? c.ground : "the track"));
    const Bmp strip = Read(c.strip);
    ASSERT_EQ(strip.Problem(), "");
    std::optional<Bmp> ground;
    if (c.ground) {
      ground.emplace(Read(c.ground));
      ASSERT_EQ(ground->Problem(), "");
    }
    const int w = c.slice.width(), h = c.slice.height();
    for (int s = 0; s < 4; ++s)
      for (const QPoint corner :
           {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        const QColor under =
            ground ? ground->At(c.at.x() + corner.x(), c.at.y() + corner.y()) : QColor(Qt::white);
        EXPECT_EQ(strip.At(s * w + corner.x(), corner.y()), under)
            << "slice " << s << " corner " << corner.x() << "," << corner.y();
      }
  }
}

// The rules of the article window show their disabled slice: the inner one closes the page
// frame, the outer one is the window's right edge and runs through the title strip.
TEST_F(ArtFiles, TheRulesContinueTheArticleWindowFrame) {
  const Bmp window = Read("st_fon.bmp");
  const Bmp inner = Read("vline_.bmp"), outer = Read("vline.bmp");
  ASSERT_EQ(window.Problem(), "");
  ASSERT_EQ(inner.Problem(), "");
  ASSERT_EQ(outer.Problem(), "");
  const QColor frame = window.At(6, 240);  // the frame's left side, beside the page
  EXPECT_EQ(window.At(300, 31), frame);    // and its top
  EXPECT_EQ(window.At(0, 240), frame);     // the window's left edge
  EXPECT_LT(Luminance(frame), 110);
  const int lastInnerRow = 480 - 22 - 1;  // the inner rule starts at y 22; the window ends
  for (int y = 0; y <= lastInnerRow; ++y) ASSERT_EQ(inner.At(3, y), frame) << "inner, row " << y;
  for (int y = 0; y < 480; ++y) {
    const QColor expected = y < 22 ? window.At(638, y) : frame;
    ASSERT_EQ(outer.At(3, y), expected) << "outer, row " << y;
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
