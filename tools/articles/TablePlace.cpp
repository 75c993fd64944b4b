#include "tools/articles/TablePlace.h"

#include <algorithm>
#include <array>

#include "elements/VyrPTMConst.h"

namespace {

// The main block of the table window, row by row: runs of consecutive numbers starting at a
// column. Lanthanum and actinium stand for their whole series, which sit in rows of their own.
struct Run {
  int Row;
  int FirstColumn;
  int First;
  int Last;
};

constexpr std::array<Run, 13> kRuns = {{
    {0, 6, 1, 1},
    {0, 7, 2, 2},
    {1, 0, 3, 10},
    {2, 0, 11, 18},
    {3, 0, 19, 28},
    {4, 0, 29, 36},
    {5, 0, 37, 46},
    {6, 0, 47, 54},
    {7, 0, 55, 57},
    {7, 3, 72, 78},
    {8, 0, 79, 86},
    {9, 0, 87, 89},
    {9, 3, 104, 109},
}};

// Periods 4 to 6 take two rows each: the long period is folded in the short form.
constexpr std::array<int, 10> kPeriodOfRow = {1, 2, 3, 4, 4, 5, 5, 6, 6, 7};

}  // namespace

TablePlace PlaceInTable(int number) {
  TablePlace place;
  if (number < 1 || number > ElementCount) return place;
  place.MainSubgroup = ElementTable(number).Subgroup != 0;

  if (number >= 58 && number <= 71) {
    place.Period = 6;
    place.Group = 3;
    place.Series = TableSeries::Lanthanides;
    return place;
  }
  if (number >= 90 && number <= 103) {
    place.Period = 7;
    place.Group = 3;
    place.Series = TableSeries::Actinides;
    return place;
  }

  for (const Run& run : kRuns) {
    if (number < run.First || number > run.Last) continue;
    int column = run.FirstColumn + (number - run.First);
    place.Period = kPeriodOfRow[static_cast<std::size_t>(run.Row)];
    // Columns 8 and 9 hold the second and third members of the group VIII triads.
    place.Group = std::min(column, 7) + 1;
    break;
  }
  // The window draws hydrogen above fluorine, yet its single electron heads group I, which is
  // where the article puts it.
  if (number == 1) place.Group = 1;
  return place;
}
