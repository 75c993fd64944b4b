#pragma once
// The colours of the element cells. At rest every cell has the same; lit, a cell takes its
// family's ink for text and frame on its family's tint. The window's cells, the family buttons
// drawn into the window art and the pictures of a cell in the articles all take them from here,
// so that each of them looks like the cell it stands for.

#include "elements/VyrPTMConst.h"
#include "platform/vcl/Types.h"

constexpr TColor CellTextColor = RGB(75, 59, 32);
constexpr TColor CellBorderColor = RGB(0, 88, 37);
constexpr TColor CellBackColor = clWhite;
constexpr TColor CellDisabledColor = RGB(128, 128, 128);

struct TFamilyColours {
  TColor Ink;
  TColor Tint;
};

// The lit colours of Family (an ElementFamily); for any other value the colours of a cell at
// rest, text on the back.
constexpr TFamilyColours ColoursOfFamily(int Family) {
  switch (Family) {
    case efS:
      return {RGB(125, 1, 75), RGB(253, 198, 237)};
    case efP:
      return {RGB(117, 69, 3), RGB(255, 251, 204)};
    case efD:
      return {RGB(63, 57, 113), RGB(219, 206, 255)};
    case efF:
      return {RGB(18, 103, 38), RGB(219, 255, 219)};
    default:
      return {CellTextColor, CellBackColor};
  }
}
