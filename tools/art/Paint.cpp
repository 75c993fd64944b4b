#include "tools/art/Paint.h"

#include <cmath>

#include <QFontMetrics>
#include <QPainterPath>
#include <QStringList>

#include "tools/art/Palette.h"
#include "tools/art/WindowLayout.h"

namespace art {

int DeviceCoord(int logical, double ratio) {
  if (ratio == 1) return logical;
  return static_cast<int>(std::floor(logical * ratio + 0.5));
}

QSize DeviceSize(QSize logical, double ratio) {
  return {DeviceCoord(logical.width(), ratio), DeviceCoord(logical.height(), ratio)};
}

Canvas::Canvas(QImage& image, double ratio, QPoint origin) : ratio_(ratio), origin_(origin) {
  painter_.begin(&image);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

int Canvas::X(int logical) const {
  return DeviceCoord(origin_.x() + logical, ratio_) - DeviceCoord(origin_.x(), ratio_);
}

int Canvas::Y(int logical) const {
  return DeviceCoord(origin_.y() + logical, ratio_) - DeviceCoord(origin_.y(), ratio_);
}

QRect Canvas::Device(const QRect& logical) const {
  return QRect(QPoint(X(logical.left()), Y(logical.top())),
               QPoint(X(logical.right() + 1) - 1, Y(logical.bottom() + 1) - 1));
}

QTransform Canvas::Logical() const {
  const double dx = origin_.x() * ratio_ - DeviceCoord(origin_.x(), ratio_);
  const double dy = origin_.y() * ratio_ - DeviceCoord(origin_.y(), ratio_);
  return QTransform(ratio_, 0, 0, ratio_, dx, dy);
}

QFont UiFont(int pixelSize, bool bold) {
  QFont font;
  // Liberation Sans has Arial's metrics, which the program's own labels are mapped to;
  // DejaVu Sans is there for any glyph it might lack.
  font.setFamilies(QStringList{"Liberation Sans", "DejaVu Sans"});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  auto channel = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                channel(a.blue(), b.blue()));
}

double Luminance(const QColor& c) {
  return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

QImage Picture(QSize size, const QColor& ground, double ratio,
               const std::function<void(Canvas&)>& draw) {
  QImage image(DeviceSize(size, ratio), QImage::Format_RGB32);
  image.fill(ground);
  {
    Canvas c(image, ratio);
    draw(c);
  }
  return image;
}

void Fill(Canvas& c, const QRect& r, const QColor& colour) {
  c.Painter().fillRect(c.Device(r), colour);
}

void FillVertical(Canvas& c, const QRect& r, const QColor& top, const QColor& bottom) {
  const int rows = r.height();
  for (int i = 0; i < rows; ++i) {
    const double t = rows > 1 ? static_cast<double>(i) / (rows - 1) : 0.0;
    Fill(c, QRect(r.left(), r.top() + i, r.width(), 1), Mix(top, bottom, t));
  }
}

void Frame(Canvas& c, const QRect& r, const QColor& colour) {
  HLine(c, r.left(), r.right(), r.top(), colour);
  HLine(c, r.left(), r.right(), r.bottom(), colour);
  VLine(c, r.left(), r.top(), r.bottom(), colour);
  VLine(c, r.right(), r.top(), r.bottom(), colour);
}

void HLine(Canvas& c, int x1, int x2, int y, const QColor& colour) {
  Fill(c, QRect(QPoint(x1, y), QPoint(x2, y)), colour);
}

void VLine(Canvas& c, int x, int y1, int y2, const QColor& colour) {
  Fill(c, QRect(QPoint(x, y1), QPoint(x, y2)), colour);
}

namespace {

// At 1x a 1-px pen on r's edge pixel centres draws the outline.
void PenBox(QPainter& p, const QRect& r, double radius, const QBrush& fill, const QColor& outline) {
  const QRectF centres = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(outline.isValid() ? QPen(outline, 1.0) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(centres, radius, radius);
}

// At other ratios an edge pixel is one or two device pixels wide, which no pen width fits:
// the outline is the box in its colour, the fill the box one logical pixel in laid over it.
// The corners keep the radii of the pen's outer and inner edges at 1x.
void LayeredBox(Canvas& c, const QRect& r, double radius, const QBrush& fill,
                const QColor& outline) {
  QPainter& p = c.Painter();
  const double k = c.Ratio();
  QBrush brush = fill;
  brush.setTransform(c.Logical());
  p.setPen(Qt::NoPen);
  if (outline.isValid()) {
    p.setBrush(outline);
    p.drawRoundedRect(QRectF(c.Device(r)), (radius + 0.5) * k, (radius + 0.5) * k);
  }
  p.setBrush(brush);
  p.drawRoundedRect(QRectF(c.Device(r.adjusted(1, 1, -1, -1))), (radius - 0.5) * k,
                    (radius - 0.5) * k);
}

}  // namespace

void RoundedBox(Canvas& c, const QRect& r, double radius, const QBrush& fill,
                const QColor& outline) {
  c.Painter().save();
  if (c.Ratio() == 1)
    PenBox(c.Painter(), r, radius, fill, outline);
  else
    LayeredBox(c, r, radius, fill, outline);
  c.Painter().restore();
}

void Stroke(Canvas& c, const QLineF& line, const QPen& pen) {
  QPainter& p = c.Painter();
  p.save();
  p.setWorldTransform(c.Logical());
  p.setPen(pen);
  p.drawLine(line);
  p.restore();
}

void Text(Canvas& c, const QRect& r, int flags, const QString& text, const QFont& font,
          const QColor& colour, double letterSpacing, const QTransform& place) {
  QFont f = font;
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  // The text is laid out in logical pixels, where the 1x picture places it, and its glyphs
  // are drawn at the device size. Advances hinted to whole logical pixels would leave uneven
  // gaps at 1.5x; the typeface's own advances keep them even, at the price of text a little
  // narrower than the hinted 1x text.
  if (c.Ratio() != 1) f.setHintingPreference(QFont::PreferNoHinting);
  QPainter& p = c.Painter();
  p.save();
  p.setWorldTransform(place * c.Logical());
  p.setFont(f);
  p.setPen(colour);
  p.drawText(r, flags, text);
  p.restore();
}

int TextWidth(const QString& text, const QFont& font) {
  return QFontMetrics(font).horizontalAdvance(text);
}

QColor TitleStripColour(int y) {
  if (y == kStripHeight - 1) return QColor(0, 44, 18);  // a dark seam under the strip
  return Mix(kGreenTop, kGreenDeep, static_cast<double>(y) / (kStripHeight - 2));
}

void TitleStrip(Canvas& c, int width) {
  for (int y = 0; y < kStripHeight; ++y) HLine(c, 0, width - 1, y, TitleStripColour(y));
}

QImage MakeStrip(QSize slice, double ratio, const std::function<void(Canvas&, QSize)>& ground,
                 const SlicePainter& drawSlice) {
  const QSize whole(slice.width() * kStateCount, slice.height());
  QImage strip(DeviceSize(whole, ratio), QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter out(&strip);
  for (int s = 0; s < kStateCount; ++s) {
    const QPoint origin(s * slice.width(), 0);
    const int left = DeviceCoord(origin.x(), ratio);
    const int right = DeviceCoord(origin.x() + slice.width(), ratio);
    QImage one(right - left, strip.height(), QImage::Format_RGB32);
    {
      Canvas c(one, ratio, origin);
      ground(c, slice);
      drawSlice(c, static_cast<TImageButtonState>(s));
    }
    out.drawImage(left, 0, one);
  }
  return strip;
}

}  // namespace art
