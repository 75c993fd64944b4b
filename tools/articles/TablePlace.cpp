#include "tools/articles/TablePlace.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"

namespace {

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

  const TCellPlace cell = CellPlace(number);
  place.Period = kPeriodOfRow[static_cast<std::size_t>(cell.Row)];
  // Columns 8 and 9 hold the second and third members of the group VIII triads.
  place.Group = std::min(cell.Column, 7) + 1;
  // The window draws hydrogen above fluorine, yet its single electron heads group I, which is
  // where the article puts it.
  if (number == 1) place.Group = 1;
  return place;
}
