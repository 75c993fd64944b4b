#pragma once
// The colours every picture of the program is drawn from. The green and the brown are the
// cells' own frame and text colours, so the art around the cells belongs with them.

#include <QColor>

namespace art {

inline const QColor kGreen{0, 88, 37};       // cell frame; window frame and rules
inline const QColor kGreenDeep{0, 62, 26};   // bottom of the title strip
inline const QColor kGreenTop{14, 110, 54};  // top of the title strip
inline const QColor kBrown{75, 59, 32};      // cell text; captions
inline const QColor kBrownSoft{128, 108, 76};
inline const QColor kCream{247, 243, 231};  // window ground
inline const QColor kPanel{238, 231, 212};  // the info panel
inline const QColor kPanelEdge{205, 192, 160};
inline const QColor kHeaderFill{224, 236, 222};  // group and period headers
inline const QColor kFieldTop{92, 74, 44};       // fields behind white label text
inline const QColor kFieldBottom{66, 51, 27};
inline const QColor kWhite{255, 255, 255};
inline const QColor kGrey{128, 128, 128};  // the cells' disabled colour

// A family's colours as the cells show them when lit: text and frame on a tint.
struct FamilyColours {
  char letter;
  QColor ink;
  QColor tint;
};

inline const FamilyColours kFamilyS{'s', {125, 1, 75}, {253, 198, 237}};
inline const FamilyColours kFamilyP{'p', {117, 69, 3}, {255, 251, 204}};
inline const FamilyColours kFamilyD{'d', {63, 57, 113}, {219, 206, 255}};
inline const FamilyColours kFamilyF{'f', {18, 103, 38}, {219, 255, 219}};

}  // namespace art
