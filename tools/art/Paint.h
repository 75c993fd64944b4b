#pragma once
// Small drawing helpers shared by all pictures: fonts, straight-edged fills done pixel by
// pixel, and rounded shapes placed on pixel centres so their straight edges stay crisp.

#include <functional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "controls/ImageButtonState.h"

namespace art {

// The four pictures of a button strip, left to right, in the order of the button's states.
inline constexpr int kStateCount = ibsDisabled + 1;

QFont UiFont(int pixelSize, bool bold = false);

QColor Mix(const QColor& a, const QColor& b, double t);  // t = 0 gives a, 1 gives b
double Luminance(const QColor& c);                       // 0..255, Rec. 601 weights

// A 24-bit image ready to be drawn on; one painter setup for every picture.
QImage NewPicture(QSize size, const QColor& ground);
void BeginPainter(QPainter& p, QImage& image);

void FillVertical(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom);
void Frame(QPainter& p, const QRect& r, const QColor& colour);  // 1 px, inside r
void HLine(QPainter& p, int x1, int x2, int y, const QColor& colour);
void VLine(QPainter& p, int x, int y1, int y2, const QColor& colour);

// A rounded box covering the pixels of r: the 1-px outline runs on the pixel centres of r's
// edge pixels, so its straight parts are exactly one pixel wide.
void RoundedBox(QPainter& p, const QRect& r, double radius, const QBrush& fill,
                const QColor& outline);

// Text in a rectangle with the given alignment; letterSpacing in pixels.
void Text(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font,
          const QColor& colour, double letterSpacing = 0);
int TextWidth(const QString& text, const QFont& font);

// The title strip both windows share, over the full width of an image.
void TitleStrip(QPainter& p, int width);
QColor TitleStripColour(int y);

// Four slices side by side, each drawn by drawSlice in its own coordinates over ground.
using SlicePainter = std::function<void(QPainter&, TImageButtonState)>;
QImage MakeStrip(QSize slice, const std::function<void(QPainter&, QSize)>& ground,
                 const SlicePainter& drawSlice);

}  // namespace art
