/*
 * Does set arithmetic on areas of pixels. The operators first try answers that bounds and single
 * rectangles can give, and leave the rest to Combine, which cuts both operands into strips of rows
 * and has CombineSpans merge the spans of each strip. Combine drops empty strips and joins equal
 * neighbours, so an area has one representation however it was built. Equality, IsRect and the
 * early exits of the queries depend on that form and on the bands' order.
 */
#include "platform/vcl/Region.h"

#include <algorithm>
#include <climits>

namespace {

bool Inside(const TRect& Inner, const TRect& Outer) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// One sweep along a line over two sets of spans (sorted left, right pairs), appending to Out
// the points where Keep(in A, in B) changes.
template <class KeepFn>
void CombineSpans(const int* A, std::size_t NA, const int* B, std::size_t NB, KeepFn Keep,
                  std::vector<int>& Out) {
  std::size_t i = 0, j = 0;
  // Each edge flips its operand between outside and inside, which is why span lists must hold
  // whole left, right pairs.
  bool inA = false, inB = false, inOut = false;
  while (i < NA || j < NB) {
    const int x = std::min(i < NA ? A[i] : INT_MAX, j < NB ? B[j] : INT_MAX);
    // All edges at x are taken before Keep is asked. In a union of 0 to 5 with 5 to 9, A ends and
    // B begins at 5, the answer stays true, and the output is 0, 9 with no seam.
    while (i < NA && A[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < NB && B[j] == x) {
      inB = !inB;
      ++j;
    }
    const bool keep = Keep(inA, inB);
    if (keep != inOut) {
      Out.push_back(x);
      inOut = keep;
    }
  }
}

bool InUnion(bool A, bool B) {
  return A || B;
}
bool InIntersection(bool A, bool B) {
  return A && B;
}
bool InDifference(bool A, bool B) {
  return A && !B;
}

}  // namespace

TRegion::TRegion(const TRect& R) {
  if (R.IsEmpty()) return;
  FBands.push_back({R.Top, R.Bottom, 0, 2});
  FSpans = {R.Left, R.Right};
}

// Comparing band by band is enough because equal areas have equal bands. First is left out: it is
// only an index into each region's own array.
bool operator==(const TRegion& A, const TRegion& B) {
  if (A.FBands.size() != B.FBands.size()) return false;
  for (std::size_t k = 0; k < A.FBands.size(); ++k) {
    const TRegion::Band &a = A.FBands[k], &b = B.FBands[k];
    if (a.Top != b.Top || a.Bottom != b.Bottom || a.Count != b.Count ||
        !std::equal(A.FSpans.begin() + a.First, A.FSpans.begin() + a.First + a.Count,
                    B.FSpans.begin() + b.First))
      return false;
  }
  return true;
}

TRect TRegion::BoundsRect() const {
  if (FBands.empty()) return {};
  // The bands' order gives top and bottom; left and right need a pass over the bands, but just the
  // outermost edges of each.
  TRect r{INT_MAX, FBands.front().Top, INT_MIN, FBands.back().Bottom};
  for (const Band& b : FBands) {
    r.Left = std::min(r.Left, FSpans[b.First]);
    r.Right = std::max(r.Right, FSpans[b.First + b.Count - 1]);
  }
  return r;
}

bool TRegion::Contains(TPoint P) const {
  for (const Band& b : FBands) {
    // Bands run downwards, so once one starts below the point no later one can hold it.
    if (P.Y < b.Top) return false;
    if (P.Y >= b.Bottom) continue;
    for (std::size_t k = b.First; k + 1 < b.First + b.Count; k += 2)
      if (P.X >= FSpans[k] && P.X < FSpans[k + 1]) return true;
    return false;
  }
  return false;
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  rects.reserve(FSpans.size() / 2);
  ForEachRect([&](const TRect& r) { rects.push_back(r); });
  return rects;
}

TRegion TRegion::Translated(int DX, int DY) const {
  TRegion moved = *this;
  for (Band& b : moved.FBands) {
    b.Top += DY;
    b.Bottom += DY;
  }
  for (int& x : moved.FSpans) x += DX;
  return moved;
}

bool TRegion::Covers(const TRect& R) const {
  if (R.IsEmpty()) return true;
  // With R on rows 0 to 10 and bands on 0 to 4 and 6 to 12, this becomes 4 after the first band,
  // and the second, starting at 6, reveals the gap.
  int covered = R.Top;  // the rows above this one are covered
  for (const Band& b : FBands) {
    if (b.Bottom <= covered) continue;
    if (b.Top > covered) return false;
    bool spanned = false;
    // One span must hold the full width of R: spans in a band never touch, so two of them would
    // leave a hole between.
    for (std::size_t k = b.First; k + 1 < b.First + b.Count && !spanned; k += 2)
      spanned = FSpans[k] <= R.Left && FSpans[k + 1] >= R.Right;
    if (!spanned) return false;
    covered = b.Bottom;
    if (covered >= R.Bottom) return true;
  }
  return false;
}

bool TRegion::IsRect() const {
  return FBands.size() == 1 && FBands.front().Count == 2;
}

TRegion TRegion::Combine(const TRegion& A, const TRegion& B, Op Operation) {
  // Every edge of either operand starts a stretch of rows in which both are the same.
  std::vector<int> edges;
  edges.reserve(2 * (A.FBands.size() + B.FBands.size()));
  for (const TRegion* r : {&A, &B})
    for (const Band& b : r->FBands) {
      edges.push_back(b.Top);
      edges.push_back(b.Bottom);
    }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  bool (*const keep)(bool, bool) = Operation == Op::Union          ? InUnion
                                   : Operation == Op::Intersection ? InIntersection
                                                                   : InDifference;
  TRegion out;
  out.FSpans.reserve(A.FSpans.size() + B.FSpans.size());
  std::size_t ia = 0, ib = 0;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    // Strips only move down, so ia and ib never go back. A tall band stays current over several
    // strips: rows 0 to 10 against 5 to 15 give the strips 0 to 5, 5 to 10 and 10 to 15.
    const int top = edges[e], bottom = edges[e + 1];
    while (ia < A.FBands.size() && A.FBands[ia].Bottom <= top) ++ia;
    while (ib < B.FBands.size() && B.FBands[ib].Bottom <= top) ++ib;
    const bool hasA = ia < A.FBands.size() && A.FBands[ia].Top <= top;
    const bool hasB = ib < B.FBands.size() && B.FBands[ib].Top <= top;
    // A strip without A can add something only to a union, and only where B has a band.
    if (!hasA && (Operation != Op::Union || !hasB)) continue;
    if (!hasB && Operation == Op::Intersection) continue;
    const int* a = hasA ? A.FSpans.data() + A.FBands[ia].First : nullptr;
    const std::size_t na = hasA ? A.FBands[ia].Count : 0;
    const int* b = hasB ? B.FSpans.data() + B.FBands[ib].First : nullptr;
    const std::size_t nb = hasB ? B.FBands[ib].Count : 0;
    const std::size_t first = out.FSpans.size();
    CombineSpans(a, na, b, nb, keep, out.FSpans);
    const std::size_t count = out.FSpans.size() - first;
    // Nothing was appended, so no band is made; bands without spans would break BoundsRect, which
    // reads a first and a last edge.
    if (count == 0) continue;
    // Rows that continue the band above with the same spans join it.
    if (!out.FBands.empty()) {
      Band& above = out.FBands.back();
      // The bands must also meet: equal spans with a gap of rows between them stay apart. On a
      // match the spans just appended are dropped again.
      if (above.Bottom == top && above.Count == count &&
          std::equal(out.FSpans.begin() + above.First, out.FSpans.begin() + above.First + count,
                     out.FSpans.begin() + first)) {
        above.Bottom = bottom;
        out.FSpans.resize(first);
        continue;
      }
    }
    out.FBands.push_back({top, bottom, first, count});
  }
  return out;
}

// The common cases of painting take no sweep: a region that is one rectangle against
// another, or against a region wholly inside or wholly outside it.
TRegion& TRegion::operator|=(const TRegion& Other) {
  if (Other.IsEmpty()) return *this;
  if (IsEmpty()) return *this = Other;
  // Bounds suffice here, since a region that is one rectangle fills its own bounds.
  if (IsRect() && Inside(Other.BoundsRect(), BoundsRect())) return *this;
  if (Other.IsRect() && Inside(BoundsRect(), Other.BoundsRect())) return *this = Other;
  // An area invalidated again.
  if (Other.IsRect() && Covers(Other.BoundsRect())) return *this;
  return *this = Combine(*this, Other, Op::Union);
}

TRegion& TRegion::operator&=(const TRegion& Other) {
  if (IsEmpty() || Other.IsEmpty()) return *this = TRegion();
  const TRect a = BoundsRect(), b = Other.BoundsRect();
  // Disjoint bounds prove that no pixel is shared; overlapping bounds prove nothing, as the
  // overlap may fall in a hole.
  if (IntersectRect(a, b).IsEmpty()) return *this = TRegion();
  if (IsRect() && Other.IsRect()) return *this = TRegion(IntersectRect(a, b));
  if (Other.IsRect() && Inside(a, b)) return *this;
  if (IsRect() && Inside(b, a)) return *this = Other;
  return *this = Combine(*this, Other, Op::Intersection);
}

TRegion& TRegion::operator-=(const TRegion& Other) {
  if (IsEmpty() || Other.IsEmpty()) return *this;
  const TRect a = BoundsRect(), b = Other.BoundsRect();
  if (IntersectRect(a, b).IsEmpty()) return *this;
  if (Other.IsRect() && Inside(a, b)) return *this = TRegion();
  // Taking the square 3 to 6 out of the square 0 to 10 leaves three bands, the middle one with
  // edges 0, 3, 6, 10.
  return *this = Combine(*this, Other, Op::Difference);
}
