#pragma once
// Where the two windows put their controls over the backgrounds drawn here. The art has to
// leave room for them and stay dark or white beneath their text, so it keeps its own copy of
// the positions the windows use.

#include <QRect>

namespace art {

inline constexpr int kStripHeight = 22;  // title strip: rows 0..21 of both windows

namespace mainwin {
inline constexpr QSize kSize{611, 600};
inline constexpr QRect kCaption{7, 3, 577, 18};  // white title, centred
inline constexpr QRect kClose{591, 4, 17, 15};
inline constexpr QRect kNameRus{173, 75, 212, 16};  // white label texts
inline constexpr QRect kNameLat{169, 102, 147, 16};
inline constexpr QRect kNumber{508, 75, 64, 16};
inline constexpr QRect kWeight{509, 101, 64, 16};
inline constexpr QRect kSearch{397, 41, 140, 16};  // borderless white edit box

// The main grid: 10 columns and 10 rows of 50 x 30 cells without gaps.
inline constexpr QPoint kGridOrigin{72, 168};
inline constexpr QSize kCell{50, 30};
inline constexpr int kColumns = 10;
inline constexpr int kRows = 10;
// The lanthanide and actinide rows at the foot: 14 cells of 38 x 30.
inline constexpr QSize kFootCell{38, 30};
inline constexpr int kFootCount = 14;
inline constexpr int kFootLeft = 40;
inline constexpr int kLanthanideTop = 482;
inline constexpr int kActinideTop = 526;

// Family buttons s, p, d, f.
inline constexpr QSize kFamilyButton{43, 15};
inline constexpr QPoint kFamilyButtons[4] = {{83, 561}, {198, 561}, {315, 561}, {430, 561}};

inline constexpr QRect CellRect(int column, int row) {
  return {kGridOrigin.x() + kCell.width() * column, kGridOrigin.y() + kCell.height() * row,
          kCell.width(), kCell.height()};
}
inline constexpr QRect FootCellRect(int k, int top) {
  return {kFootLeft + kFootCell.width() * k, top, kFootCell.width(), kFootCell.height()};
}
}  // namespace mainwin

namespace articlewin {
inline constexpr QSize kSize{640, 480};
inline constexpr QRect kCaption{4, 3, 610, 18};  // white title, left aligned
inline constexpr QRect kClose{620, 4, 17, 15};
inline constexpr QRect kView{7, 32, 633, 440};
inline constexpr QRect kScroller{622, 22, 17, 457};
inline constexpr QPoint kInnerRule{621, 22};  // both rules are 1 x 480
inline constexpr QPoint kOuterRule{639, 0};
inline constexpr int kRuleHeight = 480;
}  // namespace articlewin

}  // namespace art
