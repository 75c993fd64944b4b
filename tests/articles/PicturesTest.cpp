// The article pictures: the cell drawn as the table draws it, the atom with one dot per
// electron, and files that are small without looking any different.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <ostream>
#include <queue>

#include <QFile>
#include <QTemporaryDir>

#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"
#include "tools/articles/ElementPictures.h"

namespace {

constexpr int kScale = 3;
const QColor kFrame{0, 88, 37};
const QColor kText{75, 59, 32};

bool Ink(QRgb p) {
  return qGray(p) < 170;
}

// Ink pixels inside the frame, within [x0, x1) x [y0, y1).
int InkIn(const QImage& img, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = std::max(y0, kScale); y < std::min(y1, img.height() - kScale); ++y)
    for (int x = std::max(x0, kScale); x < std::min(x1, img.width() - kScale); ++x)
      n += Ink(img.pixel(x, y));
  return n;
}

TEST(ElementCell, EnlargedBoxWithTheTablesFrameAndFill) {
  QImage img = DrawElementCell(ElementTable(26), kScale).Image;
  ASSERT_EQ(img.size(), QSize(150, 90));
  for (QPoint p :
       {QPoint(0, 0), QPoint(2, 2), QPoint(149, 89), QPoint(75, 0), QPoint(147, 45), QPoint(0, 89)})
    EXPECT_EQ(QColor(img.pixel(p)), kFrame) << p.x() << "," << p.y();
  EXPECT_EQ(QColor(img.pixel(3, 45)), Qt::white);
  EXPECT_EQ(QColor(img.pixel(146, 86)), Qt::white);
}

struct CellCase {
  int Number;
  bool NumberRight;  // main subgroup: number top right, symbol bottom left
};

// ctest lists each case under what it prints as.
void PrintTo(const CellCase& c, std::ostream* os) {
  *os << ElementTable(c.Number).Symbol;
}

class ElementCellLayout : public testing::TestWithParam<CellCase> {};

TEST_P(ElementCellLayout, NumberAndSymbolInMirroredCorners) {
  const TElementInfo& e = ElementTable(GetParam().Number);
  QImage img = DrawElementCell(e, kScale).Image;
  const int mid = img.width() / 2;
  // The number's line ends above row 34; the lower half of the symbol lies below row 60.
  int numberLeft = InkIn(img, 0, mid, 0, 34), numberRight = InkIn(img, mid, 150, 0, 34);
  int symbolLeft = InkIn(img, 0, mid, 60, 90), symbolRight = InkIn(img, mid, 150, 60, 90);
  if (GetParam().NumberRight) {
    EXPECT_EQ(numberLeft, 0) << e.Symbol;
    EXPECT_GT(numberRight, 0) << e.Symbol;
    EXPECT_GT(symbolLeft, 0) << e.Symbol;
    EXPECT_EQ(symbolRight, 0) << e.Symbol;
  } else {
    EXPECT_GT(numberLeft, 0) << e.Symbol;
    EXPECT_EQ(numberRight, 0) << e.Symbol;
    EXPECT_EQ(symbolLeft, 0) << e.Symbol;
    EXPECT_GT(symbolRight, 0) << e.Symbol;
  }
  // Text is the cells' brown, never the frame's green.
  bool sawText = false;
  for (int y = kScale; y < img.height() - kScale; ++y)
    for (int x = kScale; x < img.width() - kScale; ++x) sawText |= QColor(img.pixel(x, y)) == kText;
  EXPECT_TRUE(sawText) << e.Symbol;
}

INSTANTIATE_TEST_SUITE_P(Cells, ElementCellLayout,
                         testing::Values(CellCase{1, true}, CellCase{11, true}, CellCase{58, true},
                                         CellCase{92, true}, CellCase{21, false},
                                         CellCase{26, false}, CellCase{57, false},
                                         CellCase{104, false}));

TEST(ElementCell, LanthanumAndActiniumCarryTheirMarkLeftOfTheSymbol) {
  for (int n : {57, 89}) {
    TElementInfo plain = ElementTable(n);
    plain.Mark = "";
    QImage marked = DrawElementCell(ElementTable(n), kScale).Image;
    QImage unmarked = DrawElementCell(plain, kScale).Image;
    int symbolLeft = marked.width();
    for (int y = 34; y < unmarked.height() - kScale; ++y)
      for (int x = unmarked.width() / 3; x < unmarked.width() - kScale; ++x)
        if (Ink(unmarked.pixel(x, y))) symbolLeft = std::min(symbolLeft, x);
    // The mark is all that differs: level with the top of the symbol and left of it, reaching
    // one cell pixel into the symbol's box, as the table's cell draws it.
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y)
      for (int x = 0; x < marked.width(); ++x) {
        if (marked.pixel(x, y) == unmarked.pixel(x, y)) continue;
        ++differing;
        EXPECT_LT(x, symbolLeft + kScale) << ElementTable(n).Symbol << " at " << x << "," << y;
        EXPECT_GE(y, 30) << ElementTable(n).Symbol << " at " << x << "," << y;
        EXPECT_LT(y, 60) << ElementTable(n).Symbol << " at " << x << "," << y;
      }
    EXPECT_GT(differing, 20) << ElementTable(n).Symbol;
  }
}

// Blobs of pixels close to one colour, eight-connected, that reach beyond `skip` pixels from
// the picture's centre.
int Blobs(const QImage& img, const QColor& colour, double skip) {
  auto near = [&](QRgb p) {
    int dr = qRed(p) - colour.red(), dg = qGreen(p) - colour.green(), db = qBlue(p) - colour.blue();
    return dr * dr + dg * dg + db * db < 40 * 40;
  };
  const int w = img.width();
  std::vector<char> seen(static_cast<std::size_t>(w * img.height()), 0);
  auto at = [w](int x, int y) { return static_cast<std::size_t>(y * w + x); };
  int blobs = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[at(x, y)] || !near(img.pixel(x, y))) continue;
      bool outside = false;
      std::queue<QPoint> todo;
      todo.push({x, y});
      seen[at(x, y)] = 1;
      while (!todo.empty()) {
        QPoint p = todo.front();
        todo.pop();
        outside |= std::hypot(p.x() + 0.5 - w / 2.0, p.y() + 0.5 - img.height() / 2.0) > skip;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = p.x() + dx, ny = p.y() + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= img.height()) continue;
            if (seen[at(nx, ny)] || !near(img.pixel(nx, ny))) continue;
            seen[at(nx, ny)] = 1;
            todo.push({nx, ny});
          }
      }
      blobs += outside;
    }
  return blobs;
}

struct AtomCase {
  int Number;
  std::vector<int> Shells;
  QColor Ink;  // the family's colour: electrons and the nucleus outline
};

void PrintTo(const AtomCase& c, std::ostream* os) {
  *os << ElementTable(c.Number).Symbol;
}

class ShellDiagram : public testing::TestWithParam<AtomCase> {};

TEST_P(ShellDiagram, OneDotPerElectronAroundTheNucleus) {
  const AtomCase& c = GetParam();
  QImage img = DrawShellDiagram(ElementTable(c.Number), c.Shells).Image;
  EXPECT_EQ(img.width(), img.height());
  int electrons = std::accumulate(c.Shells.begin(), c.Shells.end(), 0);
  // Every electron is a dot of its own. The nucleus is outlined in the same colour, well inside
  // the first ring, so the middle of the picture is left out of the count.
  EXPECT_EQ(Blobs(img, c.Ink, 25), electrons) << ElementTable(c.Number).Symbol;
}

INSTANTIATE_TEST_SUITE_P(Atoms, ShellDiagram,
                         testing::Values(AtomCase{1, {1}, {125, 1, 75}},
                                         AtomCase{11, {2, 8, 1}, {125, 1, 75}},
                                         AtomCase{26, {2, 8, 14, 2}, {63, 57, 113}},
                                         AtomCase{79, {2, 8, 18, 32, 18, 1}, {63, 57, 113}}));

TEST(ShellDiagram, MoreShellsNeedMoreRoom) {
  int one = DrawShellDiagram(ElementTable(1), {1}).Image.width();
  int four = DrawShellDiagram(ElementTable(26), {2, 8, 14, 2}).Image.width();
  int seven = DrawShellDiagram(ElementTable(92), {2, 8, 18, 32, 21, 9, 2}).Image.width();
  EXPECT_LT(one, four);
  EXPECT_LE(four, seven);
  EXPECT_LE(seven, 240);  // beside the text of a 633-pixel article
}

TEST(SavePicture, SmallFileThatLooksTheSame) {
  QTemporaryDir dir;
  ElementPicture atom = DrawShellDiagram(ElementTable(92), {2, 8, 18, 32, 21, 9, 2});
  QString name = dir.filePath(QStringLiteral("atom.png"));
  QString error;
  ASSERT_TRUE(SavePicture(atom, name, &error)) << error.toStdString();

  QImage back(name);
  ASSERT_EQ(back.size(), atom.Image.size());
  EXPECT_EQ(back.format(), QImage::Format_Indexed8);
  int worst = 0;
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) {
      QRgb a = atom.Image.pixel(x, y), b = back.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 24);
  EXPECT_LT(QFile(name).size(), 16 * 1024);

  // The drawing colours themselves come back exactly: the ground and the nucleus's tint.
  for (QPoint p : {QPoint(0, 0), QPoint(back.width() / 2, back.height() / 2 - 17)})
    EXPECT_EQ(back.pixel(p), atom.Image.pixel(p));
}

TEST(SavePicture, ReportsAFolderThatIsNotThere) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(SavePicture(DrawElementCell(ElementTable(1), kScale),
                           dir.filePath(QStringLiteral("no/such/cell.png")), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

TRect AllCells() {
  TRect all = CellBounds(1);
  for (int k = 2; k <= ElementCount; ++k) {
    const TRect r = CellBounds(k);
    all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
           std::max(all.Bottom, r.Bottom)};
  }
  return all;
}

// The middle of element n's cell in the small table: the window's bounds, scaled as the
// picture's width says, within its two-pixel margin.
QPoint PlaceMiddle(int n, const QImage& img, double* scale = nullptr) {
  const TRect all = AllCells();
  const double s = (img.width() - 4.0) / all.Width();
  if (scale) *scale = s;
  const TRect r = CellBounds(n);
  return {2 + static_cast<int>(std::lround(((r.Left + r.Right) / 2.0 - all.Left) * s)),
          2 + static_cast<int>(std::lround(((r.Top + r.Bottom) / 2.0 - all.Top) * s))};
}

TEST(TablePlace, OnlyTheElementsOwnCellIsDarkAndFramed) {
  const QImage first = DrawTablePlace(ElementTable(1)).Image;
  for (int n = 1; n <= ElementCount; ++n) {
    const QImage img = DrawTablePlace(ElementTable(n)).Image;
    ASSERT_EQ(img.size(), first.size()) << n;
    int dark = 0;
    for (int k = 1; k <= ElementCount; ++k) {
      const bool own = k == n;
      const QRgb p = img.pixel(PlaceMiddle(k, img));
      // Every family's dark colour is darker than any light one.
      EXPECT_EQ(qGray(p) < 140, own) << n << ": cell of " << k;
      dark += qGray(p) < 140;
    }
    EXPECT_EQ(dark, 1) << n;
    // The frame: a pixel just outside the cell on the left and on the top.
    const TRect r = CellBounds(n);
    double scale = 0;
    const QPoint m = PlaceMiddle(n, img, &scale);
    const int halfWidth = static_cast<int>(std::lround(r.Width() * scale / 2));
    int framed = 0;
    for (int x = m.x() - halfWidth - 2; x <= m.x() - halfWidth + 1; ++x)
      framed += QColor(img.pixel(x, m.y())) == kFrame;
    EXPECT_GE(framed, 1) << n;
  }
  // Small enough to stand beside the largest shell diagram in the article's width, with the
  // window's proportions.
  const TRect all = AllCells();
  EXPECT_LE(first.width(), 250);
  EXPECT_GE(first.width(), 150);
  EXPECT_NEAR(double(first.height() - 4) / (first.width() - 4), double(all.Height()) / all.Width(),
              0.02);
}

}  // namespace

namespace {

// Each picture drawn for high-density screens: twice the pixels of the 1x one, over the same
// logical size, with detail of its own rather than the 1x pixels doubled.
struct DenseCase {
  const char* Name;
  std::function<ElementPicture(int ratio)> Draw;
  // Of the 1x picture's edges, the least share that must fall between its pixels at 2x: text
  // and curves everywhere; the small table's rectangles only where 0.4 of the window's
  // bounds rounds differently on the finer grid.
  int EdgesPerSplit;
};

void PrintTo(const DenseCase& c, std::ostream* os) {
  *os << c.Name;
}

class DensePicture : public testing::TestWithParam<DenseCase> {};

TEST_P(DensePicture, TwiceThePixelsWithDetailOfItsOwn) {
  const QImage one = GetParam().Draw(1).Image.convertToFormat(QImage::Format_RGB32);
  const QImage two = GetParam().Draw(2).Image.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(two.size(), one.size() * 2);
  EXPECT_EQ(two.deviceIndependentSize().toSize(), one.size());
  // A 1x picture doubled has every aligned 2 x 2 block of one colour; a drawing at 2x splits
  // the blocks its edges run through. Counted against the 1x picture's own edges.
  int edges = 0, split = 0;
  for (int y = 0; y + 1 < one.height(); ++y)
    for (int x = 0; x + 1 < one.width(); ++x)
      edges += one.pixel(x, y) != one.pixel(x + 1, y) || one.pixel(x, y) != one.pixel(x, y + 1);
  for (int y = 0; y < two.height(); y += 2)
    for (int x = 0; x < two.width(); x += 2) {
      const QRgb p = two.pixel(x, y);
      split += p != two.pixel(x + 1, y) || p != two.pixel(x, y + 1) || p != two.pixel(x + 1, y + 1);
    }
  ASSERT_GT(edges, 100);
  EXPECT_GT(split, edges / GetParam().EdgesPerSplit) << "the 1x picture doubled";

  // The same drawing: brought back to 1x it is the 1x picture, give or take the edges.
  const QImage back = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  long total = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y), b = back.pixel(x, y);
      total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    }
  EXPECT_LT(static_cast<double>(total) / (3.0 * one.width() * one.height()), 6.0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DensePicture,
    testing::Values(
        DenseCase{"CellOfIron", [](int r) { return DrawElementCell(ElementTable(26), kScale, r); },
                  5},
        DenseCase{"CellOfLanthanum",
                  [](int r) { return DrawElementCell(ElementTable(57), kScale, r); }, 5},
        DenseCase{"AtomOfIron",
                  [](int r) {
                    return DrawShellDiagram(ElementTable(26), {2, 8, 14, 2}, r);
                  },
                  5},
        DenseCase{"AtomOfUranium",
                  [](int r) {
                    return DrawShellDiagram(ElementTable(92), {2, 8, 18, 32, 21, 9, 2}, r);
                  },
                  5},
        DenseCase{"PlaceOfHydrogen", [](int r) { return DrawTablePlace(ElementTable(1), r); }, 20},
        DenseCase{"PlaceOfGold", [](int r) { return DrawTablePlace(ElementTable(79), r); }, 20}),
    [](const testing::TestParamInfo<DenseCase>& info) { return std::string(info.param.Name); });

}  // namespace
