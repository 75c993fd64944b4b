#pragma once
// An area of the plane made of rectangles: what a window has left to paint, and what a canvas
// may draw on. Kept as horizontal bands, top to bottom, each with its sorted, disjoint spans,
// as window systems keep their regions: every operation is one sweep over both operands, and
// the rectangles come out in the order a toolkit takes them as they are (top to bottom, left
// to right, no two touching side by side).

#include <vector>

#include "platform/vcl/Types.h"

class TRegion {
 public:
  TRegion() = default;
  // The pixels of R; an empty rectangle gives an empty region.
  TRegion(const TRect& R);  // NOLINT: a rectangle is a region, as the operators take it

  bool IsEmpty() const { return FBands.empty(); }
  // The smallest rectangle holding the whole region; empty for an empty region.
  TRect BoundsRect() const;
  bool Contains(TPoint P) const;
  // Every pixel of R is in the region.
  bool Covers(const TRect& R) const;
  // One rectangle, or none.
  bool IsRect() const;
  std::vector<TRect> Rects() const;
  // Fn(const TRect&) for each of Rects(), in their order, without making the list.
  template <class Fn>
  void ForEachRect(Fn&& Each) const {
    for (const Band& b : FBands)
      for (std::size_t k = b.First; k + 1 < b.First + b.Count; k += 2)
        Each(TRect{FSpans[k], b.Top, FSpans[k + 1], b.Bottom});
  }
  TRegion Translated(int DX, int DY) const;

  TRegion& operator|=(const TRegion& Other);
  TRegion& operator&=(const TRegion& Other);
  TRegion& operator-=(const TRegion& Other);
  friend TRegion operator|(TRegion A, const TRegion& B) { return A |= B; }
  friend TRegion operator&(TRegion A, const TRegion& B) { return A &= B; }
  friend TRegion operator-(TRegion A, const TRegion& B) { return A -= B; }
  friend bool operator==(const TRegion& A, const TRegion& B);

 private:
  // Rows Top to Bottom (outside), with Count edges from FSpans[First]: left, right, left,
  // right…, each right outside as in TRect. All bands' spans in one array: a region is
  // two blocks of memory however many rectangles it holds.
  struct Band {
    int Top, Bottom;
    std::size_t First, Count;
  };
  enum class Op { Union, Intersection, Difference };
  static TRegion Combine(const TRegion& A, const TRegion& B, Op Operation);

  std::vector<Band> FBands;
  std::vector<int> FSpans;
};
