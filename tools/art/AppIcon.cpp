/*
 * Draws a square, window-shaped icon with four blocks and writes it as PNG files and one SVG.
 * Shapes works out the geometry for a given size as a list of filled outlines in painting order,
 * later ones covering earlier ones. AppIcon paints that list into an image and AppIconSvg turns
 * the same list into markup, so a change in Shapes reaches both forms. WriteAppIcons calls both,
 * creating each folder before the file that goes into it.
 */
#include "tools/art/AppIcon.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "tools/art/Paint.h"
#include "tools/art/Palette.h"

namespace art {
namespace {

// One filled outline; a valid bottom colour makes the fill a vertical gradient from top at
// y = gradientTop to bottom at y = gradientBottom.
struct Shape {
  QPainterPath path;
  QColor top;
  QColor bottom;
  double gradientTop = 0;
  double gradientBottom = 0;
};

// The invalid bottom colour is how AppIcon and AppIconSvg tell a flat fill from a gradient.
Shape Solid(const QPainterPath& path, const QColor& colour) {
  return Shape{path, colour, QColor(), 0, 0};
}

// A rectangle whose two lower corners are rounded: the ground meets the title strip square.
QPainterPath RoundedBelow(const QRectF& r, double radius) {
  QPainterPath p;
  p.moveTo(r.topLeft());
  p.lineTo(r.topRight());
  if (radius <= 0) {
    p.lineTo(r.bottomRight());
    p.lineTo(r.bottomLeft());
  } else {
    const double d = 2 * radius;
    p.lineTo(r.right(), r.bottom() - radius);
    // Qt measures angles counter-clockwise from three o'clock, so a sweep of -90 runs clockwise on
    // screen, from the right side to the bottom edge. The next arc starts there and ends on the
    // left side, which closeSubpath completes.
    p.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    p.lineTo(r.left() + radius, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - d, d, d), -90, -90);
  }
  p.closeSubpath();
  return p;
}

QPainterPath Box(const QRectF& r, double radius) {
  QPainterPath p;
  if (radius > 0)
    p.addRoundedRect(r, radius, radius);
  else
    p.addRect(r);
  return p;
}

// The four letters as outlines on one common baseline, scaled to letterHeight (the height of
// all four together, ascenders and descender included) and each centred on its block.
std::vector<QPainterPath> Letters(const std::vector<QRectF>& blocks, double letterHeight) {
  static const FamilyColours* const kFamilies[] = {&kFamilyS, &kFamilyP, &kFamilyD, &kFamilyF};
  QFont font = UiFont(100, true);
  font.setHintingPreference(QFont::PreferNoHinting);  // outlines, scaled afterwards
  std::vector<QPainterPath> glyphs;
  QRectF together;
  for (const FamilyColours* family : kFamilies) {
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString(QChar(family->letter)));
    // Contours that overlap inside one glyph would cut holes in each other under the default
    // odd-even rule. AppIconSvg writes the rule out with the path.
    glyph.setFillRule(Qt::WindingFill);
    together = together.isNull() ? glyph.boundingRect() : together.united(glyph.boundingRect());
    glyphs.push_back(glyph);
  }
  const double scale = letterHeight / together.height();
  std::vector<QPainterPath> placed;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const QRectF own = glyphs[i].boundingRect();
    QTransform t;
    // A point is scaled first and then moved, so the glyph centres are multiplied by scale.
    // Across, each glyph uses its own centre; down, all use the centre of the united box, which
    // puts the baseline at the same height in every block.
    t.translate(blocks[i].center().x() - own.center().x() * scale,
                blocks[i].center().y() - together.center().y() * scale);
    t.scale(scale, scale);
    placed.push_back(t.map(glyphs[i]));
  }
  return placed;
}

// Laid out on a grid of 16 units, so that at every size shipped (all multiples of 16) each
// straight edge falls on a pixel boundary; line widths are whole pixels for the same reason.
std::vector<Shape> Shapes(int size) {
  static const FamilyColours* const kFamilies[] = {&kFamilyS, &kFamilyP, &kFamilyD, &kFamilyF};
  const double u = size / 16.0;
  // At 256 this gives u = 16, frame = 8, line = 4 and radius = 32. At 16, where u = 1, size / 64
  // rounds to 0, and without the lower limit of one pixel the blocks would lose their outline.
  const double frame = std::max(1.0, std::round(size / 32.0));
  const double line = std::max(1.0, std::round(size / 64.0));
  const double radius = 2 * u;
  const bool small = size < 48;  // no room for letters: the blocks' colours must carry it

  std::vector<Shape> shapes;
  // The window: its title strip colours run down the frame as well.
  shapes.push_back(Shape{Box(QRectF(0, 0, size, size), radius), kGreenTop, kGreenDeep, 0,
                         static_cast<double>(size)});
  const QRectF ground(frame, 3 * u, size - 2 * frame, size - 3 * u - frame);
  // Taking the frame's width off the outer radius gives both arcs one centre, so the frame stays
  // equally thick round the corner: 32 - 8 = 24 at 256.
  shapes.push_back(Solid(RoundedBelow(ground, std::max(0.0, radius - frame)), kCream));

  std::vector<QRectF> blocks;
  for (int i = 0; i < 4; ++i) {
    const int column = i % 2, row = i / 2;
    // In grid units the blocks cover 2 to 7 and 9 to 14 across, 4 to 8 and 10 to 14 down, row by
    // row in the order of kFamilies.
    blocks.emplace_back((2 + 7 * column) * u, (4 + 6 * row) * u, 5 * u, 4 * u);
  }
  const double corner = small ? 0 : 0.5 * u;
  for (int i = 0; i < 4; ++i) {
    const FamilyColours& f = *kFamilies[i];
    // The whole block goes down in ink first; the inset fill then leaves a rim of line pixels
    // showing.
    shapes.push_back(Solid(Box(blocks[i], corner), f.ink));
    const QColor fill = small ? Mix(f.tint, f.ink, 0.3) : f.tint;
    shapes.push_back(Solid(
        Box(blocks[i].adjusted(line, line, -line, -line), std::max(0.0, corner - line)), fill));
  }
  if (!small) {
    const std::vector<QPainterPath> letters = Letters(blocks, 0.92 * (4 * u - 2 * line));
    for (int i = 0; i < 4; ++i) shapes.push_back(Solid(letters[i], kFamilies[i]->ink));
  }
  return shapes;
}

QString Number(double v) {
  // Trailing zeros and a bare point are cut: 8.50 becomes 8.5 and 24.00 becomes 24. The loop stops
  // once the point is gone, so 100.00 keeps the zeros of 100. A value such as -0.001 is reduced to
  // -0 and returned as 0.
  QString s = QString::number(v, 'f', 2);
  while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
  return s == "-0" ? "0" : s;
}

QString PathData(const QPainterPath& path) {
  QString d;
  auto point = [](double x, double y) { return Number(x) + ' ' + Number(y); };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        if (!d.isEmpty()) d += "Z";
        d += "M" + point(e.x, e.y);
        break;
      case QPainterPath::LineToElement:
        d += "L" + point(e.x, e.y);
        break;
      case QPainterPath::CurveToElement: {
        // Qt stores a cubic curve as three elements: first control point, second control point,
        // end point. All three are used here, so the index skips two.
        const QPainterPath::Element c2 = path.elementAt(i + 1);
        const QPainterPath::Element end = path.elementAt(i + 2);
        d += "C" + point(e.x, e.y) + ' ' + point(c2.x, c2.y) + ' ' + point(end.x, end.y);
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;  // consumed with its curve
    }
  }
  return d + "Z";
}

}  // namespace

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
  return sizes;
}

QImage AppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the corners outside the rounded window are not
  // painted over later.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const Shape& s : Shapes(size)) {
    if (s.bottom.isValid()) {
      QLinearGradient g(0, s.gradientTop, 0, s.gradientBottom);
      g.setColorAt(0, s.top);
      g.setColorAt(1, s.bottom);
      p.fillPath(s.path, g);
    } else {
      p.fillPath(s.path, s.top);
    }
  }
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray AppIconSvg() {
  constexpr int kUnits = 256;
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                    "viewBox=\"0 0 %1 %1\">\n")
                    .arg(kUnits);
  int gradients = 0;
  for (const Shape& s : Shapes(kUnits)) {
    // name() gives #rrggbb without alpha, so the SVG matches the bitmap only while the colours are
    // opaque.
    QString fill = s.top.name();
    if (s.bottom.isValid()) {
      const QString id = QStringLiteral("g%1").arg(++gradients);
      svg += QStringLiteral(
                 "<defs><linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
                 "y1=\"%2\" x2=\"0\" y2=\"%3\"><stop offset=\"0\" stop-color=\"%4\"/>"
                 "<stop offset=\"1\" stop-color=\"%5\"/></linearGradient></defs>\n")
                 .arg(id, Number(s.gradientTop), Number(s.gradientBottom), s.top.name(),
                      s.bottom.name());
      fill = "url(#" + id + ")";
    }
    const char* rule = s.path.fillRule() == Qt::WindingFill ? "nonzero" : "evenodd";
    svg += QStringLiteral("<path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
               .arg(fill, QString::fromLatin1(rule), PathData(s.path));
  }
  svg += "</svg>\n";
  return svg.toUtf8();
}

bool WriteAppIcons(const QString& folder, const QString& name, QString* error) {
  // Returns the created folder, or an empty string once *error is filled, so error must point to a
  // string.
  auto place = [&](const QString& sub) -> QString {
    const QDir dir(QDir(folder).filePath(sub + "/apps"));
    if (!QDir().mkpath(dir.path())) {
      *error = QStringLiteral("cannot create %1").arg(dir.path());
      return {};
    }
    return dir.path();
  };
  for (int size : AppIconSizes()) {
    const QString dir = place(QStringLiteral("%1x%1").arg(size));
    if (dir.isEmpty()) return false;
    const QString path = dir + "/" + name + ".png";
    if (!AppIcon(size).save(path, "PNG")) {
      *error = QStringLiteral("cannot write %1").arg(path);
      return false;
    }
  }
  const QString dir = place(QStringLiteral("scalable"));
  if (dir.isEmpty()) return false;
  QFile svg(dir + "/" + name + ".svg");
  // QFile buffers its writes, so a full disk may show only at flush.
  if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(AppIconSvg()) < 0 ||
      !svg.flush()) {
    *error = QStringLiteral("cannot write %1").arg(svg.fileName());
    return false;
  }
  return true;
}

}  // namespace art
