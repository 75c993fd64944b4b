// The program's icon at every size the desktop is given: drawn on the size's own pixel grid
// (flat colours exactly where the shapes are, transparent round the corners), letters only
// where there is room for them, and the SVG the same drawing in outlines.

#include <algorithm>
#include <string>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "tools/art/AppIcon.h"
#include "tools/art/Palette.h"

namespace {

struct Family {
  const art::FamilyColours& colours;
  int column, row;
};
const Family kFamilies[] = {
    {art::kFamilyS, 0, 0}, {art::kFamilyP, 1, 0}, {art::kFamilyD, 0, 1}, {art::kFamilyF, 1, 1}};

QRgb Opaque(const QColor& c) {
  return qRgba(c.red(), c.green(), c.blue(), 255);
}

std::string Hex(QRgb p) {
  return QColor::fromRgba(p).name(QColor::HexArgb).toStdString();
}

// A family's block on the 16-unit grid the icon is laid out on.
QRect Block(int size, const Family& f) {
  const int u = size / 16;
  return QRect((2 + 7 * f.column) * u, (4 + 6 * f.row) * u, 5 * u, 4 * u);
}

// Pixels nearer the ink than the tint: the letter's strokes.
int LetterPixels(const QImage& image, const QRect& r, const art::FamilyColours& f) {
  const int midway = (f.ink.lightness() + f.tint.lightness()) / 2;
  int count = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixelColor(x, y).lightness() < midway) ++count;
  return count;
}

TEST(AppIcon, EverySizeIsDrawnOnItsOwnPixelGrid) {
  ASSERT_EQ(art::AppIconSizes(), (std::vector<int>{16, 32, 48, 64, 128, 256}));
  for (int size : art::AppIconSizes()) {
    SCOPED_TRACE("size " + std::to_string(size));
    const QImage icon = art::AppIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    ASSERT_TRUE(icon.hasAlphaChannel());
    const int u = size / 16;
    const int line = std::max(1, (size + 32) / 64);

    // Rounded corners on a transparent ground; the frame and strip opaque and green.
    for (QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
      EXPECT_LT(qAlpha(icon.pixel(corner)), 128) << corner.x() << "," << corner.y();
    const QColor frame = icon.pixelColor(0, size / 2);
    EXPECT_EQ(frame.alpha(), 255);
    EXPECT_GT(frame.green(), 2 * frame.red()) << "the frame is green";
    const QColor strip = icon.pixelColor(size / 2, 3 * u - 1);
    EXPECT_GT(strip.green(), 2 * strip.red()) << "the strip is green to its last row";
    // The strip's lower edge is a pixel edge: the row below is the window's ground exactly.
    EXPECT_EQ(Hex(icon.pixel(size / 2, 3 * u)), Hex(Opaque(art::kCream)));

    for (const Family& f : kFamilies) {
      SCOPED_TRACE(std::string("block ") + f.colours.letter);
      const QRect block = Block(size, f);
      // Outlined in the family's ink, edge on pixel edge, on the cream ground.
      EXPECT_EQ(Hex(icon.pixel(block.left(), block.center().y())), Hex(Opaque(f.colours.ink)));
      EXPECT_EQ(Hex(icon.pixel(block.left() - 1, block.center().y())), Hex(Opaque(art::kCream)));
      EXPECT_EQ(Hex(icon.pixel(block.right(), block.center().y())), Hex(Opaque(f.colours.ink)));
      // Filled with its tint (darkened where the block is too small for the letter), seen
      // away from where the letter sits.
      const QPoint inside(block.left() + block.width() * 15 / 100 + line / 2,
                          block.top() + block.height() * 20 / 100 + line / 2);
      const QColor fill = size < 48 ? icon.pixelColor(block.left() + line, block.top() + line)
                                    : icon.pixelColor(inside);
      if (size >= 48) {
        EXPECT_EQ(Hex(fill.rgba()), Hex(Opaque(f.colours.tint)));
      } else {
        EXPECT_LT(fill.lightness(), f.colours.tint.lightness());
        EXPECT_GT(fill.lightness(), f.colours.ink.lightness());
      }
      // The letter: ink pixels well inside the frame, and only where there is room for it.
      const QRect inner = block.adjusted(line + 1, line + 1, -line - 1, -line - 1);
      const int ink = LetterPixels(icon, inner, f.colours);
      if (size >= 48)
        EXPECT_GT(ink, inner.width() * inner.height() / 20);
      else
        EXPECT_EQ(ink, 0);
    }
  }
}

TEST(AppIcon, SvgIsTheSameDrawingInOutlines) {
  const QByteArray svg = art::AppIconSvg();
  QXmlStreamReader xml(svg);
  std::vector<QString> fills;
  std::vector<QString> stops;
  QString gradientId;
  const QRegularExpression pathData(R"(^(?:[MLCZ](?:-?\d+(?:\.\d+)?[ ]?)*)+$)");
  bool root = true;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    if (root) {
      EXPECT_EQ(xml.name().toString(), "svg");
      EXPECT_EQ(xml.namespaceUri().toString(), "http://www.w3.org/2000/svg");
      EXPECT_EQ(a.value("viewBox").toString(), "0 0 256 256");
      root = false;
    }
    if (xml.name() == QLatin1String("linearGradient")) gradientId = a.value("id").toString();
    if (xml.name() == QLatin1String("stop")) stops.push_back(a.value("stop-color").toString());
    if (xml.name() == QLatin1String("path")) {
      fills.push_back(a.value("fill").toString());
      const QString d = a.value("d").toString();
      EXPECT_TRUE(pathData.match(d).hasMatch()) << d.left(80).toStdString();
      for (const QString& n :
           QString(d).replace(QRegularExpression("[MLCZ]"), " ").split(' ', Qt::SkipEmptyParts)) {
        EXPECT_GE(n.toDouble(), 0);
        EXPECT_LE(n.toDouble(), 256);
      }
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(stops, (std::vector<QString>{art::kGreenTop.name(), art::kGreenDeep.name()}));
  // Drawn in the order of the raster icon: window, ground, four outlined blocks, four letters.
  std::vector<QString> expected{"url(#" + gradientId + ")", art::kCream.name()};
  for (const Family& f : kFamilies) {
    expected.push_back(f.colours.ink.name());
    expected.push_back(f.colours.tint.name());
  }
  for (const Family& f : kFamilies) expected.push_back(f.colours.ink.name());
  EXPECT_EQ(fills, expected);
}

TEST(AppIcon, WritesAnIconThemeFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString theme = dir.filePath("тема с пробелом");
  QString error;
  ASSERT_TRUE(art::WriteAppIcons(theme, "ru.pelorin.Pelorin", &error)) << error.toStdString();
  QStringList expected;
  for (int size : art::AppIconSizes()) {
    const QString name = QStringLiteral("%1x%1/apps/ru.pelorin.Pelorin.png").arg(size);
    expected << name;
    const QImage read(theme + "/" + name, "PNG");
    EXPECT_EQ(read.size(), QSize(size, size)) << name.toStdString();
    EXPECT_TRUE(read.hasAlphaChannel());
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), art::AppIcon(size));
  }
  QFile svg(theme + "/scalable/apps/ru.pelorin.Pelorin.svg");
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_EQ(svg.readAll(), art::AppIconSvg());
  expected << "scalable/apps/ru.pelorin.Pelorin.svg";

  QStringList found;
  QDir root(theme);
  for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& file : QDir(theme + "/" + sub + "/apps").entryList(QDir::Files))
      found << sub + "/apps/" + file;
  found.sort();
  expected.sort();
  EXPECT_EQ(found, expected);

  // A theme folder that cannot be made is reported, not passed over.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(art::WriteAppIcons(dir.filePath("file/theme"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
