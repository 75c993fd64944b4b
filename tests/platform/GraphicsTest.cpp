// Canvas pixel rules, clipping, and bitmap loading.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Toolkit.h"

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

// The colours of the test pictures (0xRRGGBB), in the order of their colour tables.
constexpr std::uint32_t Colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};

// The colour index of pixel (X, Y) of the 4 x 2 test picture, Y counted from the top. With
// four bits a pixel or more: top row red, green, blue, white; bottom row all black. With one
// bit only red and green, in a pattern that reads otherwise if the bits of a byte were taken
// from the wrong end or the rows in the wrong order.
int PixelIndex(int Bits, int X, int Y) {
  if (Bits == 1) return (X == 0) == (Y == 0) ? 0 : 1;
  return Y == 0 ? X : 4;
}

// The colour pixel (X, Y) of the test picture must load with. A 16-bit picture widens its five
// and six bits of a channel by a shift, so full red and blue read as Full5, full green as Full6.
TColor ColourAt(int Bits, int X, int Y, int Full5 = 255, int Full6 = 255) {
  const std::uint32_t c = Colours[PixelIndex(Bits, X, Y)];
  return RGB(c & 0xFF0000 ? Full5 : 0, c & 0x00FF00 ? Full6 : 0, c & 0x0000FF ? Full5 : 0);
}

// The 4 x 2 test picture with Bits bits a pixel, uncompressed, bottom-up.
std::vector<std::uint8_t> MakeBmp(int Bits) {
  const int w = 4, h = 2;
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
  for (int i = 0; i < paletteSize; ++i) Put32(b, i < 5 ? Colours[i] : 0);
  for (int row = h - 1; row >= 0; --row) {  // bottom-up
    std::vector<std::uint8_t> line(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < w; ++x) {
      const int i = PixelIndex(Bits, x, row);
      const std::uint32_t c = Colours[i];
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

// The headers of a bitmap with a 40-byte (or larger) info header: Fill is called after the 40
// bytes to add what the larger headers hold.
std::vector<std::uint8_t> InfoHeaders(std::int32_t W, std::int32_t H, int Bits,
                                      std::uint32_t Compression, std::uint32_t Colours,
                                      std::uint32_t HeaderSize, std::uint32_t Extra,
                                      std::uint32_t DataSize) {
  const std::uint32_t offBits = 14 + HeaderSize + Extra;
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, offBits + DataSize);
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, HeaderSize);
  Put32(b, static_cast<std::uint32_t>(W));
  Put32(b, static_cast<std::uint32_t>(H));
  Put16(b, 1);
  Put16(b, Bits);
  Put32(b, Compression);
  Put32(b, DataSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, Colours);
  Put32(b, 0);
  b.resize(14 + HeaderSize, 0);  // V4/V5 fields: no masks given, no colour space
  return b;
}

void PutPalette(std::vector<std::uint8_t>& b, int Entries, int EntrySize) {
  for (int i = 0; i < Entries; ++i) {
    const std::uint32_t c = i < 5 ? Colours[i] : 0;
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    if (EntrySize == 4) b.push_back(0);
  }
}

// The 4 x 2 picture of MakeBmp(8), run-length encoded with 8 or 4 bits a pixel.
std::vector<std::uint8_t> MakeRle(int Bits) {
  const std::vector<std::uint8_t> stream =
      Bits == 8 ? std::vector<std::uint8_t>{4, 4, 0, 0,           // bottom row: four black
                                            0, 4, 0, 1, 2, 3,     // top row as it is
                                            0, 0, 0, 1}           // end of row, of picture
                : std::vector<std::uint8_t>{4, 0x44, 0,    0,     //
                                            0, 4,    0x01, 0x23,  //
                                            0, 0,    0,    1};
  std::vector<std::uint8_t> b = InfoHeaders(4, 2, Bits, Bits == 8 ? 1 : 2, 5, 40, 5 * 4,
                                            static_cast<std::uint32_t>(stream.size()));
  PutPalette(b, 5, 4);
  b.insert(b.end(), stream.begin(), stream.end());
  return b;
}

// The same picture with the old 12-byte OS/2 header (16-bit sizes, 3-byte colours).
std::vector<std::uint8_t> MakeOs2(int Bits) {
  const int entries = Bits <= 8 ? 1 << Bits : 0;
  const std::vector<std::uint8_t> modern = MakeBmp(Bits);
  const std::uint32_t stride = ((4 * Bits + 31) / 32) * 4;
  const std::uint32_t offBits = 14 + 12 + 3 * static_cast<std::uint32_t>(entries);
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, offBits + stride * 2);
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, 12);
  Put16(b, 4);
  Put16(b, 2);
  Put16(b, 1);
  Put16(b, Bits);
  PutPalette(b, entries, 3);
  b.insert(b.end(), modern.end() - static_cast<std::ptrdiff_t>(stride * 2), modern.end());
  return b;
}

// 16 bits a pixel, 5-6-5, with the three masks after the 40-byte header.
std::vector<std::uint8_t> MakeBitFields16() {
  std::vector<std::uint8_t> b = InfoHeaders(4, 2, 16, 3, 0, 40, 12, 16);
  Put32(b, 0xF800);
  Put32(b, 0x07E0);
  Put32(b, 0x001F);
  for (int x = 0; x < 4; ++x) Put16(b, 0);  // bottom row black
  for (int c : {0xF800, 0x07E0, 0x001F, 0xFFFF}) Put16(b, c);
  return b;
}

// 32 bits a pixel behind the 124-byte header of the newest files.
std::vector<std::uint8_t> MakeV5() {
  std::vector<std::uint8_t> b = InfoHeaders(4, 2, 32, 0, 0, 124, 0, 32);
  const std::vector<std::uint8_t> modern = MakeBmp(32);
  b.insert(b.end(), modern.end() - 32, modern.end());
  return b;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> Bytes, std::size_t Drop) {
  Bytes.resize(Bytes.size() - Drop);
  return Bytes;
}

std::vector<std::uint8_t> With32(std::vector<std::uint8_t> Bytes, std::size_t At,
                                 std::uint32_t Value) {
  for (int i = 0; i < 4; ++i)
    Bytes[At + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Value >> (8 * i));
  return Bytes;
}

std::vector<std::uint8_t> With16(std::vector<std::uint8_t> Bytes, std::size_t At,
                                 std::uint16_t Value) {
  Bytes[At] = static_cast<std::uint8_t>(Value);
  Bytes[At + 1] = static_cast<std::uint8_t>(Value >> 8);
  return Bytes;
}

// A kilobyte that declares a 5600 x 5600 picture whose stream ends at once.
std::vector<std::uint8_t> HugeRle() {
  std::vector<std::uint8_t> b = InfoHeaders(5600, 5600, 8, 1, 5, 40, 5 * 4, 1024 - 74);
  PutPalette(b, 5, 4);
  b.push_back(0);
  b.push_back(1);
  b.resize(1024, 0);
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
  TBitmap bmp;
  bmp.LoadFromFile(WriteFile("d" + std::to_string(bits) + ".bmp", MakeBmp(bits)));
  ASSERT_EQ(bmp.Width(), 4);
  ASSERT_EQ(bmp.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(bmp.Canvas().Pixel(x, y), ColourAt(bits, x, y)) << "pixel " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Bmp, BitmapDepths, ::testing::Values(1, 4, 8, 24, 32));

// A colour for every pixel of a larger picture, different along both axes and in each channel.
TColor PatternAt(int X, int Y) {
  return RGB((X * 37 + Y * 11) & 0xFF, (X * 5 + Y * 101) & 0xFF, ((X * 71) ^ (Y * 3)) & 0xFF);
}

struct Rgb24Case {
  const char* Name;
  int W, H;
  bool TopDown;
  std::uint32_t HeaderSize, Gap, ColoursUsed;
};

// A 24-bit uncompressed picture of PatternAt: Gap bytes (a colour table of ColoursUsed entries
// among them) between the headers and the rows.
std::vector<std::uint8_t> MakeRgb24(const Rgb24Case& C) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(C.W) * 3 + 3) & ~3u;
  std::vector<std::uint8_t> b =
      InfoHeaders(C.W, C.TopDown ? -C.H : C.H, 24, 0, C.ColoursUsed, C.HeaderSize, C.Gap,
                  stride * static_cast<std::uint32_t>(C.H));
  b.resize(b.size() + C.Gap, 0x5A);
  for (int row = 0; row < C.H; ++row) {
    const int y = C.TopDown ? row : C.H - 1 - row;
    std::vector<std::uint8_t> line(stride, 0xEE);  // the padding must not show
    for (int x = 0; x < C.W; ++x) {
      const TColor c = PatternAt(x, y);
      line[static_cast<std::size_t>(x) * 3] = GetBValue(c);
      line[static_cast<std::size_t>(x) * 3 + 1] = GetGValue(c);
      line[static_cast<std::size_t>(x) * 3 + 2] = GetRValue(c);
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

// The window art's own format is read by the layer itself: it must give what the toolkit's
// general reader gives for the same file, row order, padding and header sizes included.
TEST(Bitmaps, Uncompressed24BitFilesLoadAsTheToolkitsReaderDecodesThem) {
  for (const Rgb24Case& c :
       {Rgb24Case{"bottom-up, rows padded", 5, 3, false, 40, 0, 0},
        Rgb24Case{"top-down", 7, 4, true, 40, 0, 0}, Rgb24Case{"V5 header", 6, 2, false, 124, 0, 0},
        Rgb24Case{"a gap before the rows", 3, 3, false, 40, 64, 0},
        Rgb24Case{"an unused colour table", 2, 5, false, 40, 8, 2},
        Rgb24Case{"more rows than one read takes", 7, 12000, false, 40, 0, 0},
        // Rows of a width divisible by four end with no padding: the reader must not touch
        // a byte past a row's last pixel, nor past the last row.
        Rgb24Case{"rows without padding", 4, 3, false, 40, 0, 0},
        Rgb24Case{"one pixel wide", 1, 6, false, 40, 0, 0},
        Rgb24Case{"unpadded rows over many reads", 8, 12000, true, 40, 0, 0}}) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::uint8_t> bytes = MakeRgb24(c);
    TPixels reference;
    ASSERT_TRUE(Toolkit().DecodeBmp(bytes.data(), bytes.size(), reference));
    TBitmap bmp;
    ASSERT_NO_THROW(bmp.LoadFromFile(WriteFile("rgb24.bmp", bytes)));
    ASSERT_EQ(bmp.Width(), c.W);
    ASSERT_EQ(bmp.Height(), c.H);
    int wrong = 0;
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) {
        const TColor got = bmp.Canvas().Pixel(x, y);
        if (got != PatternAt(x, y) || got != reference.DevicePixel(x, y)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Bitmaps, A24BitFileCutInsideItsRowsRaisesTheInvalidImageErrorAndChangesNothing) {
  TBitmap bmp;
  bmp.LoadFromFile(WriteFile("good.bmp", MakeBmp(24)));
  // The size in the file header still says whole: the file ends short of its last rows.
  std::vector<std::uint8_t> cut = MakeRgb24({"tall", 7, 12000, false, 40, 0, 0});
  cut.resize(cut.size() - 100);
  EXPECT_THROW(bmp.LoadFromFile(WriteFile("cut24.bmp", cut)), EInvalidGraphic);
  EXPECT_EQ(bmp.Width(), 4);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(255, 0, 0));
}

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

struct BmpCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
};

TEST(Bitmaps, EveryCommonVariantLoadsWithItsColours) {
  for (const BmpCase& c :
       {BmpCase{"rle8", MakeRle(8)}, BmpCase{"rle4", MakeRle(4)}, BmpCase{"os2-24", MakeOs2(24)},
        BmpCase{"os2-8", MakeOs2(8)}, BmpCase{"os2-1", MakeOs2(1)},
        BmpCase{"bitfields-16", MakeBitFields16()}, BmpCase{"v5-32", MakeV5()}}) {
    SCOPED_TRACE(c.Name);
    TBitmap bmp;
    ASSERT_NO_THROW(bmp.LoadFromFile(WriteFile(std::string(c.Name) + ".bmp", c.Bytes)));
    ASSERT_EQ(bmp.Width(), 4);
    ASSERT_EQ(bmp.Height(), 2);
    // Five and six bits of a colour widen by a shift, as on the original platform.
    const bool wide = std::string(c.Name) != "bitfields-16";
    const int full5 = wide ? 255 : 248, full6 = wide ? 255 : 252;
    const int bits = std::string(c.Name) == "os2-1" ? 1 : 8;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(bmp.Canvas().Pixel(x, y), ColourAt(bits, x, y, full5, full6))
            << "pixel " << x << ", " << y;
  }
}

TEST(Bitmaps, TruncatedAndHostileFilesRaiseTheInvalidImageErrorAndChangeNothing) {
  const std::vector<std::uint8_t> rle8 = MakeRle(8), rle4 = MakeRle(4), os2 = MakeOs2(24);
  const std::size_t rleData = rle8.size() - 14;  // where the stream starts
  const BmpCase cases[] = {
      // Cut short: the decoder would fill in the rows that are missing.
      {"rle8 without its top row", Cut(rle8, 10)},
      {"rle8 cut inside a run of pixels", Cut(rle8, 7)},
      {"rle8 cut before its end marks", Cut(rle8, 3)},
      {"rle4 without its top row", Cut(rle4, 8)},
      {"rle4 cut inside a run of pixels", Cut(rle4, 5)},
      {"os2 cut in its last row", Cut(os2, 5)},
      {"os2 cut inside its header", Cut(os2, os2.size() - 20)},
      {"info header cut", Cut(MakeBmp(24), MakeBmp(24).size() - 30)},
      {"colour table cut", Cut(MakeBmp(8), MakeBmp(8).size() - 14 - 40 - 100)},
      {"bit fields cut", Cut(MakeBitFields16(), 3)},
      {"v5 cut", Cut(MakeV5(), 1)},
      // Declared sizes that do not hold.
      {"pixels beyond the end", With32(MakeBmp(24), 10, 100000)},
      {"nonsense bit count", With16(MakeBmp(24), 28, 65535)},
      {"sizes that overflow 32 bits",
       With32(With32(With16(MakeBmp(24), 28, 32), 18, 0x40000000u), 22, 0x40000001u)},
      {"largest sizes with a nonsense bit count",
       With32(With32(With16(MakeBmp(24), 28, 65535), 18, 0x7FFFFFFFu), 22, 0x7FFFFFFFu)},
      {"a kilobyte declaring 5600 x 5600", HugeRle()},
      {"zero width", With32(MakeBmp(24), 18, 0)},
      {"zero height", With32(MakeBmp(24), 22, 0)},
      {"top-down rle", With32(rle8, 22, static_cast<std::uint32_t>(-2))},
      {"rle8 with 4 bits a pixel", With16(rle8, 28, 4)},
      {"unknown compression", With32(MakeBmp(24), 30, 4)},
      {"unknown header size", With32(MakeBmp(24), 14, 20)},
      {"more colours than the bits allow", With32(MakeBmp(4), 46, 17)},
      {"a delta that leaves the file", Cut(With16(rle8, rleData, 0x0200), 14)},
  };
  const std::string good = WriteFile("good.bmp", MakeBmp(24));
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bmp;
    bmp.LoadFromFile(good);
    EXPECT_THROW(bmp.LoadFromFile(WriteFile("hostile.bmp", c.Bytes)), EInvalidGraphic);
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(255, 0, 0));
  }
}

TEST(Bitmaps, APipeByThePictureNameIsRefusedWithoutWaitingForAWriter) {
  TBitmap bmp;
  bmp.LoadFromFile(WriteFile("before-pipe.bmp", MakeBmp(24)));
  const fs::path pipe =
      fs::temp_directory_path() / ("pelorin-gfx-" + std::to_string(getpid()) + "-картинка.bmp");
  fs::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(bmp.LoadFromFile(pipe.string()), EInvalidGraphic);
  EXPECT_EQ(bmp.Width(), 4);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(255, 0, 0));
  fs::remove(pipe);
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

namespace {

// A picture whose every pixel has a colour of its own.
void Paint4x3(TBitmap& Bmp) {
  Bmp.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      Bmp.Canvas().Brush().Color = RGB(10 + x, 20 + y, 30);
      Bmp.Canvas().FillRect(Rect(x, y, x + 1, y + 1));
    }
}

TColor Of4x3(int X, int Y) {
  return RGB(10 + X, 20 + Y, 30);
}

}  // namespace

TEST(Canvas, CopyRectCopiesPixelForPixelWithinTheClipOnly) {
  TBitmap src;
  Paint4x3(src);
  struct Case {
    const char* what;
    TRect dest, from;
    bool exclude;  // the pixel (2, 2) of the target left out of the clip
  } cases[] = {
      {"whole", Bounds(1, 1, 4, 3), Rect(0, 0, 4, 3), false},
      {"with a pixel excluded", Bounds(1, 1, 4, 3), Rect(0, 0, 4, 3), true},
      {"source partly outside", Bounds(0, 0, 4, 3), Rect(2, 1, 6, 4), false},
      {"cut by the target's edge", Bounds(4, 3, 4, 3), Rect(0, 0, 4, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap dst;
    dst.SetSize(6, 5);
    dst.Canvas().Brush().Color = RGB(0, 0, 0);
    dst.Canvas().FillRect(Rect(0, 0, 6, 5));
    if (c.exclude) dst.Canvas().ExcludeClipRect(2, 2, 3, 3);
    dst.Canvas().CopyRect(c.dest, src.Canvas(), c.from);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const int sx = x - c.dest.Left + c.from.Left, sy = y - c.dest.Top + c.from.Top;
        const bool inside =
            c.dest.Contains({x, y}) && sx < 4 && sy < 3 && !(c.exclude && x == 2 && y == 2);
        EXPECT_EQ(dst.Canvas().Pixel(x, y), inside ? Of4x3(sx, sy) : RGB(0, 0, 0))
            << "at " << x << ", " << y;
      }
  }
}

TEST(Canvas, CopyRectWithinOnePictureReadsThePixelsAsTheyWereBefore) {
  TBitmap bmp;
  Paint4x3(bmp);
  bmp.Canvas().CopyRect(Bounds(1, 0, 3, 3), bmp.Canvas(), Rect(0, 0, 3, 3));
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(bmp.Canvas().Pixel(0, y), Of4x3(0, y));
    for (int x = 1; x < 4; ++x) EXPECT_EQ(bmp.Canvas().Pixel(x, y), Of4x3(x - 1, y));
  }
}

TEST(Canvas, CopyRectStretchesToADestinationOfAnotherSize) {
  TBitmap src;
  Paint4x3(src);
  TBitmap dst;
  dst.SetSize(8, 6);
  dst.Canvas().CopyRect(Rect(0, 0, 8, 6), src.Canvas(), Rect(0, 0, 4, 3));
  EXPECT_EQ(dst.Canvas().Pixel(0, 0), Of4x3(0, 0));
  EXPECT_EQ(dst.Canvas().Pixel(7, 5), Of4x3(3, 2));
}
