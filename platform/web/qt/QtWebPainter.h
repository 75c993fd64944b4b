#pragma once
// The view's painter over a QPainter: the back buffer, a printed sheet, a whole-page image.

#include "platform/web/WebPainter.h"

class QPainter;

class QtWebPainter : public WebPainter {
 public:
  explicit QtWebPainter(QPainter& P) : FPainter(P) {}
  void FillRect(const TRect& R, TColor Color) override;
  void FrameRect(const TRect& R, TColor Color) override;
  void FillPolygon(const std::vector<TPoint>& Points, TColor Color) override;
  void DrawPage(litehtml::document& Doc, int X, int Y, const TRect& Area,
                const TRect& Visible) override;

 private:
  QPainter& FPainter;
};
