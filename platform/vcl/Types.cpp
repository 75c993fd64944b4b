/*
 * Clips one rectangle against another, edge by edge.
 */
#include "platform/vcl/Types.h"

#include <algorithm>

TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Without this, empty results could compare unequal under operator==.
  if (r.IsEmpty()) return {};
  return r;
}
