// Prints where each cell of the table stands in the main window, one line an element:
// "number<TAB>Russian name<TAB>left<TAB>top<TAB>width<TAB>height", for the end-to-end test to
// find the cells at their places from outside.

#include <cstdio>

#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"

int main() {
  for (int n = 1; n <= ElementCount; ++n) {
    const TRect r = CellBounds(n);
    std::printf("%d\t%s\t%d\t%d\t%d\t%d\n", n, ElementTable(n).NameRus, r.Left, r.Top, r.Width(),
                r.Height());
  }
  return 0;
}
