#pragma once
// What the view draws with: a few plain shapes for its own parts, and the page, which the
// drawing container paints in its own way. The toolkit's painter stands behind it (qt/).

#include <litehtml/litehtml.h>

#include <vector>

#include "platform/vcl/Types.h"

class WebPainter {
 public:
  virtual ~WebPainter() = default;
  virtual void FillRect(const TRect& R, TColor Color) = 0;
  // A one-pixel frame along the inside of R.
  virtual void FrameRect(const TRect& R, TColor Color) = 0;
  virtual void FillPolygon(const std::vector<TPoint>& Points, TColor Color) = 0;
  // Draws Doc with its origin at (X, Y), within Area (which clips the drawing); Visible is
  // the part of the painter's area the page is asked to draw.
  virtual void DrawPage(litehtml::document& Doc, int X, int Y, const TRect& Area,
                        const TRect& Visible) = 0;
};
