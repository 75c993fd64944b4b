#include "elements/TableCursor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"

namespace {

constexpr TCellDirection L = TCellDirection::Left, R = TCellDirection::Right,
                         U = TCellDirection::Up, D = TCellDirection::Down;

const char* Name(TCellDirection Direction) {
  switch (Direction) {
    case TCellDirection::Left:
      return "Left";
    case TCellDirection::Right:
      return "Right";
    case TCellDirection::Up:
      return "Up";
    case TCellDirection::Down:
      return "Down";
  }
  return "?";
}

struct Move {
  int From;
  TCellDirection Direction;
  int To;
};

// The table as the window lays it out: H and He over F and Ne, the gaps at the right of the
// short periods and in the last place of the tenth row, and the foot rows under it all.
const Move kMoves[] = {
    // Nothing under the cursor yet: hydrogen first, whatever the key.
    {0, L, 1},
    {0, R, 1},
    {0, U, 1},
    {0, D, 1},
    {110, D, 1},
    {-1, U, 1},
    // The first row, its corners and the gaps either side of it.
    {1, L, 1},
    {1, U, 1},
    {1, R, 2},
    {1, D, 9},
    {2, R, 2},
    {2, U, 2},
    {2, L, 1},
    {2, D, 10},
    // Below the empty left of the first row: up to the nearest cell of the first row.
    {3, U, 1},
    {4, U, 1},
    {3, L, 3},
    {10, U, 2},
    {10, R, 10},
    {18, D, 26},
    // The eighth and ninth columns: across the gaps of the short periods.
    {27, U, 18},
    {28, U, 18},
    {27, D, 45},
    {28, D, 46},
    {28, R, 28},
    {45, U, 27},
    {46, D, 78},
    {78, U, 46},
    {86, D, 108},
    {108, U, 86},
    {86, R, 86},
    // La and Ac sit next to Hf and Rf.
    {57, R, 72},
    {72, L, 57},
    {89, R, 104},
    {104, L, 89},
    {109, R, 109},
    {109, U, 77},
    // Into the foot rows: the foot cell under the middle of the cell left.
    {87, D, 59},
    {88, D, 60},
    {89, D, 62},
    {109, D, 70},
    {78, D, 71},
    {19, D, 29},
    // Out of the foot rows, and along and below them.
    {58, U, 87},
    {59, U, 87},
    {62, U, 89},
    {70, U, 109},
    {71, U, 78},
    {103, U, 71},
    {58, D, 90},
    {71, D, 103},
    {90, D, 90},
    {103, D, 103},
    {58, L, 58},
    {71, R, 71},
    {90, L, 90},
    {103, R, 103},
    {90, U, 58},
    {60, R, 61},
    {61, L, 60},
};

TEST(TableCursor, MovesAsOneTableFromEveryCornerAndGap) {
  for (const Move& m : kMoves)
    EXPECT_EQ(NextCell(m.From, m.Direction), m.To) << m.From << " " << Name(m.Direction);
}

// Whatever the cell and the key, the cursor lands on a cell, Left and Right keep to the row,
// and Up and Down go that way whenever any cell lies that way.
TEST(TableCursor, EveryMoveLandsOnACellThatWay) {
  for (int n = 1; n <= ElementCount; ++n)
    for (TCellDirection d : {L, R, U, D}) {
      SCOPED_TRACE(std::to_string(n) + " " + Name(d));
      const int to = NextCell(n, d);
      ASSERT_GE(to, 1);
      ASSERT_LE(to, ElementCount);
      const TRect from = CellBounds(n), there = CellBounds(to);
      if (d == L || d == R) {
        EXPECT_EQ(there.Top, from.Top);
        if (to != n) {
          EXPECT_EQ(d == L, there.Left < from.Left);
        }
        continue;
      }
      bool anyThatWay = false;
      for (int k = 1; k <= ElementCount; ++k)
        if (d == U ? CellBounds(k).Top < from.Top : CellBounds(k).Top > from.Top) anyThatWay = true;
      EXPECT_EQ(to != n, anyThatWay);
      if (to != n) {
        EXPECT_EQ(d == U, there.Top < from.Top);
      }
    }
}

TEST(TableCursor, LeftUndoesRightWithinARow) {
  for (int n = 1; n <= ElementCount; ++n) {
    const int right = NextCell(n, R);
    if (right != n) {
      EXPECT_EQ(NextCell(right, L), n) << n;
    }
  }
}

TEST(TableCursor, ReachesEveryCellFromHydrogen) {
  std::set<int> seen{1};
  std::vector<int> todo{1};
  while (!todo.empty()) {
    const int n = todo.back();
    todo.pop_back();
    for (TCellDirection d : {L, R, U, D})
      if (seen.insert(NextCell(n, d)).second) todo.push_back(NextCell(n, d));
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(ElementCount));
}

}  // namespace
