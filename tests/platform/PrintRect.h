#pragma once
// How a failed check shows the layer's rectangles and regions: by their edges, not their bytes.

#include <ostream>

#include "platform/vcl/Region.h"

inline void PrintTo(const TRect& R, std::ostream* Out) {
  *Out << "{" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << "}";
}

inline void PrintTo(const TRegion& R, std::ostream* Out) {
  *Out << "region of";
  if (R.IsEmpty()) *Out << " nothing";
  for (const TRect& r : R.Rects()) {
    *Out << " ";
    PrintTo(r, Out);
  }
}
