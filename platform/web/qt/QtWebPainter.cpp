/*
 * Draws the view's rectangles, polygons and pages through a borrowed QPainter. At a pixel ratio of
 * 1 the logical coordinates go straight to Qt; at another, rectangles and the page's clip are
 * first fitted to whole device pixels through DeviceGrid. Polygons take the same path at both.
 */
#include "platform/web/qt/QtWebPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

#include "platform/web/qt/DeviceGrid.h"
#include "platform/web/qt/QtWebContainer.h"

namespace {

QColor ColorOf(TColor C) {
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

QRect RectOf(const TRect& R) {
  return QRect(R.Left, R.Top, R.Width(), R.Height());
}

}  // namespace

void QtWebPainter::FillRect(const TRect& R, TColor Color) {
  if (webgrid::RatioOf(FPainter) != 1) {
    const QRect device = webgrid::DeviceGrid(FPainter).Rect(RectOf(R));
    webgrid::DeviceSpace space(FPainter);
    FPainter.fillRect(device, ColorOf(Color));
    return;
  }
  FPainter.fillRect(RectOf(R), ColorOf(Color));
}

void QtWebPainter::FrameRect(const TRect& R, TColor Color) {
  if (webgrid::RatioOf(FPainter) != 1) {
    // Four sides of the same whole number of device pixels along the inside of R.
    const webgrid::DeviceGrid grid(FPainter);
    const QRect d = grid.Rect(RectOf(R));
    // A frame thinner than its line is filled, not overdrawn: with a line of 2 and a height of 1,
    // the line becomes 1. An empty rectangle gives 0 or less and draws nothing.
    const int line = std::min({grid.Width(1), d.width(), d.height()});
    if (line <= 0) return;
    webgrid::DeviceSpace space(FPainter);
    const QColor c = ColorOf(Color);
    FPainter.fillRect(QRect(d.left(), d.top(), d.width(), line), c);
    FPainter.fillRect(QRect(d.left(), d.bottom() + 1 - line, d.width(), line), c);
    FPainter.fillRect(QRect(d.left(), d.top(), line, d.height()), c);
    FPainter.fillRect(QRect(d.right() + 1 - line, d.top(), line, d.height()), c);
    return;
  }
  FPainter.setPen(ColorOf(Color));
  FPainter.setBrush(Qt::NoBrush);
  // An outline one pixel wide reaches a pixel beyond the width and height given, so both are cut
  // by one to keep it inside R.
  FPainter.drawRect(RectOf(R).adjusted(0, 0, -1, -1));
}

void QtWebPainter::FillPolygon(const std::vector<TPoint>& Points, TColor Color) {
  QPolygon polygon;
  for (const TPoint& p : Points) polygon << QPoint(p.X, p.Y);
  FPainter.setPen(Qt::NoPen);
  FPainter.setBrush(ColorOf(Color));
  FPainter.drawPolygon(polygon);
  FPainter.setBrush(Qt::NoBrush);
}

void QtWebPainter::DrawPage(litehtml::document& Doc, int X, int Y, const TRect& Area,
                            const TRect& Visible) {
  // The saved state confines the clip to this page. Intersecting narrows a clip the caller has
  // already set, where replacing it would let the page draw outside.
  FPainter.save();
  if (webgrid::RatioOf(FPainter) != 1) {
    const webgrid::DeviceGrid grid(FPainter);
    QPainterPath area;
    area.addRect(grid.Logical(grid.Rect(RectOf(Area))));
    FPainter.setClipPath(area, Qt::IntersectClip);
  } else {
    FPainter.setClipRect(RectOf(Area), Qt::IntersectClip);
  }
  // The engine compares the clip with boxes already moved by the offset given.
  litehtml::position clip(Visible.Left, Visible.Top, Visible.Width(), Visible.Height());
  Doc.draw(PainterHandle(&FPainter), X, Y, &clip);
  FPainter.restore();
}
