#include "elements/TableLayout.h"

namespace {

// A run of cells side by side in the main block: from column Column on, elements First to
// First + Count - 1.
struct GridRun {
  int Row, Column, First, Count;
};

constexpr GridRun MainGrid[] = {
    {0, 6, 1, 2},  {1, 0, 3, 8},  {2, 0, 11, 8}, {3, 0, 19, 10}, {4, 0, 29, 8}, {5, 0, 37, 10},
    {6, 0, 47, 8}, {7, 0, 55, 3}, {7, 3, 72, 7}, {8, 0, 79, 8},  {9, 0, 87, 3}, {9, 3, 104, 6},
};

// The lanthanides and the actinides, fourteen each, in the two foot rows.
constexpr int FootFirst[] = {58, 90};
constexpr int FootCount = 14;

}  // namespace

TCellPlace CellPlace(int Number) {
  for (const GridRun& run : MainGrid)
    if (Number >= run.First && Number < run.First + run.Count)
      return {false, run.Row, run.Column + Number - run.First};
  for (int row = 0; row < 2; ++row)
    if (Number >= FootFirst[row] && Number < FootFirst[row] + FootCount)
      return {true, row, Number - FootFirst[row]};
  return {};
}

TRect CellBounds(int Number) {
  const TCellPlace p = CellPlace(Number);
  if (p.Row < 0) return {};
  if (p.Foot) return Bounds(40 + 38 * p.Column, 482 + 44 * p.Row, 38, 30);
  return Bounds(72 + 50 * p.Column, 168 + 30 * p.Row, 50, 30);
}
