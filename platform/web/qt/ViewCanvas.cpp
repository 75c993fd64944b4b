#include "platform/web/ViewCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/vcl/private/Surface.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/web/qt/QtWebPainter.h"

namespace {

// At a ratio other than 1 the clip's edges go to the device pixels the layer starts its
// logical ones at, so that the view neither leaves nor overdraws a device pixel of the
// controls beside it.
QPainterPath DeviceAlignedClip(const TRegion& Clip, const TPixels& Pixels) {
  const double ratio = Pixels.Ratio();
  QPainterPath path;
  Clip.ForEachRect([&](const TRect& r) {
    const TRect d = Pixels.DeviceRect(r);
    path.addRect(QRectF(d.Left / ratio, d.Top / ratio, d.Width() / ratio, d.Height() / ratio));
  });
  return path;
}

}  // namespace

void PaintOnWindowCanvas(TCanvas& Canvas, int Width, int Height, const std::vector<TRect>& Covered,
                         const std::function<void(WebPainter& P, const TRect& Clip)>& Draw) {
  CanvasSurface& s = Canvas.Surface();
  TPixels* pixels = s.Target ? s.Target() : nullptr;
  if (!pixels || pixels->IsNull()) return;
  const TPoint origin = s.Origin ? s.Origin() : TPoint{};
  TRegion clip = s.EffectiveClip() & Bounds(origin.X, origin.Y, Width, Height);
  for (const TRect& r : Covered) clip -= r;
  if (clip.IsEmpty()) return;
  const TRect bounds = clip.BoundsRect();
  {
    QPainter p(&qtbackend::ImageOf(*pixels));
    if (pixels->Ratio() == 1) {
      p.setClipRegion(qtbackend::ToQRegion(clip));
      p.translate(origin.X, origin.Y);
    } else {
      // The view's own origin on a whole device pixel: the page is then drawn as it is on an
      // image of its own at this ratio, wherever the view stands on the form.
      p.setClipPath(DeviceAlignedClip(clip, *pixels));
      p.translate(pixels->DeviceCoord(origin.X) / pixels->Ratio(),
                  pixels->DeviceCoord(origin.Y) / pixels->Ratio());
    }
    QtWebPainter painter(p);
    Draw(painter, OffsetRect(bounds, -origin.X, -origin.Y));
  }
  if (s.Changed) s.Changed(bounds);
}
