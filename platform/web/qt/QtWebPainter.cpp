#include "platform/web/qt/QtWebPainter.h"

#include <QPainter>
#include <QPolygon>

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
  FPainter.fillRect(RectOf(R), ColorOf(Color));
}

void QtWebPainter::FrameRect(const TRect& R, TColor Color) {
  FPainter.setPen(ColorOf(Color));
  FPainter.setBrush(Qt::NoBrush);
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
  FPainter.save();
  FPainter.setClipRect(RectOf(Area), Qt::IntersectClip);
  // The engine compares the clip with boxes already moved by the offset given.
  litehtml::position clip(Visible.Left, Visible.Top, Visible.Width(), Visible.Height());
  Doc.draw(PainterHandle(&FPainter), X, Y, &clip);
  FPainter.restore();
}
