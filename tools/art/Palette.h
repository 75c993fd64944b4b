#pragma once
// The colours every picture of the program is drawn from. The green, the brown, the grey and
// the family colours are the cells' own, taken from the cells' definition, so the art around
// the cells belongs with them.

#include <QColor>

#include "elements/FamilyColours.h"

namespace art {

inline QColor ToQColor(TColor color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline const QColor kGreen = ToQColor(CellBorderColor);  // cell frame; window frame and rules
inline const QColor kGreenDeep{0, 62, 26};               // bottom of the title strip
inline const QColor kGreenTop{14, 110, 54};              // top of the title strip
inline const QColor kBrown = ToQColor(CellTextColor);    // cell text; captions
inline const QColor kBrownSoft{128, 108, 76};
inline const QColor kCream{247, 243, 231};  // window ground
inline const QColor kPanel{238, 231, 212};  // the info panel
inline const QColor kPanelEdge{205, 192, 160};
inline const QColor kHeaderFill{224, 236, 222};  // group and period headers
inline const QColor kFieldTop{92, 74, 44};       // fields behind white label text
inline const QColor kFieldBottom{66, 51, 27};
inline const QColor kWhite{255, 255, 255};
inline const QColor kGrey = ToQColor(CellDisabledColor);  // the cells' disabled colour

// A family's colours as the cells show them when lit: text and frame on a tint.
struct FamilyColours {
  char letter;
  QColor ink;
  QColor tint;
};

inline FamilyColours ArtColoursOf(char letter, int family) {
  const TFamilyColours colours = ColoursOfFamily(family);
  return {letter, ToQColor(colours.Ink), ToQColor(colours.Tint)};
}

inline const FamilyColours kFamilyS = ArtColoursOf('s', efS);
inline const FamilyColours kFamilyP = ArtColoursOf('p', efP);
inline const FamilyColours kFamilyD = ArtColoursOf('d', efD);
inline const FamilyColours kFamilyF = ArtColoursOf('f', efF);

}  // namespace art
