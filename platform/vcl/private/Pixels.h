#pragma once
// Pixels in memory, 32 bits each as 0xFFRRGGBB, rows top to bottom with no gap between them:
// a bitmap's picture and a window's back buffer. The toolkit draws on them where they lie.
//
// The pixels cover a logical area at a device pixel ratio: a back buffer on a high-density
// screen holds Ratio device pixels for each logical one, and everything above the drawing
// code speaks logical coordinates. A logical coordinate X starts at device pixel
// DeviceCoord(X), the same rounding Qt gives a window's size, so that neighbouring logical
// pixels share no device pixel. At ratio 1 both are the same.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/vcl/Types.h"

constexpr std::uint32_t PixelOfColor(TColor C) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(C)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}
constexpr TColor ColorOfPixel(std::uint32_t P) {
  return RGB(static_cast<int>((P >> 16) & 0xFF), static_cast<int>((P >> 8) & 0xFF),
             static_cast<int>(P & 0xFF));
}

class TPixels {
 public:
  TPixels() = default;
  TPixels(int Width, int Height, TColor Fill, double Ratio = 1)
      : FRatio(Ratio),
        FLogicalWidth(std::max(0, Width)),
        FLogicalHeight(std::max(0, Height)),
        FWidth(DeviceCoord(FLogicalWidth)),
        FHeight(DeviceCoord(FLogicalHeight)),
        FData(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight),
              PixelOfColor(Fill)) {}

  bool IsNull() const { return FData.empty(); }
  double Ratio() const { return FRatio; }
  // The size in device pixels, as the rows lie in memory.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The logical area covered.
  TRect Rect() const { return {0, 0, FLogicalWidth, FLogicalHeight}; }
  int DeviceCoord(int Logical) const {
    if (FRatio == 1) return Logical;
    return static_cast<int>(std::floor(Logical * FRatio + 0.5));
  }
  TRect DeviceRect(const TRect& Logical) const {
    return {DeviceCoord(Logical.Left), DeviceCoord(Logical.Top), DeviceCoord(Logical.Right),
            DeviceCoord(Logical.Bottom)};
  }
  std::uint32_t* Line(int Y) { return FData.data() + static_cast<std::size_t>(Y) * Stride(); }
  const std::uint32_t* Line(int Y) const {
    return FData.data() + static_cast<std::size_t>(Y) * Stride();
  }
  // The colour at the logical point (X, Y), read at its top-left device pixel; black outside
  // the picture.
  TColor Pixel(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FLogicalWidth || Y >= FLogicalHeight) return clBlack;
    return DevicePixel(DeviceCoord(X), DeviceCoord(Y));
  }
  TColor DevicePixel(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clBlack;
    return ColorOfPixel(Line(Y)[X]);
  }
  // Fills the device pixels of a logical rectangle inside the picture.
  void Fill(const TRect& Logical, std::uint32_t Value) {
    const TRect d = DeviceRect(Logical);
    for (int y = d.Top; y < d.Bottom; ++y) std::fill_n(Line(y) + d.Left, d.Width(), Value);
  }
  // The same device pixels taken as a picture of Ratio covering a logical Width x Height:
  // false, and nothing changed, unless that logical size rounds to exactly these pixels.
  bool TakeRatio(double Ratio, int Width, int Height) {
    TPixels shape;
    shape.FRatio = Ratio;
    if (Width < 0 || Height < 0 || shape.DeviceCoord(Width) != FWidth ||
        shape.DeviceCoord(Height) != FHeight)
      return false;
    FRatio = Ratio;
    FLogicalWidth = Width;
    FLogicalHeight = Height;
    return true;
  }
  // Copies what fits of Source to the top-left corner, device pixel for device pixel.
  void CopyCorner(const TPixels& Source) {
    const int w = std::min(FWidth, Source.FWidth), h = std::min(FHeight, Source.FHeight);
    for (int y = 0; y < h; ++y) std::copy_n(Source.Line(y), w, Line(y));
  }

 private:
  std::size_t Stride() const { return static_cast<std::size_t>(FWidth); }

  double FRatio = 1;
  int FLogicalWidth = 0;
  int FLogicalHeight = 0;
  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FData;
};
