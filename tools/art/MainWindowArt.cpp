/*
 * Paints the fixed background of the main window: frame, information panel, empty table grid with
 * its headings, and captions. MainBackground hands Picture a function that calls the section
 * painters in turn on one Canvas. They share only that canvas and the layout and colour constants,
 * and work in logical pixels, the ratio being passed to Picture. Within a section, a fill comes
 * before the frame and text that lie on it.
 */
#include "tools/art/MainWindowArt.h"

#include <algorithm>

#include "tools/art/Paint.h"
#include "tools/art/Palette.h"
#include "tools/art/WindowLayout.h"

namespace art {
namespace {

using namespace mainwin;

constexpr int kCaptionRight = 158;  // captions left of the name fields end here
constexpr int kHeaderTop = 148;     // the band of group numbers above the grid
constexpr int kHeaderHeight = 18;
constexpr int kPeriodLeft = 44;  // the band of period numbers left of the grid
constexpr int kPeriodWidth = 26;

const QColor kHeaderEdge = Mix(kGreen, kWhite, 0.55);
const QColor kHairline = Mix(kPanelEdge, kCream, 0.2);

// The field behind a white label text: the label's rectangle grown to a comfortable box.
QRect FieldAround(const QRect& label) {
  // Eight pixels wider and six higher than the label, so a 100 x 14 label gets a 108 x 20 field.
  return label.adjusted(-4, -3, 4, 3);
}

void DarkField(Canvas& c, const QRect& r) {
  // QRect::bottom() is the last row inside the rectangle, so the gradient ends at bottom() + 1,
  // the true lower edge.
  QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
  g.setColorAt(0, kFieldTop);
  g.setColorAt(1, kFieldBottom);
  RoundedBox(c, r, 3, QBrush(g), QColor(50, 38, 19));
}

void Caption(Canvas& c, const QRect& field, int right, const QString& text) {
  // The box starts at the window's left edge and the text is right-aligned in it, so longer
  // captions grow leftwards. Sharing the field's top and height keeps the caption level with it.
  const QRect r(0, field.top(), right, field.height());
  Text(c, r, Qt::AlignRight | Qt::AlignVCenter, text, UiFont(12), kBrown);
}

// A small spaced-out heading with hairlines running out to both ends of its span.
void SpacedHeading(Canvas& c, int left, int right, int top, const QString& text) {
  const QFont font = UiFont(10, true);
  const int spacing = 2;
  // TextWidth is not told of the extra spacing, so two pixels per letter are added: twelve for the
  // six letters of ГРУППЫ. The box, and so where the hairlines stop, depends on this sum.
  const int width = TextWidth(text, font) + spacing * text.size();
  const int mid = (left + right) / 2;
  const QRect r(mid - width / 2, top, width, 12);
  Text(c, r, Qt::AlignCenter, text, font, kBrownSoft, spacing);
  HLine(c, left, r.left() - 6, top + 6, kHairline);
  HLine(c, r.right() + 6, right, top + 6, kHairline);
}

void WindowFrame(Canvas& c) {
  const int w = kSize.width(), h = kSize.height();
  VLine(c, 0, kStripHeight, h - 1, kGreen);
  VLine(c, w - 1, kStripHeight, h - 1, kGreen);
  HLine(c, 0, w - 1, h - 1, kGreen);
}

void InfoPanel(Canvas& c) {
  RoundedBox(c, QRect(10, 30, kSize.width() - 20, 100), 5, kPanel, kPanelEdge);
  Text(c, QRect(22, 38, 240, 22), Qt::AlignLeft | Qt::AlignVCenter,
       QStringLiteral(u"Периодическая система"), UiFont(14, true), kGreen);

  const QRect search = kSearch.adjusted(-2, -2, 2, 2);  // a white margin round the text
  Fill(c, search, kWhite);
  // The frame lies one pixel outside the white, three out from kSearch, so it takes nothing from
  // the margin.
  Frame(c, search.adjusted(-1, -1, 1, 1), kPanelEdge.darker(115));
  Caption(c, search, search.left() - 8, QStringLiteral(u"Поиск по названию:"));

  const QRect nameRus = FieldAround(kNameRus).adjusted(-4, 0, 0, 0);  // align the left edges
  const QRect nameLat = FieldAround(kNameLat);
  const QRect number = FieldAround(kNumber);
  const QRect weight = FieldAround(kWeight).adjusted(-1, 0, 0, 0);
  for (const QRect& r : {nameRus, nameLat, number, weight}) DarkField(c, r);
  Caption(c, nameRus, kCaptionRight, QStringLiteral(u"Элемент:"));
  Caption(c, nameLat, kCaptionRight, QStringLiteral(u"Латинское название:"));
  // These two captions hang on their own fields, while the two above share kCaptionRight so that
  // their ends line up.
  Caption(c, number, number.left() - 7, QStringLiteral(u"Атомный номер:"));
  Caption(c, weight, weight.left() - 7, QStringLiteral(u"Атомная масса:"));
}

// Light lines on the cells' grid, so the empty places of the short-form table still read
// as part of one table.
void GridPaper(Canvas& c) {
  const QRect grid(kGridOrigin, QSize(kCell.width() * kColumns, kCell.height() * kRows));
  Fill(c, grid, QColor(251, 249, 242));
  const QColor line(232, 226, 210);
  // The closing line would fall one pixel past the grid, because right() is the last column inside
  // it; std::min pulls it back. The rows below do the same.
  for (int column = 0; column <= kColumns; ++column)
    VLine(c, std::min(grid.left() + kCell.width() * column, grid.right()), grid.top(),
          grid.bottom(), line);
  for (int r = 0; r <= kRows; ++r)
    HLine(c, grid.left(), grid.right(), std::min(grid.top() + kCell.height() * r, grid.bottom()),
          line);
}

// Group numbers I..VII over columns 0..6 and VIII over columns 7..9.
void GroupHeaders(Canvas& c) {
  static const char* const kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
  const QRect band(kGridOrigin.x(), kHeaderTop, kCell.width() * kColumns, kHeaderHeight);
  Fill(c, band, kHeaderFill);
  Frame(c, band, kHeaderEdge);
  for (int g = 0; g < 8; ++g) {
    // Groups 0 to 6 take one column each; group 7 runs from column 7 to the last.
    const int first = g, last = g < 7 ? g : kColumns - 1;
    const int left = kGridOrigin.x() + kCell.width() * first;
    // The last pixel before the next column, hence the + 1 in the width of the text box.
    const int right = kGridOrigin.x() + kCell.width() * (last + 1) - 1;
    if (g > 0) VLine(c, left, band.top(), band.bottom(), kHeaderEdge);
    Text(c, QRect(left, band.top(), right - left + 1, band.height()), Qt::AlignCenter,
         QString::fromLatin1(kNumerals[g]), UiFont(12, true), kGreen);
  }
  SpacedHeading(c, band.left(), band.right(), kHeaderTop - 15, QStringLiteral(u"ГРУППЫ"));
}

// Period numbers 1..7; periods 4 to 6 take two rows each.
void PeriodHeaders(Canvas& c) {
  struct Span {
    int firstRow, rows;
  };
  // Each entry starts where the one before ends, and the rows add up to ten. Period 5 is {5, 2}:
  // it begins five cells below kGridOrigin.y() and is two cells high, level with the grid's own
  // rows.
  static constexpr Span kPeriods[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {7, 2}, {9, 1}};
  const QRect band(kPeriodLeft, kGridOrigin.y(), kPeriodWidth, kCell.height() * kRows);
  Fill(c, band, kHeaderFill);
  Frame(c, band, kHeaderEdge);
  for (int i = 0; i < 7; ++i) {
    const QRect r(band.left(), kGridOrigin.y() + kCell.height() * kPeriods[i].firstRow,
                  band.width(), kCell.height() * kPeriods[i].rows);
    if (i > 0) HLine(c, r.left(), r.right(), r.top(), kHeaderEdge);
    Text(c, r, Qt::AlignCenter, QString::number(i + 1), UiFont(12, true), kGreen);
  }
  // The word runs up the left margin, read from the bottom as on a printed table.
  QTransform up;
  // Points are turned first and then moved here, so the text is laid out round (0, 0), its x
  // running up the window and its y to the right.
  up.translate(26, band.center().y() + 1);
  up.rotate(-90);
  const QFont font = UiFont(10, true);
  // Two pixels of spacing for each of the seven letters.
  const int width = TextWidth(QStringLiteral(u"ПЕРИОДЫ"), font) + 2 * 7;
  Text(c, QRect(-width / 2, -6, width, 12), Qt::AlignCenter, QStringLiteral(u"ПЕРИОДЫ"), font,
       kBrownSoft, 2, up);
  VLine(c, 32, band.top(), band.center().y() - width / 2 - 6, kHairline);
  VLine(c, 32, band.center().y() + width / 2 + 6, band.bottom(), kHairline);
}

// "*" and "**" are the marks the lanthanum and actinium cells carry.
void FootCaption(Canvas& c, int rowTop, const QString& text) {
  const QFont font = UiFont(11, true);
  // Thirteen rows from rowTop - 14 end at rowTop - 2, which leaves one clear row above rowTop.
  const QRect r(kFootLeft, rowTop - 14, TextWidth(text, font) + 2, 13);
  Text(c, r, Qt::AlignLeft | Qt::AlignVCenter, text, font, kBrown);
  const int right = kFootLeft + kFootCell.width() * kFootCount - 1;
  HLine(c, r.right() + 6, right, r.center().y() + 1, kHairline);
}

void FamilyLegend(Canvas& c) {
  // Must keep the order of kFamilyButtons: one index picks the button's place and the letter and
  // colour written beside it.
  static const FamilyColours* const kFamilies[] = {&kFamilyS, &kFamilyP, &kFamilyD, &kFamilyF};
  for (int i = 0; i < 4; ++i) {
    const QPoint at = kFamilyButtons[i];
    const QRect r(at.x() + kFamilyButton.width() + 5, at.y(), 64, kFamilyButton.height());
    Text(c, r, Qt::AlignLeft | Qt::AlignVCenter,
         QString(QChar(kFamilies[i]->letter)) + QStringLiteral(u"-элементы"), UiFont(11),
         kFamilies[i]->ink);
  }
  Text(c, QRect(0, 580, kSize.width(), 14), Qt::AlignCenter,
       QStringLiteral(u"Наведите указатель на кнопку, чтобы выделить элементы семейства"),
       UiFont(11), kBrownSoft);
}

}  // namespace

QImage MainBackground(double ratio) {
  return Picture(kSize, kCream, ratio, [](Canvas& c) {
    TitleStrip(c, kSize.width());
    WindowFrame(c);
    InfoPanel(c);
    GridPaper(c);
    GroupHeaders(c);
    PeriodHeaders(c);
    FootCaption(c, kLanthanideTop, QStringLiteral(u"*  Лантаноиды"));
    FootCaption(c, kActinideTop, QStringLiteral(u"**  Актиноиды"));
    FamilyLegend(c);
  });
}

}  // namespace art
