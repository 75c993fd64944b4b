#include "elements/TableCursor.h"

#include <cstdlib>

#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"

namespace {

// The main block and the foot rows have cells of different widths, so "the same column" is
// taken from the window's geometry: a cell stands in From's column when it spans the
// horizontal middle of From (the two grids never share a cell edge with a middle).
int MiddleX(const TRect& R) {
  return (R.Left + R.Right) / 2;
}

bool Spans(const TRect& R, int X) {
  return R.Left <= X && X < R.Right;
}

// How far Cell lies from From in Direction, the distance along the row or column; 0 or
// less when it does not lie that way at all.
int Ahead(const TRect& From, const TRect& Cell, TCellDirection Direction) {
  switch (Direction) {
    case TCellDirection::Left:
      return From.Left - Cell.Left;
    case TCellDirection::Right:
      return Cell.Left - From.Left;
    case TCellDirection::Up:
      return From.Top - Cell.Top;
    case TCellDirection::Down:
      return Cell.Top - From.Top;
  }
  return 0;
}

int AlongRow(int From, TCellDirection Direction) {
  const TRect from = CellBounds(From);
  int best = From, bestAhead = 0;
  for (int n = 1; n <= ElementCount; ++n) {
    const TRect cell = CellBounds(n);
    const int ahead = Ahead(from, cell, Direction);
    if (cell.Top == from.Top && ahead > 0 && (bestAhead == 0 || ahead < bestAhead)) {
      best = n;
      bestAhead = ahead;
    }
  }
  return best;
}

int AlongColumn(int From, TCellDirection Direction) {
  const TRect from = CellBounds(From);
  const int x = MiddleX(from);
  int inColumn = 0, inColumnAhead = 0;
  int nearest = 0, nearestAhead = 0, nearestSide = 0;
  for (int n = 1; n <= ElementCount; ++n) {
    const TRect cell = CellBounds(n);
    const int ahead = Ahead(from, cell, Direction);
    if (ahead <= 0) continue;
    if (Spans(cell, x) && (inColumn == 0 || ahead < inColumnAhead)) {
      inColumn = n;
      inColumnAhead = ahead;
    }
    // Numbers rise from left to right in a row, so a tie in the distance goes to the left.
    const int side = std::abs(MiddleX(cell) - x);
    if (nearest == 0 || ahead < nearestAhead || (ahead == nearestAhead && side < nearestSide)) {
      nearest = n;
      nearestAhead = ahead;
      nearestSide = side;
    }
  }
  if (inColumn != 0) return inColumn;
  return nearest != 0 ? nearest : From;
}

}  // namespace

int NextCell(int From, TCellDirection Direction) {
  if (From < 1 || From > ElementCount) return 1;
  if (Direction == TCellDirection::Left || Direction == TCellDirection::Right)
    return AlongRow(From, Direction);
  return AlongColumn(From, Direction);
}
