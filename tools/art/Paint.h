#pragma once
// Small drawing helpers shared by all pictures: fonts, straight-edged fills done pixel by
// pixel, and rounded shapes whose straight edges stay crisp.
//
// Every picture is drawn at a device pixel ratio (1, 1.5, 2) from the same code. That code
// speaks logical pixels, as the windows do; the helpers put a logical pixel X on the device
// pixels DeviceCoord(X) .. DeviceCoord(X + 1) - 1, the rounding the program's layer uses, so
// a one-pixel line stays on whole device pixels and meets its neighbours without a gap.
// Text, curves and diagonals are drawn at the device resolution itself.

#include <functional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTransform>

#include "controls/ImageButtonState.h"

namespace art {

// The four pictures of a button strip, left to right, in the order of the button's states.
inline constexpr int kStateCount = ibsDisabled + 1;

int DeviceCoord(int logical, double ratio);
QSize DeviceSize(QSize logical, double ratio);

// A painter on a picture of the logical area that starts at origin, at ratio device pixels
// per logical one. Coordinates given to the helpers are the area's own logical ones.
class Canvas {
 public:
  Canvas(QImage& image, double ratio, QPoint origin = {});
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() { painter_.end(); }

  QPainter& Painter() { return painter_; }
  double Ratio() const { return ratio_; }
  int X(int logical) const;  // the device column where a logical column starts
  int Y(int logical) const;
  QRect Device(const QRect& logical) const;  // the device pixels covering a logical rectangle
  QTransform Logical() const;                // logical to device, unrounded

 private:
  QPainter painter_;
  double ratio_;
  QPoint origin_;
};

QFont UiFont(int pixelSize, bool bold = false);

QColor Mix(const QColor& a, const QColor& b, double t);  // t = 0 gives a, 1 gives b
double Luminance(const QColor& c);                       // 0..255, Rec. 601 weights

// A 24-bit picture of a logical size at a ratio, filled with ground and then drawn on.
QImage Picture(QSize size, const QColor& ground, double ratio,
               const std::function<void(Canvas&)>& draw);

void Fill(Canvas& c, const QRect& r, const QColor& colour);
void FillVertical(Canvas& c, const QRect& r, const QColor& top, const QColor& bottom);
void Frame(Canvas& c, const QRect& r, const QColor& colour);  // 1 px, inside r
void HLine(Canvas& c, int x1, int x2, int y, const QColor& colour);
void VLine(Canvas& c, int x, int y1, int y2, const QColor& colour);

// A rounded box covering the pixels of r with a 1-px outline inside r, whose straight parts
// cover exactly r's edge pixels. A gradient fill is given in logical coordinates.
void RoundedBox(Canvas& c, const QRect& r, double radius, const QBrush& fill,
                const QColor& outline);

// A straight stroke in logical coordinates, at the device resolution.
void Stroke(Canvas& c, const QLineF& line, const QPen& pen);

// Text in a rectangle with the given alignment; letterSpacing in logical pixels. place moves
// the rectangle's coordinates before they reach the picture (turned text).
void Text(Canvas& c, const QRect& r, int flags, const QString& text, const QFont& font,
          const QColor& colour, double letterSpacing = 0, const QTransform& place = {});
int TextWidth(const QString& text, const QFont& font);  // logical pixels

// The title strip both windows share, over the full width of a picture.
void TitleStrip(Canvas& c, int width);
QColor TitleStripColour(int y);

// Four slices side by side, each drawn by drawSlice in its own logical coordinates over
// ground. Slice i covers the strip's device columns DeviceCoord(i * w) .. DeviceCoord((i + 1)
// * w) - 1, where a button of the layer takes it from.
using SlicePainter = std::function<void(Canvas&, TImageButtonState)>;
QImage MakeStrip(QSize slice, double ratio, const std::function<void(Canvas&, QSize)>& ground,
                 const SlicePainter& drawSlice);

}  // namespace art
