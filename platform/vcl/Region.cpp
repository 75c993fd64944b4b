#include "platform/vcl/Region.h"

#include <algorithm>
#include <climits>

namespace {

// One sweep along a line over two sets of spans (sorted left, right pairs), keeping the
// points where Keep(in A, in B) holds.
template <class KeepFn>
std::vector<int> CombineSpans(const std::vector<int>& A, const std::vector<int>& B, KeepFn Keep) {
  std::vector<int> out;
  std::size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  while (i < A.size() || j < B.size()) {
    const int x = std::min(i < A.size() ? A[i] : INT_MAX, j < B.size() ? B[j] : INT_MAX);
    while (i < A.size() && A[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < B.size() && B[j] == x) {
      inB = !inB;
      ++j;
    }
    const bool keep = Keep(inA, inB);
    if (keep != inOut) {
      out.push_back(x);
      inOut = keep;
    }
  }
  return out;
}

}  // namespace

TRegion::TRegion(const TRect& R) {
  if (!R.IsEmpty()) FBands.push_back({R.Top, R.Bottom, {R.Left, R.Right}});
}

TRect TRegion::BoundsRect() const {
  if (FBands.empty()) return {};
  TRect r{INT_MAX, FBands.front().Top, INT_MIN, FBands.back().Bottom};
  for (const Band& b : FBands) {
    r.Left = std::min(r.Left, b.Spans.front());
    r.Right = std::max(r.Right, b.Spans.back());
  }
  return r;
}

bool TRegion::Contains(TPoint P) const {
  for (const Band& b : FBands) {
    if (P.Y < b.Top) return false;
    if (P.Y >= b.Bottom) continue;
    for (std::size_t k = 0; k + 1 < b.Spans.size(); k += 2)
      if (P.X >= b.Spans[k] && P.X < b.Spans[k + 1]) return true;
    return false;
  }
  return false;
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  for (const Band& b : FBands)
    for (std::size_t k = 0; k + 1 < b.Spans.size(); k += 2)
      rects.push_back({b.Spans[k], b.Top, b.Spans[k + 1], b.Bottom});
  return rects;
}

TRegion TRegion::Translated(int DX, int DY) const {
  TRegion moved = *this;
  for (Band& b : moved.FBands) {
    b.Top += DY;
    b.Bottom += DY;
    for (int& x : b.Spans) x += DX;
  }
  return moved;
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

  static const std::vector<int> none;
  TRegion out;
  std::size_t ia = 0, ib = 0;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const int top = edges[e], bottom = edges[e + 1];
    while (ia < A.FBands.size() && A.FBands[ia].Bottom <= top) ++ia;
    while (ib < B.FBands.size() && B.FBands[ib].Bottom <= top) ++ib;
    const bool hasA = ia < A.FBands.size() && A.FBands[ia].Top <= top;
    const bool hasB = ib < B.FBands.size() && B.FBands[ib].Top <= top;
    if (!hasA && (Operation != Op::Union || !hasB)) continue;
    if (!hasB && Operation == Op::Intersection) continue;
    const std::vector<int>& a = hasA ? A.FBands[ia].Spans : none;
    const std::vector<int>& b = hasB ? B.FBands[ib].Spans : none;
    std::vector<int> spans;
    switch (Operation) {
      case Op::Union:
        spans = CombineSpans(a, b, [](bool x, bool y) { return x || y; });
        break;
      case Op::Intersection:
        spans = CombineSpans(a, b, [](bool x, bool y) { return x && y; });
        break;
      case Op::Difference:
        spans = hasB ? CombineSpans(a, b, [](bool x, bool y) { return x && !y; }) : a;
        break;
    }
    if (spans.empty()) continue;
    // Rows that continue the band above with the same spans join it.
    if (!out.FBands.empty() && out.FBands.back().Bottom == top && out.FBands.back().Spans == spans)
      out.FBands.back().Bottom = bottom;
    else
      out.FBands.push_back({top, bottom, std::move(spans)});
  }
  return out;
}

TRegion& TRegion::operator|=(const TRegion& Other) {
  if (Other.IsEmpty()) return *this;
  if (IsEmpty()) return *this = Other;
  return *this = Combine(*this, Other, Op::Union);
}

TRegion& TRegion::operator&=(const TRegion& Other) {
  if (IsEmpty() || Other.IsEmpty()) return *this = TRegion();
  return *this = Combine(*this, Other, Op::Intersection);
}

TRegion& TRegion::operator-=(const TRegion& Other) {
  if (IsEmpty() || Other.IsEmpty()) return *this;
  const TRect a = BoundsRect(), b = Other.BoundsRect();
  if (IntersectRect(a, b).IsEmpty()) return *this;
  return *this = Combine(*this, Other, Op::Difference);
}
