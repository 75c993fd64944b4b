// Canvas pixel rules, clipping, and bitmap loading.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace {

namespace fs = std::filesystem;

TEST(Canvas, RectangleFramesThePixelsInsideItsRightAndBottomEdges) {
  TBitmap bmp;
  bmp.SetSize(6, 5);
  TCanvas& c = bmp.Canvas();
  c.Brush().Color = RGB(0, 0, 0);
  c.FillRect(Rect(0, 0, 6, 5));
  c.Pen().Color = RGB(255, 0, 0);
  c.Brush().Color = RGB(0, 255, 0);
  c.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(c.Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.Pixel(4, 3), RGB(255, 0, 0));  // W-1, H-1: the frame's last pixel
  EXPECT_EQ(c.Pixel(4, 1), RGB(255, 0, 0));
  EXPECT_EQ(c.Pixel(1, 1), RGB(0, 255, 0));  // filled inside
  EXPECT_EQ(c.Pixel(3, 2), RGB(0, 255, 0));
  EXPECT_EQ(c.Pixel(5, 0), RGB(0, 0, 0));  // W itself is outside
  EXPECT_EQ(c.Pixel(0, 4), RGB(0, 0, 0));
}

TEST(Canvas, ClearBrushLeavesTheInsideAlone) {
  TBitmap bmp;
  bmp.SetSize(4, 4);
  TCanvas& c = bmp.Canvas();
  c.Brush().Color = RGB(1, 2, 3);
  c.FillRect(Rect(0, 0, 4, 4));
  c.Brush().Style = bsClear;
  c.Pen().Color = RGB(9, 9, 9);
  c.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(c.Pixel(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(c.Pixel(3, 3), RGB(9, 9, 9));
}

TEST(Canvas, ExcludedRectanglesStayUntouchedUntilTheStateIsRestored) {
  TBitmap bmp;
  bmp.SetSize(10, 10);
  TCanvas& c = bmp.Canvas();
  c.Brush().Color = RGB(0, 0, 0);
  c.FillRect(Rect(0, 0, 10, 10));
  const int saved = c.SaveDC();
  c.ExcludeClipRect(2, 2, 5, 5);
  c.ExcludeClipRect(4, 4, 8, 8);  // overlapping the first: the union is cut out
  c.Brush().Color = RGB(255, 255, 255);
  c.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(c.Pixel(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(c.Pixel(7, 7), RGB(0, 0, 0));
  EXPECT_EQ(c.Pixel(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(c.Pixel(8, 8), RGB(255, 255, 255));
  c.RestoreDC(saved);
  EXPECT_EQ(c.Brush().Color, RGB(0, 0, 0));  // the brush of the saved state, too
  c.Brush().Color = RGB(255, 255, 255);
  c.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(c.Pixel(3, 3), RGB(255, 255, 255));
}

TEST(Canvas, TextOutPutsTheTopOfTheTextCellAtY) {
  TBitmap bmp;
  bmp.SetSize(60, 40);
  TCanvas& c = bmp.Canvas();
  c.Brush().Color = clWhite;
  c.FillRect(Rect(0, 0, 60, 40));
  c.Font().SetName("Arial");
  c.Font().SetHeight(-16);
  c.Font().SetColor(RGB(72, 59, 32));
  c.Brush().Style = bsClear;
  c.TextOut(10, 10, "H");
  const int w = c.TextWidth("H"), h = c.TextHeight("H");
  EXPECT_GT(w, 5);
  EXPECT_GE(h, 16);
  int top = 40, bottom = -1, exact = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if (c.Pixel(x, y) != clWhite) {
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 10 + w + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        if (c.Pixel(x, y) == RGB(72, 59, 32)) ++exact;
      }
  EXPECT_GE(top, 10);
  EXPECT_LT(bottom, 10 + h);
  EXPECT_GT(exact, 10);  // the stems are drawn in the font's own colour
}

// ---- BMP files ----------------------------------------------------------------------------

void Put16(std::vector<std::uint8_t>& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 4 x 2 bitmap: top row red, green, blue, white; bottom row all black.
std::vector<std::uint8_t> MakeBmp(int Bits) {
  const int w = 4, h = 2;
  const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  const int paletteSize = Bits <= 8 ? (1 << Bits) : 0;
  const int stride = ((w * Bits + 31) / 32) * 4;
  const std::uint32_t offBits = 14 + 40 + 4 * static_cast<std::uint32_t>(paletteSize);
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, offBits + static_cast<std::uint32_t>(stride * h));
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, Bits);
  Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(stride * h));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<std::uint32_t>(paletteSize));
  Put32(b, 0);
  for (int i = 0; i < paletteSize; ++i) Put32(b, i < 5 ? colours[i] : 0);
  auto index = [&](int x, int y) { return y == 0 ? x : 4; };  // y counted from the top
  for (int row = h - 1; row >= 0; --row) {                    // bottom-up
    std::vector<std::uint8_t> line(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < w; ++x) {
      const int i = index(x, row);
      const std::uint32_t c = colours[i];
      if (Bits == 24 || Bits == 32) {
        const int at = x * (Bits / 8);
        line[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(c);
        line[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(c >> 8);
        line[static_cast<std::size_t>(at + 2)] = static_cast<std::uint8_t>(c >> 16);
      } else {
        const int bit = x * Bits;
        line[static_cast<std::size_t>(bit / 8)] |=
            static_cast<std::uint8_t>(i << (8 - Bits - bit % 8));
      }
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

std::string WriteFile(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
  const fs::path p =
      fs::temp_directory_path() / ("pelorin-gfx-" + std::to_string(getpid()) + "-" + Name);
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()),
             static_cast<std::streamsize>(Bytes.size()));
  return p.string();
}

class BitmapDepths : public ::testing::TestWithParam<int> {};

TEST_P(BitmapDepths, LoadWithTheirColours) {
  const int bits = GetParam();
  std::vector<std::uint8_t> bytes = MakeBmp(bits);
  if (bits == 1) {
    // Two colours only: the top row's first pixel in the first, the rest in the second.
    bytes = MakeBmp(1);
  }
  TBitmap bmp;
  bmp.LoadFromFile(WriteFile("d" + std::to_string(bits) + ".bmp", bytes));
  ASSERT_EQ(bmp.Width(), 4);
  ASSERT_EQ(bmp.Height(), 2);
  TCanvas& c = bmp.Canvas();
  EXPECT_EQ(c.Pixel(0, 0), RGB(255, 0, 0));
  if (bits > 1) {
    EXPECT_EQ(c.Pixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(c.Pixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.Pixel(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(c.Pixel(0, 1), RGB(0, 0, 0));
  } else {
    EXPECT_EQ(c.Pixel(1, 0), RGB(0, 255, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BitmapDepths, ::testing::Values(1, 4, 8, 24, 32));

TEST(Bitmaps, AFileThatIsNoReadableBitmapRaisesTheInvalidImageErrorAndChangesNothing) {
  TBitmap bmp;
  bmp.LoadFromFile(WriteFile("good.bmp", MakeBmp(24)));
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  std::vector<std::uint8_t> truncated = MakeBmp(24);
  truncated.resize(truncated.size() - 10);
  for (const auto& [name, bytes] :
       {std::pair{"renamed.bmp", png}, std::pair{"short.bmp", truncated},
        std::pair{"empty.bmp", std::vector<std::uint8_t>{}}}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(bmp.LoadFromFile(WriteFile(name, bytes)), EInvalidGraphic);
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(255, 0, 0));
  }
}

TEST(Bitmaps, FreeingTheImageKeepsTheSize) {
  TBitmap bmp;
  bmp.SetSize(8, 3);
  bmp.Canvas().Brush().Color = RGB(5, 5, 5);
  bmp.Canvas().FillRect(Rect(0, 0, 8, 3));
  EXPECT_TRUE(bmp.HasImage());
  bmp.FreeImage();
  EXPECT_FALSE(bmp.HasImage());
  EXPECT_EQ(bmp.Width(), 8);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), clWhite);  // a blank image again
}

TEST(Fonts, SizeInPointsAndHeightInPixelsAgreeAt96Dpi) {
  TFont f;
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  f.SetHeight(-11);
  EXPECT_EQ(f.Size(), 8);
  TFont copy;
  f.SetName("Symbol");
  f.SetStyle(fsBold);
  copy.Assign(f);
  EXPECT_EQ(copy.Name(), "Symbol");
  EXPECT_EQ(copy.Style(), fsBold);
  EXPECT_EQ(copy.Height(), -11);
}

}  // namespace
