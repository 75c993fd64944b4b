#include "tools/articles/ElementPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "elements/FamilyColours.h"
#include "elements/TableLayout.h"

namespace {

QColor ToQColor(TColor color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

const QColor kCellText = ToQColor(CellTextColor);
const QColor kCellFrame = ToQColor(CellBorderColor);
const QColor kWhite{255, 255, 255};  // the cells' back and the pictures' ground

struct FamilyColours {
  QColor Ink;
  QColor Tint;
};

// The colours a lit cell of each family shows in the table.
FamilyColours ColoursOf(int family) {
  const TFamilyColours colours = ColoursOfFamily(family);
  return {ToQColor(colours.Ink), ToQColor(colours.Tint)};
}

QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Text placed by the top of its line box, as the table's cells place theirs.
void TextAt(QPainter& p, double x, double y, const QString& text, const QFont& font) {
  p.setFont(font);
  p.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), text);
}

// Antialiased edges give thousands of colours, yet each is a mix of two of the few colours the
// picture is drawn in. A table of such mixes, eight steps per pair, holds every pixel to
// within a shade the eye cannot tell apart, and an 8-bit PNG is a fraction of the size.
QImage QuantizeToMixes(const QImage& image, const QList<QRgb>& bases) {
  if (bases.isEmpty()) return image.convertToFormat(QImage::Format_Indexed8);
  QList<QRgb> table = bases;
  constexpr int kSteps = 8;
  for (int i = 0; i < bases.size(); ++i)
    for (int j = i + 1; j < bases.size(); ++j)
      for (int s = 1; s < kSteps && table.size() < 256; ++s) {
        QColor a(bases[i]), b(bases[j]);
        auto mix = [&](int ca, int cb) {
          return (ca * (kSteps - s) + cb * s + kSteps / 2) / kSteps;
        };
        table.append(
            qRgb(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
      }

  QImage out(image.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  QHash<QRgb, uchar> nearest;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* line = out.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      auto found = nearest.constFind(in[x]);
      if (found == nearest.cend()) {
        int best = 0;
        long bestDistance = -1;
        for (int k = 0; k < table.size(); ++k) {
          long dr = qRed(in[x]) - qRed(table[k]);
          long dg = qGreen(in[x]) - qGreen(table[k]);
          long db = qBlue(in[x]) - qBlue(table[k]);
          long d = dr * dr + dg * dg + db * db;
          if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = k;
          }
        }
        found = nearest.insert(in[x], static_cast<uchar>(best));
      }
      line[x] = *found;
    }
  }
  return out;
}

// A white picture of w x h logical pixels at the ratio, ready to be drawn in logical ones.
QImage Canvas(int w, int h, int ratio) {
  ratio = std::max(ratio, 1);
  QImage image(w * ratio, h * ratio, QImage::Format_RGB32);
  if (ratio != 1) image.setDevicePixelRatio(ratio);
  image.fill(kWhite);
  return image;
}

}  // namespace

ElementPicture DrawElementCell(const TElementInfo& element, int scale, int ratio) {
  scale = std::max(scale, 1);
  const int w = 50 * scale;
  const int h = 30 * scale;
  const int marginX = 3 * scale;
  const int marginY = 1 * scale;

  QImage image = Canvas(w, h, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The table's one-pixel frame, enlarged with the rest of the cell.
  p.fillRect(0, 0, w, scale, kCellFrame);
  p.fillRect(0, h - scale, w, scale, kCellFrame);
  p.fillRect(0, 0, scale, h, kCellFrame);
  p.fillRect(w - scale, 0, scale, h, kCellFrame);
  p.setPen(kCellText);

  const QFont numberFont = PixelFont(11 * scale, false);
  const QFont symbolFont = PixelFont(16 * scale, true);
  const QFontMetricsF nm(numberFont);
  const QFontMetricsF sm(symbolFont);
  const QString number = QString::number(element.Number);
  const QString symbol = QString::fromUtf8(element.Symbol);
  const double ws = sm.horizontalAdvance(symbol);
  const double hs = sm.height();

  if (element.Subgroup != 0) {
    TextAt(p, w - nm.horizontalAdvance(number) - marginX, marginY, number, numberFont);
    TextAt(p, marginX, h - hs - marginY, symbol, symbolFont);
  } else {
    TextAt(p, marginX, marginY, number, numberFont);
    TextAt(p, w - ws - marginX, h - hs - marginY, symbol, symbolFont);
    const QString mark = QString::fromUtf8(element.Mark);
    if (!mark.isEmpty()) {
      // The mark takes 0.7 of the symbol's 12 points, rounded: 8 points, regular.
      const QFont markFont = PixelFont(static_cast<int>(std::lround(scale * 16 * 8 / 12.0)), false);
      const double wm = QFontMetricsF(markFont).horizontalAdvance(mark);
      TextAt(p, w - ws - wm - 2 * scale, h - hs - marginY, mark, markFont);
    }
  }
  return {image, {kWhite.rgb(), kCellFrame.rgb(), kCellText.rgb()}};
}

ElementPicture DrawShellDiagram(const TElementInfo& element, const std::vector<int>& shells,
                                int ratio) {
  const int count = static_cast<int>(shells.size());
  const double nucleus = 20;
  // Few shells get room to breathe; seven still fit the same square as five.
  const double spacing = std::clamp(84.0 / std::max(count, 1), 12.0, 18.0);
  const double outer = nucleus + spacing * count;
  const int size = 2 * static_cast<int>(std::ceil(outer + 6));
  const double c = size / 2.0;
  const FamilyColours family = ColoursOf(element.Family);

  QImage image = Canvas(size, size, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const QFont labelFont = PixelFont(10, false);
  const QFontMetricsF lm(labelFont);
  const double dot = std::min(2.6, spacing * 0.2);

  for (int k = 0; k < count; ++k) {
    const double r = nucleus + spacing * (k + 1);
    p.setPen(QPen(kCellFrame, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c, c), r, r);

    // The count sits on the ring at twelve o'clock; the electrons share the rest of it.
    const int electrons = shells[static_cast<std::size_t>(k)];
    const QString label = QString::number(electrons);
    const double lw = lm.horizontalAdvance(label) + 4;
    const double lh = lm.height();
    const QRectF box(c - lw / 2, c - r - lh / 2, lw, lh);
    p.fillRect(box, kWhite);
    p.setPen(kCellText);
    p.setFont(labelFont);
    p.drawText(box, Qt::AlignCenter, label);

    const double gap = (lw / 2 + 3) / r;
    p.setPen(Qt::NoPen);
    p.setBrush(family.Ink);
    for (int i = 0; i < electrons; ++i) {
      const double a = gap + (2 * std::numbers::pi - 2 * gap) * (i + 0.5) / electrons;
      p.drawEllipse(QPointF(c + r * std::sin(a), c - r * std::cos(a)), dot, dot);
    }
  }

  p.setPen(QPen(family.Ink, 1.5));
  p.setBrush(family.Tint);
  p.drawEllipse(QPointF(c, c), nucleus, nucleus);
  p.setPen(kCellText);
  p.setFont(PixelFont(15, true));
  p.drawText(QRectF(c - nucleus, c - nucleus, 2 * nucleus, 2 * nucleus), Qt::AlignCenter,
             QString::fromUtf8(element.Symbol));
  return {image,
          {kWhite.rgb(), kCellFrame.rgb(), kCellText.rgb(), family.Ink.rgb(), family.Tint.rgb()}};
}

ElementPicture DrawTablePlace(const TElementInfo& element, int ratio) {
  // The window's own cell bounds, scaled down: the picture shows the table as the reader knows
  // it, foot rows and the gap above them included.
  constexpr double kScale = 0.4;
  constexpr int kMargin = 2;
  TRect all = CellBounds(1);
  for (int n = 2; n <= ElementCount; ++n) {
    const TRect r = CellBounds(n);
    all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
           std::max(all.Bottom, r.Bottom)};
  }
  // Edges in the image's own pixels, rounded there: at 2x the cells fall on the finer grid.
  ratio = std::max(ratio, 1);
  auto at = [&](int v, int from, int r) { return (kMargin + (v - from) * kScale) * r; };
  auto x = [&](int v) { return static_cast<int>(std::lround(at(v, all.Left, ratio))); };
  auto y = [&](int v) { return static_cast<int>(std::lround(at(v, all.Top, ratio))); };
  const int width = static_cast<int>(std::lround(at(all.Right, all.Left, 1))) + kMargin;
  const int height = static_cast<int>(std::lround(at(all.Bottom, all.Top, 1))) + kMargin;

  QImage image = Canvas(width, height, ratio);
  QPainter p(&image);
  p.scale(1.0 / ratio, 1.0 / ratio);
  const int line = ratio;  // one pixel of the 1x picture
  QList<QRgb> inks = {kWhite.rgb(), kCellFrame.rgb()};
  for (int family = efS; family <= efF; ++family) {
    inks.append(ColoursOf(family).Ink.rgb());
    inks.append(ColoursOf(family).Tint.rgb());
  }
  for (int n = 1; n <= ElementCount; ++n) {
    const TRect r = CellBounds(n);
    // Neighbours share an edge in the window; a pixel of white keeps them apart here.
    const QRect cell(x(r.Left), y(r.Top), x(r.Right) - x(r.Left) - line,
                     y(r.Bottom) - y(r.Top) - line);
    const FamilyColours c = ColoursOf(ElementTable(n).Family);
    p.fillRect(cell, n == element.Number ? c.Ink : c.Tint);
  }
  const TRect own = CellBounds(element.Number);
  if (!own.IsEmpty()) {
    const QRect frame(x(own.Left) - line, y(own.Top) - line, x(own.Right) - x(own.Left) + line,
                      y(own.Bottom) - y(own.Top) + line);
    // Filled sides, not a pen: a one-pixel pen at 2x would straddle the frame's edge.
    p.fillRect(frame.left(), frame.top(), frame.width(), line, kCellFrame);
    p.fillRect(frame.left(), frame.bottom() + 1 - line, frame.width(), line, kCellFrame);
    p.fillRect(frame.left(), frame.top(), line, frame.height(), kCellFrame);
    p.fillRect(frame.right() + 1 - line, frame.top(), line, frame.height(), kCellFrame);
  }
  return {image, inks};
}

bool SavePicture(const ElementPicture& picture, const QString& fileName, QString* error) {
  QImage out = QuantizeToMixes(picture.Image.convertToFormat(QImage::Format_RGB32), picture.Inks);

  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QImageWriter writer(&file, "png");
  writer.setQuality(0);  // the smallest file zlib can make
  if (!writer.write(out)) {
    if (error) *error = writer.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
