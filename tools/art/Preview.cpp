/*
 * Composes both windows and a sheet of enlarged strips as PNG files. WritePreviews renders six
 * images and then saves them in order. For the main window, CellPlaces yields number and rectangle
 * pairs, and MockCell turns each number into a symbol, a family and colours before drawing.
 * Backgrounds and strips come from the same functions for any ratio, so one ratio must be passed
 * to the background, the Canvas and the strips of a picture. Family numbers run from 1 to 4 for s,
 * p, d, f, and 0 means that no family is lit.
 */
#include "tools/art/Preview.h"

#include <vector>

#include <QDir>
#include <QStringList>

#include "tools/art/ArtFiles.h"
#include "tools/art/ArticleWindowArt.h"
#include "tools/art/ButtonArt.h"
#include "tools/art/MainWindowArt.h"
#include "tools/art/Paint.h"
#include "tools/art/Palette.h"
#include "tools/art/WindowLayout.h"

namespace art {
namespace {

// Split once, on the first call. The split keeps empty parts, so exactly one space may stand
// between symbols, including where two literals join; a second one would shift every later index.
const QStringList& Symbols() {
  static const QStringList symbols =
      QStringLiteral(
          "H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge "
          "As Se Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Hf Ta W Re Os "
          "Ir Pt Au Hg Tl Pb Bi Po At Rn Fr Ra Ac Rf Db Sg Bh Hs Mt Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho "
          "Er Tm Yb Lu Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No Lr")
          .split(' ');
  return symbols;
}

// The symbol of element n in the list above, which skips from Ac to Rf and then gives the
// two f-rows after Mt.
QString SymbolOf(int n) {
  // The list holds 81 symbols of the main grid, then 14 and 14 of the foot rows, 109 in all. So
  // Hf, 72, is at 57, Rf, 104, at 75, Ce, 58, at 81 and Th, 90, at 95. Valid n is 1 to 109;
  // anything else indexes outside the list.
  int index;
  if (n <= 57)
    index = n - 1;
  else if (n <= 71)
    index = 109 - 28 + (n - 58);  // Ce..Lu
  else if (n <= 89)
    index = n - 15;
  else if (n <= 103)
    index = 109 - 14 + (n - 90);  // Th..Lr
  else
    index = n - 29;
  return Symbols().at(index);
}

// Returns 1 to 4 for s, p, d, f. Helium counts as s, lanthanum and actinium as d, and whatever no
// test claims is p, such as 49 or 81.
int FamilyOf(int n) {
  if ((n >= 58 && n <= 71) || (n >= 90 && n <= 103)) return 4;
  static const int kS[] = {1, 2, 3, 4, 11, 12, 19, 20, 37, 38, 55, 56, 87, 88};
  for (int s : kS)
    if (n == s) return 1;
  const bool d = (n >= 21 && n <= 30) || (n >= 39 && n <= 48) || n == 57 || (n >= 72 && n <= 80) ||
                 n == 89 || n >= 104;
  return d ? 3 : 2;
}

// An atomic number and its cell in logical pixels of the main window.
struct Place {
  int number;
  QRect rect;
};

// Where the program puts each cell: runs of columns per row, numbers rising by one per column.
std::vector<Place> CellPlaces() {
  struct Run {
    int row, firstColumn, lastColumn, firstNumber;
  };
  // The third run of row 7 columns jumps from 57 to 72, and row 9 from 89 to 104; the numbers left
  // out fill the foot rows. Together the runs and the foot rows give each number from 1 to 109
  // once.
  static constexpr Run kRuns[] = {{0, 6, 7, 1},  {1, 0, 7, 3},  {2, 0, 7, 11}, {3, 0, 9, 19},
                                  {4, 0, 7, 29}, {5, 0, 9, 37}, {6, 0, 7, 47}, {7, 0, 2, 55},
                                  {7, 3, 9, 72}, {8, 0, 7, 79}, {9, 0, 2, 87}, {9, 3, 8, 104}};
  std::vector<Place> places;
  for (const Run& run : kRuns)
    for (int c = run.firstColumn; c <= run.lastColumn; ++c)
      places.push_back({run.firstNumber + c - run.firstColumn, mainwin::CellRect(c, run.row)});
  for (int k = 0; k < mainwin::kFootCount; ++k) {
    places.push_back({58 + k, mainwin::FootCellRect(k, mainwin::kLanthanideTop)});
    places.push_back({90 + k, mainwin::FootCellRect(k, mainwin::kActinideTop)});
  }
  return places;
}

// f must be 1 to 4; the 0 that MainPreview takes for no lit family must not reach this.
const FamilyColours& Family(int f) {
  static const FamilyColours* const kFamilies[] = {&kFamilyS, &kFamilyP, &kFamilyD, &kFamilyF};
  return *kFamilies[f - 1];
}

// A stand-in for the program's cell: number and symbol in corners mirrored for the
// secondary subgroups, the lanthanum and actinium marks beside the symbol.
void MockCell(Canvas& c, const Place& place, bool lit) {
  const int family = FamilyOf(place.number);
  const QColor ink = lit ? Family(family).ink : kBrown;
  Fill(c, place.rect, lit ? Family(family).tint : kWhite);
  Frame(c, place.rect, lit ? ink : kGreen);
  const bool secondary = family == 3;
  const QRect inner = place.rect.adjusted(3, 1, -3, -1);
  const QFont numberFont = UiFont(11), symbolFont = UiFont(16, true);
  const int topCorner = secondary ? Qt::AlignLeft : Qt::AlignRight;
  const int bottomCorner = secondary ? Qt::AlignRight : Qt::AlignLeft;
  Text(c, inner, topCorner | Qt::AlignTop, QString::number(place.number), numberFont, ink);
  const QString symbol = SymbolOf(place.number);
  Text(c, inner, bottomCorner | Qt::AlignBottom, symbol, symbolFont, ink);
  if (place.number == 57 || place.number == 89) {
    const QString mark = place.number == 57 ? "*" : "**";
    // Both marked elements are in family 3, so their symbol is aligned right. Pulling the right
    // edge in by the symbol's width plus one pixel makes the mark end just before it.
    const QRect beside = inner.adjusted(0, 0, -TextWidth(symbol, symbolFont) - 1, 0);
    Text(c, beside, Qt::AlignRight | Qt::AlignBottom, mark, UiFont(11), ink);
  }
}

// Puts one slice of a strip at a logical point, copying the device columns a button takes.
void DrawSlice(Canvas& c, QPoint at, const QImage& strip, QSize slice, int state) {
  // Both edges are rounded, not the width, to match how MakeStrip lays out slices. With a 43-pixel
  // slice at 1.5, state 0 takes columns 0 to 64 and state 1 takes 65 to 128: 65 columns, then 64.
  const int left = DeviceCoord(state * slice.width(), c.Ratio());
  const int right = DeviceCoord((state + 1) * slice.width(), c.Ratio());
  c.Painter().drawImage(QPoint(c.X(at.x()), c.Y(at.y())),
                        strip.copy(left, 0, right - left, strip.height()));
}

void WhiteLabel(Canvas& c, const QRect& r, const QString& text, int align = Qt::AlignLeft) {
  Text(c, r, align | Qt::AlignTop, text, UiFont(13), kWhite);
}

// litFamily 0 shows hydrogen alone lit, with its label texts. A value from 1 to 4 lights that
// whole family, puts its button in the hover state and leaves the labels empty.
QImage MainPreview(double ratio, int litFamily) {
  using namespace mainwin;
  QImage image = MainBackground(ratio);
  {
    // The inner block destroys the Canvas, which ends its painter before the image is returned.
    Canvas c(image, ratio);
    WhiteLabel(c, kCaption, QStringLiteral(u"ПЕЛОРИН"), Qt::AlignHCenter);
    DrawSlice(c, kClose.topLeft(), CloseStrip(ratio), kCloseSlice, ibsNormal);
    for (const Place& place : CellPlaces())
      MockCell(c, place, litFamily ? FamilyOf(place.number) == litFamily : place.number == 1);
    if (!litFamily) {
      WhiteLabel(c, kNameRus, QStringLiteral(u"Водород"));
      WhiteLabel(c, kNameLat, QStringLiteral(u"(H) Hydrogenium"));
      WhiteLabel(c, kNumber, QStringLiteral(u"1"));
      WhiteLabel(c, kWeight, QStringLiteral(u"1,007"));
    }
    for (int f = 1; f <= 4; ++f)
      DrawSlice(c, kFamilyButtons[f - 1], FamilyStrip(Family(f), ratio), kFamilyButton,
                f == litFamily ? ibsHover : ibsNormal);
  }
  return image;
}

QImage ArticlePreview(double ratio) {
  using namespace articlewin;
  QImage image = ArticleBackground(ratio);
  {
    Canvas c(image, ratio);
    WhiteLabel(c, kCaption, QStringLiteral(u"Химический элемент. Водород"));
    DrawSlice(c, kClose.topLeft(), CloseStrip(ratio), kCloseSlice, ibsNormal);
    Fill(c, kView, kWhite);
    // The right inset of 40 ends the text at column 599, clear of the inner rule at 621 and the
    // scroller at 622.
    const QRect text = kView.adjusted(12, 10, -40, -10);
    Text(c, text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral(u"Водород"), UiFont(22, true),
         kGreen);
    Text(c, text.adjusted(0, 36, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
         QStringLiteral(u"Водород — первый элемент периодической системы и самый лёгкий из "
                        u"всех. При обычных условиях это бесцветный газ без запаха, в четырнадцать "
                        u"с половиной раз легче воздуха. Во Вселенной водород встречается чаще "
                        u"любого другого элемента: из него в основном состоят звёзды."),
         UiFont(14), QColor(30, 30, 30));
    // The scroller: the track is drawn by the program in white, the buttons come from strips.
    Fill(c, kScroller, kWhite);
    DrawSlice(c, kScroller.topLeft(), ArrowStrip(true, ratio), kArrowSlice, ibsNormal);
    // bottom() is the last row inside the rectangle, hence the + 1 that sets the lower arrow flush
    // with the scroller's end.
    DrawSlice(c, {kScroller.left(), kScroller.bottom() + 1 - kArrowSlice.height()},
              ArrowStrip(false, ratio), kArrowSlice, ibsNormal);
    DrawSlice(c, {kScroller.left(), kScroller.top() + kArrowSlice.height() + 60}, ThumbStrip(ratio),
              kThumbSlice, ibsNormal);
    const QSize rule(1, kRuleHeight);
    DrawSlice(c, kInnerRule, RuleStrip(false, ratio), rule, ibsDisabled);
    DrawSlice(c, kOuterRule, RuleStrip(true, ratio), rule, ibsDisabled);
  }
  return image;
}

// Every strip enlarged four times on a mid-grey sheet, the rules cut to their top.
QImage StripSheet() {
  constexpr int kZoom = 4, kMargin = 12, kRuleRows = 40;
  std::vector<std::pair<QString, QImage>> strips;
  for (const ArtFile& file : ArtCatalogue()) {
    QImage image = file.draw(1);
    if (image.width() >= 600) continue;  // the two backgrounds
    // A 480-row rule keeps its top 40 rows, 160 on the sheet. Strips of up to 80 rows stay whole.
    if (image.height() > kRuleRows * 2) image = image.copy(0, 0, image.width(), kRuleRows);
    strips.emplace_back(QString::fromLatin1(file.name), image);
  }
  int height = kMargin;
  // This sum must match the steps of y in the drawing below, or the last strips get cut off. A
  // strip 15 rows high takes 18 + 60 + 12 = 90.
  for (const auto& s : strips) height += s.second.height() * kZoom + 18 + kMargin;
  // The sheet is 712 pixels wide and has room for strips up to 172 wide, which is four 43-pixel
  // family buttons.
  const QSize size(172 * kZoom + 2 * kMargin, height);
  return Picture(size, QColor(190, 190, 190), 1, [&strips](Canvas& c) {
    int y = kMargin;
    for (const auto& [name, image] : strips) {
      Text(c, QRect(kMargin, y, 400, 16), Qt::AlignLeft | Qt::AlignVCenter, name, UiFont(12),
           Qt::black);
      y += 18;
      c.Painter().drawImage(QRect(kMargin, y, image.width() * kZoom, image.height() * kZoom),
                            image);
      y += image.height() * kZoom + kMargin;
    }
  });
}

}  // namespace

// Needs a running QGuiApplication, since the pictures contain text. error must not be null; it is
// written only on failure.
bool WritePreviews(const QString& folder, QString* error) {
  const QDir dir(folder);
  if (!QDir().mkpath(dir.path())) {
    *error = QStringLiteral("cannot create %1").arg(dir.path());
    return false;
  }
  // All six pictures are drawn before the first is saved. A failed save stops the loop and leaves
  // the files already written in place.
  const std::pair<const char*, QImage> previews[] = {
      {"main.png", MainPreview(1, 0)},       {"main-lit.png", MainPreview(1, 3)},
      {"article.png", ArticlePreview(1)},    {"main@2x.png", MainPreview(2, 0)},
      {"article@2x.png", ArticlePreview(2)}, {"strips.png", StripSheet()},
  };
  for (const auto& [name, image] : previews) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
      *error = QStringLiteral("cannot write %1").arg(path);
      return false;
    }
  }
  return true;
}

}  // namespace art
