// Drawing at the screen's device pixel ratio. Qt reads its scale factor once, when the
// application starts, so this program runs once per ratio (QT_SCALE_FACTOR set by CTest)
// and each test checks the back buffer against the ratio it was started with.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "TestFiles.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testing/VclTest.h"

namespace {

constexpr TColor kFormColour = RGB(10, 20, 200);
constexpr TColor kPen = RGB(220, 0, 0);
constexpr TColor kFill = RGB(0, 200, 0);
constexpr TColor kInk = RGB(0, 0, 0);
constexpr TColor kPaper = RGB(255, 255, 255);

double StartedRatio() {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  return factor ? std::atof(factor) : 1.0;
}

// Where a logical coordinate starts in device pixels, rounded as Qt rounds a window's size.
int Device(int Logical) {
  return static_cast<int>(std::floor(Logical * StartedRatio() + 0.5));
}

// A frameless form of an odd size (a half device pixel at 1.5x) that paints with Draw.
class DrawnForm : public TForm {
 public:
  explicit DrawnForm(TComponent* Owner) : TForm(Owner) {
    SetBorderStyle(bsNone);
    SetColor(kFormColour);
    SetClientWidth(101);
    SetClientHeight(57);
  }
  std::function<void(TCanvas&)> Draw;

 protected:
  void Paint() override {
    if (Draw) Draw(Canvas());
  }
};

class Ratio : public ::testing::Test {
 protected:
  // The form of an earlier call goes.
  DrawnForm* ShowForm(std::function<void(TCanvas&)> Draw) {
    if (FForm) FForm->Free();
    FForm = CreateComponent<DrawnForm>(Application);
    FForm->Draw = std::move(Draw);
    FForm->Show();
    vcltest::Activate(FForm);
    vcltest::PaintAll();
    return FForm;
  }
  void TearDown() override {
    if (FForm) FForm->Free();
  }

 private:
  DrawnForm* FForm = nullptr;
};

TEST_F(Ratio, BackBufferHoldsTheClientAreaAtTheScreensRatio) {
  DrawnForm* form = ShowForm(nullptr);
  EXPECT_DOUBLE_EQ(vcltest::BackBufferRatio(form), StartedRatio());
  EXPECT_EQ(vcltest::BackBufferRect(form), Rect(0, 0, 101, 57));
  EXPECT_EQ(vcltest::BackBufferDeviceRect(form), Rect(0, 0, Device(101), Device(57)));
}

TEST_F(Ratio, FrameLinesCoverWholeDevicePixels) {
  DrawnForm* form = ShowForm([](TCanvas& C) {
    C.Pen().Color = kPen;
    C.Brush().Color = kFill;
    C.Brush().Style = bsSolid;
    C.Rectangle(3, 3, 98, 54);
  });
  // No device pixel is a blend: every one is the form's, the pen's or the fill's colour.
  const TRect device = vcltest::BackBufferDeviceRect(form);
  std::set<TColor> seen;
  for (int y = 0; y < device.Bottom; ++y)
    for (int x = 0; x < device.Right; ++x) seen.insert(vcltest::DevicePixel(form, x, y));
  EXPECT_EQ(seen, (std::set<TColor>{kFormColour, kPen, kFill}));

  // Across the left and right edges, device pixel by device pixel: the pen is one logical
  // pixel wide, on the device pixels of logical columns 3 and 97.
  const int row = Device(30);
  for (int x = Device(1); x < Device(6); ++x) {
    const TColor want = x < Device(3) ? kFormColour : x < Device(4) ? kPen : kFill;
    EXPECT_EQ(vcltest::DevicePixel(form, x, row), want) << "device column " << x;
  }
  for (int x = Device(95); x < Device(100); ++x) {
    const TColor want = x < Device(97) ? kFill : x < Device(98) ? kPen : kFormColour;
    EXPECT_EQ(vcltest::DevicePixel(form, x, row), want) << "device column " << x;
  }
  // Pixel reads stay logical.
  EXPECT_EQ(vcltest::Pixel(form, 3, 3), kPen);
  EXPECT_EQ(vcltest::Pixel(form, 4, 4), kFill);
  EXPECT_EQ(vcltest::Pixel(form, 97, 53), kPen);
  EXPECT_EQ(vcltest::Pixel(form, 98, 54), kFormColour);
}

// The device pixel at (X, Y) of the nearest-pixel enlargement of the logical pixels, as a
// window showing a 1x buffer at the ratio would show it.
TColor EnlargedLogical(TForm* Form, int X, int Y) {
  const double ratio = vcltest::BackBufferRatio(Form);
  return vcltest::Pixel(Form, static_cast<int>(X / ratio), static_cast<int>(Y / ratio));
}

TEST_F(Ratio, TextIsDrawnWithTheDevicePixelsDetail) {
  DrawnForm* form = ShowForm([](TCanvas& C) {
    C.Brush().Color = kPaper;
    C.Brush().Style = bsSolid;
    C.FillRect(Rect(0, 0, 101, 57));
    C.Font().SetName("Arial");
    C.Font().SetHeight(-14);
    C.Font().SetColor(kInk);
    C.TextOut(4, 4, "Ag Жу 8%");
  });
  const TRect device = vcltest::BackBufferDeviceRect(form);
  int inked = 0, beyond = 0;
  for (int y = 0; y < device.Bottom; ++y)
    for (int x = 0; x < device.Right; ++x) {
      const TColor c = vcltest::DevicePixel(form, x, y);
      if (c != kPaper) ++inked;
      if (c != EnlargedLogical(form, x, y)) ++beyond;
    }
  ASSERT_GT(inked, 50);
  if (StartedRatio() == 1)
    EXPECT_EQ(beyond, 0);
  else
    EXPECT_GT(beyond, inked / 10) << "the text is a 1x picture enlarged";
}

TEST_F(Ratio, OneToOneBitmapIsScaledOntoTheBuffer) {
  TBitmap picture;
  picture.SetSize(10, 10);
  picture.Canvas().Brush().Color = kPen;
  picture.Canvas().FillRect(Rect(0, 0, 5, 10));
  picture.Canvas().Brush().Color = kFill;
  picture.Canvas().FillRect(Rect(5, 0, 10, 10));
  DrawnForm* form = ShowForm([&](TCanvas& C) { C.Draw(20, 10, picture); });
  const int row = Device(15);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(20) - 1, row), kFormColour);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(20), row), kPen);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(24), row), kPen);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(26), row), kFill);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(30) - 1, row), kFill);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(30), row), kFormColour);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(27), Device(20) - 1), kFill);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(27), Device(20)), kFormColour);
}

TEST_F(Ratio, CopyWithinTheBufferKeepsItsDevicePixels) {
  DrawnForm* form = ShowForm([](TCanvas& C) {
    C.Pen().Color = kPen;
    C.Brush().Color = kFill;
    C.Brush().Style = bsSolid;
    C.Rectangle(3, 3, 20, 20);
    // Moved by an even distance, which is whole device pixels at 1.5x too.
    C.CopyRect(Rect(53, 33, 70, 50), C, Rect(3, 3, 20, 20));
  });
  const int side = Device(20) - Device(3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      ASSERT_EQ(vcltest::DevicePixel(form, Device(53) + x, Device(33) + y),
                vcltest::DevicePixel(form, Device(3) + x, Device(3) + y))
          << "device offset " << x << ", " << y;
}

// ---- bitmaps drawn on ------------------------------------------------------------------

// The device pixels of a bitmap's picture equal to the form's from (X, Y) on, or the first
// that is not, as "device (x, y)".
std::string DeviceMismatch(TForm* Form, int X, int Y, TBitmap& Bitmap) {
  const double ratio = vcltest::BackBufferRatio(Form);
  const TRect device = vcltest::BitmapDeviceRect(Bitmap, ratio);
  for (int y = 0; y < device.Bottom; ++y)
    for (int x = 0; x < device.Right; ++x)
      if (vcltest::DevicePixel(Form, Device(X) + x, Device(Y) + y) !=
          vcltest::BitmapDevicePixel(Bitmap, ratio, x, y))
        return "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

TEST_F(Ratio, ABitmapDrawnOnIsMadeAtTheRatioOfTheScreenOrTheFormBeingPainted) {
  TBitmap outside;
  outside.SetSize(101, 57);
  outside.Canvas().Brush().Color = kFill;
  outside.Canvas().FillRect(Rect(0, 0, 101, 57));
  // No form is the main one here: the primary screen's ratio.
  EXPECT_DOUBLE_EQ(vcltest::BitmapRatio(outside, 1), StartedRatio());
  EXPECT_EQ(vcltest::BitmapDeviceRect(outside, 1), Rect(0, 0, Device(101), Device(57)));

  TBitmap inside;
  ShowForm([&](TCanvas& C) {
    inside.SetSize(31, 17);
    inside.Canvas().Brush().Color = kPen;
    inside.Canvas().FillRect(Rect(0, 0, 31, 17));
    C.Draw(0, 0, inside);
  });
  EXPECT_DOUBLE_EQ(vcltest::BitmapRatio(inside, 1), StartedRatio());
  EXPECT_EQ(vcltest::BitmapDeviceRect(inside, 1), Rect(0, 0, Device(31), Device(17)));
}

// A cell as the program draws it: a frame, a fill and two texts, drawn off screen.
void DrawCell(TBitmap& Cell, int W, int H) {
  Cell.SetSize(W, H);
  TCanvas& c = Cell.Canvas();
  c.Pen().Color = kPen;
  c.Brush().Color = kPaper;
  c.Brush().Style = bsSolid;
  c.Rectangle(0, 0, W, H);
  c.Brush().Style = bsClear;
  c.Font().SetName("Arial");
  c.Font().SetHeight(-14);
  c.Font().SetColor(kInk);
  c.TextOut(3, 2, "Ag");
  c.Font().SetHeight(-9);
  c.TextOut(W - 12, H - 13, "17");
}

TEST_F(Ratio, ACellCopiedOntoTheFormKeepsEveryDevicePixel) {
  // Logical places a multiple of 4 start on whole device pixels at 1.25, 1.5 and 2 alike.
  for (const TPoint at : {TPoint{0, 0}, TPoint{8, 4}, TPoint{60, 12}}) {
    TBitmap cell;
    DrawnForm* form = ShowForm([&](TCanvas& C) {
      DrawCell(cell, 36, 40);
      C.CopyRect(Bounds(at.X, at.Y, 36, 40), cell.Canvas(), Rect(0, 0, 36, 40));
    });
    EXPECT_DOUBLE_EQ(vcltest::BitmapRatio(cell, StartedRatio()), StartedRatio());
    EXPECT_EQ(DeviceMismatch(form, at.X, at.Y, cell), "") << "at " << at.X << ", " << at.Y;
  }
}

// Takes every other device pixel of the form's area and doubles it back: how many device
// pixels differ from that, the detail a 1x picture enlarged would not have.
int DetailBeyondHalf(TForm* Form, const TRect& Device) {
  int differ = 0;
  for (int y = Device.Top; y < Device.Bottom; ++y)
    for (int x = Device.Left; x < Device.Right; ++x) {
      const int sx = Device.Left + (x - Device.Left) / 2 * 2;
      const int sy = Device.Top + (y - Device.Top) / 2 * 2;
      if (vcltest::DevicePixel(Form, x, y) != vcltest::DevicePixel(Form, sx, sy)) ++differ;
    }
  return differ;
}

TEST_F(Ratio, ACellsTextLooksAsTextWrittenOnTheFormItself) {
  TBitmap cell;
  DrawnForm* form = ShowForm([&](TCanvas& C) {
    DrawCell(cell, 36, 40);
    C.Draw(4, 8, cell);
    // The same text on the same paper, written on the form 44 pixels to the right.
    C.Brush().Color = kPaper;
    C.Brush().Style = bsSolid;
    C.FillRect(Bounds(48, 8, 36, 40));
    C.Brush().Style = bsClear;
    C.Font().SetName("Arial");
    C.Font().SetHeight(-14);
    C.Font().SetColor(kInk);
    C.TextOut(48 + 3, 8 + 2, "Ag");
  });
  const TRect text{Device(5), Device(9), Device(4 + 30), Device(8 + 22)};
  int inked = 0;
  std::string differs;
  for (int y = text.Top; y < text.Bottom; ++y)
    for (int x = text.Left; x < text.Right; ++x) {
      const TColor c = vcltest::DevicePixel(form, x, y);
      if (c != kPaper) ++inked;
      if (differs.empty() && c != vcltest::DevicePixel(form, x + Device(44), y))
        differs = "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  ASSERT_GT(inked, 40);
  EXPECT_EQ(differs, "") << "the cell's text is not the text of the device pixels";
  if (StartedRatio() == 2) {
    EXPECT_GT(DetailBeyondHalf(form, text), inked / 10) << "the text is a 1x picture enlarged";
  }
}

TEST_F(Ratio, CellsSideBySideAtAnyPlaceMeetWithoutASeam) {
  // Odd places: at 1.5 the same logical width covers one device pixel more or less there.
  constexpr int kW = 27, kH = 23, kLeft = 3, kTop = 5, kCells = 3;
  TBitmap cell;
  DrawnForm* form = ShowForm([&](TCanvas& C) {
    DrawCell(cell, kW, kH);
    for (int i = 0; i < kCells; ++i)
      C.CopyRect(Bounds(kLeft + i * kW, kTop, kW, kH), cell.Canvas(), Rect(0, 0, kW, kH));
  });
  const double ratio = vcltest::BackBufferRatio(form);
  std::set<TColor> inCell;
  const TRect cellDevice = vcltest::BitmapDeviceRect(cell, ratio);
  for (int y = 0; y < cellDevice.Bottom; ++y)
    for (int x = 0; x < cellDevice.Right; ++x)
      inCell.insert(vcltest::BitmapDevicePixel(cell, ratio, x, y));
  for (int i = 0; i < kCells; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    const TRect d{Device(kLeft + i * kW), Device(kTop), Device(kLeft + (i + 1) * kW),
                  Device(kTop + kH)};
    for (int y = d.Top; y < d.Bottom; ++y) {
      // The frame lands on the first and the last device column, whatever the rounding.
      ASSERT_EQ(vcltest::DevicePixel(form, d.Left, y), kPen) << "device row " << y;
      ASSERT_EQ(vcltest::DevicePixel(form, d.Right - 1, y), kPen) << "device row " << y;
      for (int x = d.Left; x < d.Right; ++x)
        ASSERT_TRUE(inCell.count(vcltest::DevicePixel(form, x, y)))
            << "device (" << x << ", " << y << ") is a colour the cell does not have";
    }
    for (int x = d.Left; x < d.Right; ++x) {
      ASSERT_EQ(vcltest::DevicePixel(form, x, d.Top), kPen) << "device column " << x;
      ASSERT_EQ(vcltest::DevicePixel(form, x, d.Bottom - 1), kPen) << "device column " << x;
    }
  }
  // Nothing of the form shows between them, and they end where the last one ends.
  EXPECT_EQ(vcltest::DevicePixel(form, Device(kLeft) - 1, Device(kTop + 3)), kFormColour);
  EXPECT_EQ(vcltest::DevicePixel(form, Device(kLeft + kCells * kW), Device(kTop + 3)), kFormColour);
}

// ---- pictures read from files ------------------------------------------------------------

constexpr TColor kRed = RGB(200, 0, 0);
constexpr TColor kGreen = RGB(0, 180, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

void Put(std::string& B, std::uint32_t V, int Bytes) {
  for (int i = 0; i < Bytes; ++i) B.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

// A 24-bit BMP file of W x H pixels.
std::string Bmp(int W, int H, const std::function<TColor(int, int)>& At) {
  const int stride = (W * 3 + 3) / 4 * 4;
  std::string b = "BM";
  Put(b, static_cast<std::uint32_t>(54 + stride * H), 4);
  Put(b, 0, 4);
  Put(b, 54, 4);
  Put(b, 40, 4);
  Put(b, static_cast<std::uint32_t>(W), 4);
  Put(b, static_cast<std::uint32_t>(H), 4);
  Put(b, 1, 2);
  Put(b, 24, 2);
  Put(b, 0, 4);
  Put(b, static_cast<std::uint32_t>(stride * H), 4);
  Put(b, 2835, 4);
  Put(b, 2835, 4);
  Put(b, 0, 4);
  Put(b, 0, 4);
  for (int y = H - 1; y >= 0; --y) {
    for (int x = 0; x < W; ++x) {
      const TColor c = At(x, y);
      b.push_back(static_cast<char>(GetBValue(c)));
      b.push_back(static_cast<char>(GetGValue(c)));
      b.push_back(static_cast<char>(GetRValue(c)));
    }
    b.append(static_cast<std::size_t>(stride - W * 3), '\0');
  }
  return b;
}

// A picture of 20 x 10: red on the left, green from column 5 on. The one drawn for 2x has a
// one-device-pixel blue line at device column 27 as well, which the 1x picture cannot show.
TColor Picture1x(int X, int) {
  return X < 5 ? kRed : kGreen;
}
TColor Picture2x(int X, int) {
  return X == 27 ? kBlue : X < 10 ? kRed : kGreen;
}

class Pictures : public Ratio {
 protected:
  // A folder as users have them: spaces and Cyrillic in its name.
  std::string Folder() const { return FFolder.Path() + "картинки окна/"; }
  std::string Write(const std::string& Name, const std::string& Bytes) const {
    testsupport::WriteFile(Folder() + Name, Bytes);
    return Folder() + Name;
  }
  std::string WritePicture(const std::string& Name) const {
    return Write(Name + ".bmp", Bmp(20, 10, Picture1x));
  }

 private:
  testsupport::TempFolder FFolder;
};

bool Pure(TColor C) {
  return C == kRed || C == kGreen || C == kBlue;
}

TEST_F(Pictures, TheFileDrawnForTheRatioIsShownPixelForPixel) {
  const std::string file = WritePicture("кнопка");
  Write("кнопка@2x.bmp", Bmp(40, 20, Picture2x));
  TBitmap picture;
  picture.LoadFromFile(file);
  EXPECT_EQ(picture.Width(), 20);
  EXPECT_EQ(picture.Height(), 10);
  DrawnForm* form = ShowForm([&](TCanvas& C) { C.Draw(8, 4, picture); });
  const double ratio = StartedRatio();
  ASSERT_EQ(vcltest::BitmapDeviceRect(picture, ratio), Rect(0, 0, Device(20), Device(10)));
  EXPECT_EQ(DeviceMismatch(form, 8, 4, picture), "");

  int blended = 0, blue = 0;
  for (int y = 0; y < Device(10); ++y)
    for (int x = 0; x < Device(20); ++x) {
      const TColor c = vcltest::BitmapDevicePixel(picture, ratio, x, y);
      if (ratio == 1) {
        EXPECT_EQ(c, Picture1x(x, y)) << "device (" << x << ", " << y << ")";
      } else if (ratio == 2) {
        EXPECT_EQ(c, Picture2x(x, y)) << "device (" << x << ", " << y << ")";
      }
      if (!Pure(c)) ++blended;
      if (GetBValue(c) > 60) ++blue;
    }
  if (ratio == 1.5) {
    // None drawn for 1.5: the 2x one scaled down smoothly, its blue line in a blend.
    EXPECT_GT(blue, 0) << "not scaled from the 2x picture";
    EXPECT_GT(blended, 0) << "not scaled smoothly";
    EXPECT_EQ(vcltest::BitmapDevicePixel(picture, ratio, 0, 0), kRed);
    EXPECT_EQ(vcltest::BitmapDevicePixel(picture, ratio, Device(20) - 1, 0), kGreen);
  }
}

TEST_F(Pictures, WithoutAFileForTheRatioThePictureIsScaledSmoothly) {
  TBitmap picture;
  picture.LoadFromFile(WritePicture("фон"));
  DrawnForm* form = ShowForm([&](TCanvas& C) { C.Draw(8, 4, picture); });
  const double ratio = StartedRatio();
  EXPECT_EQ(DeviceMismatch(form, 8, 4, picture), "");
  int blended = 0;
  for (int y = 0; y < Device(10); ++y)
    for (int x = 0; x < Device(20); ++x) {
      const TColor c = vcltest::BitmapDevicePixel(picture, ratio, x, y);
      if (c != kRed && c != kGreen) ++blended;
      if (ratio == 1) {
        EXPECT_EQ(c, Picture1x(x, y)) << "device (" << x << ", " << y << ")";
      }
    }
  if (ratio == 1)
    EXPECT_EQ(blended, 0);
  else
    EXPECT_GT(blended, 0) << "enlarged pixel by pixel, not smoothly";
  // Far from the edge between them, the colours are the picture's own.
  EXPECT_EQ(vcltest::BitmapDevicePixel(picture, ratio, Device(1), Device(5)), kRed);
  EXPECT_EQ(vcltest::BitmapDevicePixel(picture, ratio, Device(15), Device(5)), kGreen);
}

TEST_F(Pictures, AVariantThatIsNoSoundPictureOfTheSameSizeIsPassedOver) {
  TBitmap reference;
  reference.LoadFromFile(WritePicture("образец"));
  struct Case {
    const char* What;
    std::function<void(const std::string& Variant)> Make;
  };
  const std::string sound = Bmp(40, 20, Picture2x);
  const Case cases[] = {
      {"cut short", [&](const std::string& V) { testsupport::WriteFile(V, sound.substr(0, 80)); }},
      {"no bitmap", [&](const std::string& V) { testsupport::WriteFile(V, "\x89PNG\r\n\x1a\n"); }},
      {"of another size",
       [&](const std::string& V) { testsupport::WriteFile(V, Bmp(30, 20, Picture2x)); }},
      {"of the 1x size",
       [&](const std::string& V) { testsupport::WriteFile(V, Bmp(20, 10, Picture2x)); }},
      {"a folder", [&](const std::string& V) { ASSERT_EQ(mkdir(V.c_str(), 0700), 0); }},
      {"a pipe", [&](const std::string& V) { ASSERT_EQ(mkfifo(V.c_str(), 0600), 0); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = "плохой " + std::to_string(n++);
    const std::string file = WritePicture(name);
    c.Make(Folder() + name + "@2x.bmp");
    c.Make(Folder() + name + "@1.5x.bmp");
    TBitmap picture;
    ASSERT_NO_THROW(picture.LoadFromFile(file));
    EXPECT_EQ(picture.Width(), 20);
    EXPECT_EQ(picture.Height(), 10);
    const double ratio = StartedRatio();
    const TRect device = vcltest::BitmapDeviceRect(picture, ratio);
    ASSERT_EQ(device, vcltest::BitmapDeviceRect(reference, ratio));
    std::string differs;
    for (int y = 0; y < device.Bottom && differs.empty(); ++y)
      for (int x = 0; x < device.Right && differs.empty(); ++x)
        if (vcltest::BitmapDevicePixel(picture, ratio, x, y) !=
            vcltest::BitmapDevicePixel(reference, ratio, x, y))
          differs = "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_EQ(differs, "") << "not the 1x picture scaled";
  }
}

TEST_F(Pictures, ABrokenFileForOneRatioLeavesTheOthersInUse) {
  const std::string file = WritePicture("стрелка");
  Write("стрелка@1.5x.bmp", "BM broken");
  Write("стрелка@2x.bmp", Bmp(40, 20, Picture2x));
  TBitmap picture;
  picture.LoadFromFile(file);
  int blue = 0;
  const double ratio = StartedRatio();
  for (int x = 0; x < Device(20); ++x)
    if (GetBValue(vcltest::BitmapDevicePixel(picture, ratio, x, Device(5))) > 60) ++blue;
  // The blue line is only in the 2x file.
  if (ratio == 1)
    EXPECT_EQ(blue, 0);
  else
    EXPECT_GT(blue, 0);
}

TEST_F(Pictures, TheSlicesOfAStripAreScaledEachByItself) {
  // Four states side by side, as a button's picture holds them, and no file for 1.5 or 2.
  const TColor states[] = {kRed, kGreen, kBlue, kInk};
  TBitmap strip;
  strip.LoadFromFile(
      Write("состояния.bmp", Bmp(48, 12, [&](int X, int) { return states[X / 12]; })));
  DrawnForm* form = ShowForm([&](TCanvas& C) {
    for (int i = 0; i < 4; ++i)
      C.CopyRect(Bounds(8, 4 + i * 12, 12, 12), strip.Canvas(), Bounds(i * 12, 0, 12, 12));
  });
  for (int i = 0; i < 4; ++i)
    for (int y = Device(4 + i * 12); y < Device(4 + (i + 1) * 12); ++y)
      for (int x = Device(8); x < Device(20); ++x)
        ASSERT_EQ(vcltest::DevicePixel(form, x, y), states[i])
            << "state " << i << ", device (" << x << ", " << y << ")";
}

// The background under a static text, composed as the program's controls compose it: the
// image control tiles its picture into a shared buffer and shows it; the static text copies
// its part of that buffer into its own and writes on it.
TEST_F(Pictures, ABackgroundComposedFromThePictureShowsThePicturesPixels) {
  for (const bool drawnFor2x : {false, true}) {
    SCOPED_TRACE(drawnFor2x ? "with a 2x file" : "1x only");
    const std::string name = drawnFor2x ? "тайл 2" : "тайл 1";
    const std::string file =
        Write(name + ".bmp", Bmp(20, 12, [](int X, int Y) { return RGB(X * 12, Y * 20, 90); }));
    if (drawnFor2x)
      Write(name + "@2x.bmp", Bmp(40, 24, [](int X, int Y) { return RGB(X * 6, Y * 10, 60); }));
    TBitmap picture, pictureBuffer, textBuffer;
    picture.LoadFromFile(file);
    constexpr int kImageLeft = 4, kImageTop = 4, kImageW = 80, kImageH = 48;
    constexpr int kTextLeft = 28, kTextTop = 16, kTextW = 40, kTextH = 20;
    auto renderPicture = [&]() {
      pictureBuffer.SetSize(kImageW, kImageH);
      for (int r = 0; r <= kImageH / 12; ++r)
        for (int c = 0; c <= kImageW / 20; ++c)
          pictureBuffer.Canvas().CopyRect(Bounds(c * 20, r * 12, 20, 12), picture.Canvas(),
                                          Rect(0, 0, 20, 12));
    };
    DrawnForm* form = ShowForm([&](TCanvas& C) {
      renderPicture();
      C.CopyRect(Bounds(kImageLeft, kImageTop, kImageW, kImageH), pictureBuffer.Canvas(),
                 Rect(0, 0, kImageW, kImageH));
      textBuffer.SetSize(kTextW, kTextH);
      renderPicture();
      textBuffer.Canvas().CopyRect(
          Rect(0, 0, kTextW, kTextH), pictureBuffer.Canvas(),
          Bounds(kTextLeft - kImageLeft, kTextTop - kImageTop, kTextW, kTextH));
      pictureBuffer.FreeImage();
      C.CopyRect(Bounds(kTextLeft, kTextTop, kTextW, kTextH), textBuffer.Canvas(),
                 Rect(0, 0, kTextW, kTextH));
      textBuffer.FreeImage();
    });
    // Every device pixel under the text is the picture's own at that ratio, tile by tile.
    const double ratio = StartedRatio();
    std::string differs;
    for (int y = Device(kTextTop); y < Device(kTextTop + kTextH) && differs.empty(); ++y)
      for (int x = Device(kTextLeft); x < Device(kTextLeft + kTextW) && differs.empty(); ++x) {
        const int px = (x - Device(kImageLeft)) % Device(20);
        const int py = (y - Device(kImageTop)) % Device(12);
        if (vcltest::DevicePixel(form, x, y) != vcltest::BitmapDevicePixel(picture, ratio, px, py))
          differs = "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    EXPECT_EQ(differs, "");
    if (drawnFor2x && ratio == 2) {
      EXPECT_EQ(vcltest::DevicePixel(form, Device(kTextLeft) + 1, Device(kTextTop) + 1),
                RGB(((Device(kTextLeft) + 1 - Device(kImageLeft)) % 40) * 6,
                    ((Device(kTextTop) + 1 - Device(kImageTop)) % 24) * 10, 60));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcltest::Start();
  return RUN_ALL_TESTS();
}
