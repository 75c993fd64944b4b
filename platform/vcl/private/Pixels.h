#pragma once
// Pixels in memory, 32 bits each as 0xFFRRGGBB, rows top to bottom with no gap between them:
// a bitmap's picture and a window's back buffer. The toolkit draws on them where they lie.

#include <algorithm>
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
  TPixels(int Width, int Height, TColor Fill)
      : FWidth(std::max(0, Width)),
        FHeight(std::max(0, Height)),
        FData(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight),
              PixelOfColor(Fill)) {}

  bool IsNull() const { return FData.empty(); }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect Rect() const { return {0, 0, FWidth, FHeight}; }
  std::uint32_t* Line(int Y) { return FData.data() + static_cast<std::size_t>(Y) * Stride(); }
  const std::uint32_t* Line(int Y) const {
    return FData.data() + static_cast<std::size_t>(Y) * Stride();
  }
  // The colour at (X, Y); black outside the picture.
  TColor Pixel(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clBlack;
    return ColorOfPixel(Line(Y)[X]);
  }
  // Copies what fits of Source to the top-left corner.
  void CopyCorner(const TPixels& Source) {
    const int w = std::min(FWidth, Source.FWidth), h = std::min(FHeight, Source.FHeight);
    for (int y = 0; y < h; ++y) std::copy_n(Source.Line(y), w, Line(y));
  }

 private:
  std::size_t Stride() const { return static_cast<std::size_t>(FWidth); }

  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FData;
};
