// Drawing at the screen's device pixel ratio. Qt reads its scale factor once, when the
// application starts, so this program runs once per ratio (QT_SCALE_FACTOR set by CTest)
// and each test checks the back buffer against the ratio it was started with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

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
  DrawnForm* ShowForm(std::function<void(TCanvas&)> Draw) {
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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcltest::Start();
  return RUN_ALL_TESTS();
}
