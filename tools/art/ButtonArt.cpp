#include "tools/art/ButtonArt.h"

#include <QLinearGradient>

#include "tools/art/Paint.h"
#include "tools/art/WindowLayout.h"

namespace art {
namespace {

// One close-button picture serves both windows, so both must put it at the same height of
// the same title strip.
constexpr int kCloseTop = mainwin::kClose.y();
static_assert(articlewin::kClose.y() == kCloseTop);

// Fills, outlines and marks of the light buttons of the scroller.
struct LightLook {
  QColor top, bottom, outline, mark;
  int shift;  // a pressed button's mark moves down by a pixel
};

LightLook ScrollerLook(TImageButtonState state) {
  switch (state) {
    case ibsNormal:
      return {{248, 250, 246}, {224, 235, 225}, Mix(kGreen, kWhite, 0.45), kGreen, 0};
    case ibsHover:
      return {{236, 247, 239}, {198, 228, 206}, kGreen, {0, 122, 52}, 0};
    case ibsPressed:
      return {{0, 74, 31}, {0, 98, 42}, kGreenDeep, kWhite, 1};
    case ibsDisabled:
      break;
  }
  return {{244, 244, 242}, {236, 236, 233}, {206, 206, 201}, {188, 188, 184}, 0};
}

QBrush Vertical(const QRect& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return QBrush(g);
}

void WhiteGround(Canvas& c, QSize size) {
  Fill(c, QRect(QPoint(), size), kWhite);
}

void CreamGround(Canvas& c, QSize size) {
  Fill(c, QRect(QPoint(), size), kCream);
}

void StripGround(Canvas& c, QSize size) {
  for (int y = 0; y < size.height(); ++y)
    HLine(c, 0, size.width() - 1, y, TitleStripColour(kCloseTop + y));
}

// A pixel triangle whose rows grow by a device pixel on each side, from an apex as wide as
// the logical centre column: at 1x rows of 1, 3, 5, 7 pixels. Drawn row by row so its edges
// are exact steps rather than grey smears.
void Triangle(Canvas& c, int centreX, int top, bool up, const QColor& colour) {
  constexpr int kRows = 4;
  const int first = c.Y(top), rows = c.Y(top + kRows) - first;
  const int left = c.X(centreX), right = c.X(centreX + 1);
  for (int i = 0; i < rows; ++i) {
    const int grow = up ? i : rows - 1 - i;
    c.Painter().fillRect(QRect(left - grow, first + i, right - left + 2 * grow, 1), colour);
  }
}

}  // namespace

QImage CloseStrip(double ratio) {
  return MakeStrip(kCloseSlice, ratio, StripGround, [](Canvas& c, TImageButtonState s) {
    const QColor strip = TitleStripColour(kCloseTop + 7);
    QColor fill = Mix(strip, kWhite, 0.14), outline = Mix(strip, kWhite, 0.38);
    QColor cross(232, 242, 234);
    double shift = 0;
    if (s == ibsHover) {
      fill = QColor(46, 148, 88), outline = QColor(150, 210, 170), cross = kWhite;
    } else if (s == ibsPressed) {
      fill = QColor(0, 38, 15), outline = QColor(0, 26, 10), cross = QColor(196, 214, 202);
      shift = 1;
    } else if (s == ibsDisabled) {
      fill = QColor(112, 122, 116), outline = QColor(140, 148, 143), cross = QColor(168, 174, 170);
    }
    const QRect box(0, 0, kCloseSlice.width(), kCloseSlice.height());
    RoundedBox(c, box, 3, fill, outline);
    QPen pen(cross, 1.6);
    pen.setCapStyle(Qt::FlatCap);
    const QPointF centre(8.5 + shift, 7.5 + shift);
    Stroke(c, QLineF(centre + QPointF(-3.2, -3.2), centre + QPointF(3.2, 3.2)), pen);
    Stroke(c, QLineF(centre + QPointF(-3.2, 3.2), centre + QPointF(3.2, -3.2)), pen);
  });
}

QImage FamilyStrip(const FamilyColours& family, double ratio) {
  return MakeStrip(
      mainwin::kFamilyButton, ratio, CreamGround, [&family](Canvas& c, TImageButtonState s) {
        const QRect box(QPoint(), mainwin::kFamilyButton);
        QBrush fill;
        QColor outline, letter;
        int shift = 0;
        switch (s) {
          case ibsNormal:
            fill = Vertical(box, Mix(family.ink, kWhite, 0.22), family.ink);
            outline = Mix(family.ink, Qt::black, 0.3), letter = kWhite;
            break;
          case ibsHover:  // the look of the family's cells while it is highlighted
            fill = family.tint, outline = family.ink, letter = family.ink;
            break;
          case ibsPressed:
            fill = Vertical(box, Mix(family.ink, Qt::black, 0.4), Mix(family.ink, Qt::black, 0.15));
            outline = Mix(family.ink, Qt::black, 0.5), letter = kWhite;
            shift = 1;
            break;
          case ibsDisabled:
            fill = QColor(224, 223, 219), outline = QColor(186, 185, 180),
            letter = QColor(164, 163, 158);
            break;
        }
        RoundedBox(c, box, 3, fill, outline);
        Text(c, box.translated(0, shift - 1), Qt::AlignCenter, QString(QChar(family.letter)),
             UiFont(13, true), letter);
      });
}

QImage ArrowStrip(bool up, double ratio) {
  return MakeStrip(kArrowSlice, ratio, WhiteGround, [up](Canvas& c, TImageButtonState s) {
    const LightLook look = ScrollerLook(s);
    const QRect box(1, 1, kArrowSlice.width() - 2, kArrowSlice.height() - 2);
    RoundedBox(c, box, 3, Vertical(box, look.top, look.bottom), look.outline);
    Triangle(c, 8, 6 + look.shift + (up ? 0 : 1), up, look.mark);
  });
}

QImage ThumbStrip(double ratio) {
  return MakeStrip(kThumbSlice, ratio, WhiteGround, [](Canvas& c, TImageButtonState s) {
    const LightLook look = ScrollerLook(s);
    const QRect box(1, 1, kThumbSlice.width() - 2, kThumbSlice.height() - 2);
    RoundedBox(c, box, 3, Vertical(box, look.top, look.bottom), look.outline);
    // Grip: three engraved lines, each a dark line over a light one.
    const QColor light = s == ibsPressed ? QColor(40, 130, 76) : kWhite;
    for (int y : {11, 14, 17}) {
      HLine(c, 5, 11, y + look.shift, look.mark);
      HLine(c, 5, 11, y + 1 + look.shift, light);
    }
  });
}

QImage RuleStrip(bool throughTitleStrip, double ratio) {
  const QSize slice(1, articlewin::kRuleHeight);
  auto ground = [](Canvas& c, QSize size) { Fill(c, QRect(QPoint(), size), kGreen); };
  return MakeStrip(slice, ratio, ground, [throughTitleStrip](Canvas& c, TImageButtonState s) {
    // Never shown: the rules are disabled buttons. Kept distinct so an enabled rule would
    // still give visible feedback.
    static const QColor kShades[kStateCount] = {Mix(kGreen, kWhite, 0.3), Mix(kGreen, kWhite, 0.5),
                                                kGreenDeep, kGreen};
    VLine(c, 0, 0, articlewin::kRuleHeight - 1, kShades[s]);
    if (s == ibsDisabled && throughTitleStrip)
      for (int y = 0; y < kStripHeight; ++y) Fill(c, QRect(0, y, 1, 1), TitleStripColour(y));
  });
}

}  // namespace art
