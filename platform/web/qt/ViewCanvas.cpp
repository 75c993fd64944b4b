#include "platform/web/ViewCanvas.h"

#include <QPainter>

#include "platform/vcl/private/Surface.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/web/qt/QtWebPainter.h"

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
    p.setClipRegion(qtbackend::ToQRegion(clip));
    p.translate(origin.X, origin.Y);
    QtWebPainter painter(p);
    Draw(painter, OffsetRect(bounds, -origin.X, -origin.Y));
  }
  if (s.Changed) s.Changed(bounds);
}
