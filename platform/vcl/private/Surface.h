#pragma once
// What a canvas draws on. Only the layer's own sources include this: it is where the
// program's canvases meet Qt's images.

#include <QFont>
#include <QImage>
#include <QRegion>

#include <functional>
#include <vector>

#include "platform/vcl/Graphics.h"

struct CanvasSurface {
  // The image drawn on, resolved at each use (a bitmap allocates its pixels lazily; a
  // control's window may have been given a new back buffer).
  std::function<QImage*()> Target;
  // Where the canvas's (0, 0) lies in the image, and the part of the image it may draw on.
  std::function<QPoint()> Origin;
  std::function<QRegion()> BaseClip;
  // Told of every area drawn, in image coordinates (a window shows it on screen).
  std::function<void(const QRect&)> Changed;

  // Set by the paint cycle to the area being painted.
  bool Painting = false;
  QRegion PaintClip;

  QRegion Excluded;  // image coordinates
  struct Saved {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    QRegion Excluded;
  };
  std::vector<Saved> Stack;

  QRegion EffectiveClip() const;
};

QFont ToQFont(const TFont& Font);
inline QColor ToQColor(TColor C) {
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}
inline TColor FromQRgb(QRgb C) {
  return RGB(qRed(C), qGreen(C), qBlue(C));
}
inline QRect ToQRect(const TRect& R) {
  return QRect(R.Left, R.Top, R.Width(), R.Height());
}
inline TRect FromQRect(const QRect& R) {
  return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
}

struct TBitmap::Image {
  QImage Pixels;
};
