#include "tools/art/Paint.h"

#include <QFontMetrics>
#include <QStringList>

#include "tools/art/Palette.h"
#include "tools/art/WindowLayout.h"

namespace art {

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

QImage NewPicture(QSize size, const QColor& ground) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(ground);
  return image;
}

void BeginPainter(QPainter& p, QImage& image) {
  p.begin(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
}

void FillVertical(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom) {
  const int rows = r.height();
  for (int i = 0; i < rows; ++i) {
    const double t = rows > 1 ? static_cast<double>(i) / (rows - 1) : 0.0;
    p.fillRect(QRect(r.left(), r.top() + i, r.width(), 1), Mix(top, bottom, t));
  }
}

void Frame(QPainter& p, const QRect& r, const QColor& colour) {
  HLine(p, r.left(), r.right(), r.top(), colour);
  HLine(p, r.left(), r.right(), r.bottom(), colour);
  VLine(p, r.left(), r.top(), r.bottom(), colour);
  VLine(p, r.right(), r.top(), r.bottom(), colour);
}

void HLine(QPainter& p, int x1, int x2, int y, const QColor& colour) {
  p.fillRect(QRect(QPoint(x1, y), QPoint(x2, y)), colour);
}

void VLine(QPainter& p, int x, int y1, int y2, const QColor& colour) {
  p.fillRect(QRect(QPoint(x, y1), QPoint(x, y2)), colour);
}

void RoundedBox(QPainter& p, const QRect& r, double radius, const QBrush& fill,
                const QColor& outline) {
  const QRectF centres = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  p.save();
  p.setPen(outline.isValid() ? QPen(outline, 1.0) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(centres, radius, radius);
  p.restore();
}

void Text(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font,
          const QColor& colour, double letterSpacing) {
  QFont f = font;
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  p.save();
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

void TitleStrip(QPainter& p, int width) {
  for (int y = 0; y < kStripHeight; ++y) HLine(p, 0, width - 1, y, TitleStripColour(y));
}

QImage MakeStrip(QSize slice, const std::function<void(QPainter&, QSize)>& ground,
                 const SlicePainter& drawSlice) {
  QImage strip(slice.width() * kStateCount, slice.height(), QImage::Format_RGB32);
  strip.fill(Qt::white);
  for (int s = 0; s < kStateCount; ++s) {
    QImage one(slice, QImage::Format_RGB32);
    QPainter p;
    BeginPainter(p, one);
    ground(p, slice);
    drawSlice(p, static_cast<TImageButtonState>(s));
    p.end();
    QPainter out(&strip);
    out.drawImage(s * slice.width(), 0, one);
  }
  return strip;
}

}  // namespace art
