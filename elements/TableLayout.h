#pragma once
// Where each element's cell stands in the short-form table of the main window.

#include "platform/vcl/Types.h"

struct TCellPlace {
  bool Foot = false;  // in the rows of lanthanides and actinides below the main block
  int Row = -1;       // main block: 0..9; foot: 0 lanthanides, 1 actinides
  int Column = -1;    // main block: 0..9; foot: 0..13
};

// The place of element Number (1..109); Row and Column are -1 for any other number.
TCellPlace CellPlace(int Number);
// The cell's bounds in the window: 50 x 30 in the main block from (72, 168), 38 x 30 in the
// foot rows from (40, 482); empty for a number outside the table.
TRect CellBounds(int Number);
