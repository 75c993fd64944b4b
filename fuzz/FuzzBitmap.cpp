// Any bytes as a window-art file: the BMP loader either gives a picture that can be drawn
// or raises the invalid-image error, and leaves a bitmap it refused as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/qt/QtToolkit.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // The pictures are decoded by the program's own toolkit: the null one decodes none.
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(MakeQtToolkit());
    return true;
  }();
  (void)started;
  const std::string file = fuzzsupport::WriteInput("picture.bmp", Data, Size);

  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  bitmap.Canvas().Brush().Color = RGB(10, 20, 30);
  bitmap.Canvas().FillRect(Rect(0, 0, 3, 2));
  try {
    bitmap.LoadFromFile(file);
  } catch (const EInvalidGraphic&) {
    Check(bitmap.Width() == 3 && bitmap.Height() == 2, "a refused file changed the size");
    Check(bitmap.Canvas().Pixel(2, 1) == RGB(10, 20, 30), "a refused file changed the pixels");
    return 0;
  }
  Check(!bitmap.Empty(), "a loaded picture has no pixels");
  // The corners are where a wrong row length or a short last row would show first.
  const int right = bitmap.Width() - 1;
  const int bottom = bitmap.Height() - 1;
  (void)bitmap.Canvas().Pixel(0, 0);
  (void)bitmap.Canvas().Pixel(right, bottom);

  // Drawn as the controls draw their art: a corner of it onto a small surface of their own.
  TBitmap target;
  target.SetSize(8, 8);
  target.Canvas().Draw(-right / 2, -bottom / 2, bitmap);
  target.Canvas().CopyRect(Rect(0, 0, 4, 4), bitmap.Canvas(), Rect(0, 0, 4, 4));
  return 0;
}
