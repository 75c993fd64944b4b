// The layer's region type, checked pixel by pixel against a plain model of a small grid: every
// operation, and the banded rectangles a region hands out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/vcl/Region.h"
#include "tests/platform/PrintRect.h"

namespace {

// The grid the model covers; the rectangles of the cases stay well inside it.
constexpr int kLow = -4;
constexpr int kHigh = 20;

using Rects = std::vector<TRect>;

// Which pixels of the grid a region holds, row by row.
class PixelModel {
 public:
  PixelModel() : FIn((kHigh - kLow) * (kHigh - kLow), false) {}
  explicit PixelModel(const Rects& Parts) : PixelModel() {
    for (const TRect& r : Parts) Each([&](TPoint p) { return r.Contains(p); });
  }
  static PixelModel Of(const TRegion& R) {
    PixelModel m;
    m.Each([&](TPoint p) { return R.Contains(p); });
    return m;
  }
  static PixelModel Combine(const PixelModel& A, const PixelModel& B,
                            const std::function<bool(bool, bool)>& Keep) {
    PixelModel m;
    for (std::size_t i = 0; i < m.FIn.size(); ++i) m.FIn[i] = Keep(A.FIn[i], B.FIn[i]);
    return m;
  }
  int Count() const { return static_cast<int>(std::count(FIn.begin(), FIn.end(), true)); }
  // The first pixel where the two differ, for the failure message; empty when they agree.
  std::string FirstDifference(const PixelModel& Other) const {
    for (int y = kLow; y < kHigh; ++y)
      for (int x = kLow; x < kHigh; ++x)
        if (FIn[Index(x, y)] != Other.FIn[Index(x, y)])
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
  }

 private:
  static std::size_t Index(int X, int Y) {
    return static_cast<std::size_t>((Y - kLow) * (kHigh - kLow) + (X - kLow));
  }
  // Sets every pixel In says holds.
  void Each(const std::function<bool(TPoint)>& In) {
    for (int y = kLow; y < kHigh; ++y)
      for (int x = kLow; x < kHigh; ++x)
        if (In({x, y})) FIn[Index(x, y)] = true;
  }
  std::vector<bool> FIn;
};

TRegion RegionOf(const Rects& Parts) {
  TRegion r;
  for (const TRect& p : Parts) r |= p;
  return r;
}

std::string Describe(const TRect& R) {
  return ::testing::PrintToString(R);
}

int AreaOf(const Rects& Parts) {
  int area = 0;
  for (const TRect& r : Parts) area += r.Width() * r.Height();
  return area;
}

// Bands top to bottom that do not overlap, each of one height, its rectangles left to right
// with a gap between any two.
void ExpectBandOrder(const Rects& Parts) {
  for (const TRect& r : Parts) EXPECT_FALSE(r.IsEmpty()) << Describe(r);
  for (std::size_t i = 1; i < Parts.size(); ++i) {
    const TRect& a = Parts[i - 1];
    const TRect& b = Parts[i];
    const std::string pair = Describe(a) + " then " + Describe(b);
    if (a.Top == b.Top) {
      EXPECT_EQ(a.Bottom, b.Bottom) << "one band, two heights: " << pair;
      EXPECT_LT(a.Right, b.Left) << "touching or out of order in a band: " << pair;
    } else {
      EXPECT_LE(a.Bottom, b.Top) << "bands overlap or go upwards: " << pair;
    }
  }
}

// What Rects() promises: rectangles in band order that together are exactly the region.
void ExpectBanded(const TRegion& R) {
  const Rects rects = R.Rects();
  ExpectBandOrder(rects);
  const PixelModel model = PixelModel::Of(R);
  EXPECT_EQ(AreaOf(rects), model.Count()) << "rectangles overlap or miss pixels";
  EXPECT_EQ(PixelModel(rects).FirstDifference(model), "");
  EXPECT_EQ(RegionOf(rects), R) << "the rectangles do not build the same region back";
}

TEST(Region, ARectangleHoldsItsPixelsAndAnEmptyOneNone) {
  const TRegion r(Rect(2, 3, 7, 5));
  EXPECT_EQ(PixelModel::Of(r).FirstDifference(PixelModel({Rect(2, 3, 7, 5)})), "");
  EXPECT_EQ(r.BoundsRect(), Rect(2, 3, 7, 5));
  EXPECT_EQ(r.Rects(), Rects{Rect(2, 3, 7, 5)});
  for (const TRect& empty : {Rect(3, 3, 3, 9), Rect(3, 3, 9, 3), Rect(5, 5, 2, 9), TRect{}}) {
    SCOPED_TRACE(Describe(empty));
    const TRegion e(empty);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.BoundsRect(), TRect{});
    EXPECT_TRUE(e.Rects().empty());
    EXPECT_EQ(e, TRegion());
  }
  EXPECT_TRUE(TRegion().IsEmpty());
}

struct Case {
  const char* Name;
  Rects A, B;
};

// Pairs of regions chosen for the ways their edges meet.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"both empty", {}, {}},
      {"A empty", {}, {Rect(1, 1, 5, 5)}},
      {"B empty", {Rect(1, 1, 5, 5)}, {}},
      {"the same rectangle", {Rect(1, 1, 5, 5)}, {Rect(1, 1, 5, 5)}},
      {"far apart", {Rect(0, 0, 3, 3)}, {Rect(10, 10, 14, 12)}},
      {"touching side by side", {Rect(0, 2, 4, 6)}, {Rect(4, 2, 8, 6)}},
      {"touching top to bottom", {Rect(2, 0, 6, 4)}, {Rect(2, 4, 6, 9)}},
      {"touching at a corner only", {Rect(0, 0, 4, 4)}, {Rect(4, 4, 8, 8)}},
      {"overlapping corners", {Rect(0, 0, 6, 6)}, {Rect(3, 3, 9, 9)}},
      {"B inside A", {Rect(0, 0, 12, 12)}, {Rect(3, 4, 7, 9)}},
      {"A inside B", {Rect(3, 4, 7, 9)}, {Rect(0, 0, 12, 12)}},
      {"a cross", {Rect(4, 0, 8, 12)}, {Rect(0, 4, 12, 8)}},
      {"a band through the middle", {Rect(0, 0, 12, 12)}, {Rect(-2, 5, 14, 7)}},
      {"a notch on an edge", {Rect(0, 0, 10, 10)}, {Rect(3, -1, 6, 4)}},
      {"same rows, spans interleaved",
       {Rect(0, 2, 3, 6), Rect(6, 2, 9, 6)},
       {Rect(2, 2, 7, 6), Rect(10, 2, 12, 6)}},
      {"staircase against a block",
       {Rect(0, 0, 4, 4), Rect(2, 2, 6, 6), Rect(4, 4, 8, 8)},
       {Rect(1, 3, 7, 5)}},
      {"a ring and its hole",
       {Rect(0, 0, 9, 3), Rect(0, 6, 9, 9), Rect(0, 3, 3, 6), Rect(6, 3, 9, 6)},
       {Rect(3, 3, 6, 6)}},
      {"negative coordinates", {Rect(-3, -3, 2, 2)}, {Rect(-1, -4, 1, 5)}},
  };
  return cases;
}

struct Operation {
  const char* Name;
  std::function<TRegion(const TRegion&, const TRegion&)> Apply;
  std::function<bool(bool, bool)> Keep;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"union", [](const TRegion& a, const TRegion& b) { return a | b; },
       [](bool a, bool b) { return a || b; }},
      {"intersection", [](const TRegion& a, const TRegion& b) { return a & b; },
       [](bool a, bool b) { return a && b; }},
      {"difference", [](const TRegion& a, const TRegion& b) { return a - b; },
       [](bool a, bool b) { return a && !b; }},
  };
  return ops;
}

void ExpectOperationsMatchTheModel(const Rects& A, const Rects& B) {
  const TRegion a = RegionOf(A), b = RegionOf(B);
  const PixelModel ma(A), mb(B);
  ASSERT_EQ(PixelModel::Of(a).FirstDifference(ma), "");
  ASSERT_EQ(PixelModel::Of(b).FirstDifference(mb), "");
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.Name);
    const TRegion result = op.Apply(a, b);
    const PixelModel expected = PixelModel::Combine(ma, mb, op.Keep);
    EXPECT_EQ(PixelModel::Of(result).FirstDifference(expected), "") << "first pixel that differs";
    EXPECT_EQ(result.IsEmpty(), expected.Count() == 0);
    ExpectBanded(result);
  }
}

TEST(Region, UnionIntersectionAndDifferenceHoldTheModelsPixels) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    ExpectOperationsMatchTheModel(c.A, c.B);
  }
}

TEST(Region, UnionIntersectionAndDifferenceOfRandomRegionsHoldTheModelsPixels) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> coordinate(0, 15), count(1, 4);
  auto some = [&] {
    Rects parts(static_cast<std::size_t>(count(random)));
    for (TRect& r : parts) {
      const int x1 = coordinate(random), x2 = coordinate(random);
      const int y1 = coordinate(random), y2 = coordinate(random);
      r = Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    }
    return parts;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectOperationsMatchTheModel(some(), some());
    if (HasFailure()) break;
  }
}

TEST(Region, CoversARectangleExactlyWhenItHoldsEveryPixelOfIt) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> coordinate(0, 15), count(1, 5);
  auto rect = [&] {
    const int x1 = coordinate(random), x2 = coordinate(random);
    const int y1 = coordinate(random), y2 = coordinate(random);
    return Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
  };
  int covered = 0;
  for (int round = 0; round < 2000; ++round) {
    TRegion region;
    for (int k = count(random); k > 0; --k) region |= rect();
    // Often a part of the region itself, so that covering happens as often as not.
    const TRect probe = round % 2 ? rect() : IntersectRect(rect(), region.BoundsRect());
    bool every = true;
    for (int y = probe.Top; y < probe.Bottom; ++y)
      for (int x = probe.Left; x < probe.Right; ++x) every = every && region.Contains({x, y});
    ASSERT_EQ(region.Covers(probe), every) << "round " << round << ": " << Describe(probe);
    covered += every && !probe.IsEmpty();
  }
  EXPECT_GT(covered, 100) << "too few covered rectangles to tell anything";
}

TEST(Region, OneAreaBuiltInDifferentWaysIsOneRegion) {
  // A 6 x 6 square from a column and the rest, from four quarters, and by cutting and mending.
  const TRegion whole(Rect(0, 0, 6, 6));
  EXPECT_EQ(TRegion(Rect(0, 0, 2, 6)) | Rect(2, 0, 6, 6), whole);
  EXPECT_EQ(TRegion(Rect(3, 3, 6, 6)) | Rect(0, 0, 3, 3) | Rect(3, 0, 6, 3) | Rect(0, 3, 3, 6),
            whole);
  EXPECT_EQ((whole - Rect(2, 2, 4, 4)) | Rect(2, 2, 4, 4), whole);
  EXPECT_EQ(TRegion(Rect(-5, -5, 20, 20)) & whole, whole);
  // An L shape from a row and a column, and from a square less a corner.
  EXPECT_EQ(TRegion(Rect(0, 0, 6, 2)) | Rect(0, 0, 2, 6), whole - Rect(2, 2, 6, 6));
}

TEST(Region, BoundsRectIsTheSmallestRectangleAroundEveryPart) {
  struct Bounds {
    Rects Parts;
    TRect Expected;
  };
  const std::vector<Bounds> table = {
      {{Rect(2, 3, 5, 8)}, Rect(2, 3, 5, 8)},
      {{Rect(0, 0, 2, 2), Rect(8, 10, 9, 12)}, Rect(0, 0, 9, 12)},
      // The widest band is neither the first nor the last.
      {{Rect(4, 0, 6, 2), Rect(1, 4, 11, 5), Rect(5, 8, 7, 9)}, Rect(1, 0, 11, 9)},
      {{Rect(-3, 5, 0, 6), Rect(2, -2, 3, 1)}, Rect(-3, -2, 3, 6)},
  };
  for (const Bounds& b : table) {
    SCOPED_TRACE(Describe(b.Expected));
    EXPECT_EQ(RegionOf(b.Parts).BoundsRect(), b.Expected);
  }
  // What is cut away no longer counts.
  EXPECT_EQ((TRegion(Rect(0, 0, 10, 10)) - Rect(0, 0, 10, 3) - Rect(7, 0, 10, 10)).BoundsRect(),
            Rect(0, 3, 7, 10));
}

TEST(Region, TranslatedMovesEveryPixelAndKeepsTheBands) {
  const Rects parts = {Rect(0, 0, 4, 2), Rect(6, 0, 8, 5), Rect(1, 4, 3, 7)};
  const TRegion r = RegionOf(parts);
  struct Shift {
    int DX, DY;
  };
  for (const Shift s : {Shift{3, 5}, Shift{-4, 0}, Shift{0, -3}, Shift{-2, -4}, Shift{0, 0}}) {
    SCOPED_TRACE(std::to_string(s.DX) + ", " + std::to_string(s.DY));
    const TRegion moved = r.Translated(s.DX, s.DY);
    Rects shifted;
    for (const TRect& p : parts) shifted.push_back(OffsetRect(p, s.DX, s.DY));
    EXPECT_EQ(PixelModel::Of(moved).FirstDifference(PixelModel(shifted)), "");
    EXPECT_EQ(moved, RegionOf(shifted));
    EXPECT_EQ(moved.BoundsRect(), OffsetRect(r.BoundsRect(), s.DX, s.DY));
    ExpectBanded(moved);
  }
  EXPECT_TRUE(TRegion().Translated(5, 5).IsEmpty());
}

TEST(Region, EmptyOperandsAndEmptyResults) {
  const TRegion a(Rect(1, 1, 6, 6)), none;
  EXPECT_EQ(a | none, a);
  EXPECT_EQ(none | a, a);
  EXPECT_TRUE((a & none).IsEmpty());
  EXPECT_TRUE((none & a).IsEmpty());
  EXPECT_EQ(a - none, a);
  EXPECT_TRUE((none - a).IsEmpty());
  EXPECT_TRUE((a - a).IsEmpty());
  EXPECT_TRUE((a - Rect(0, 0, 10, 10)).IsEmpty());
  // Sharing only an edge or a corner is sharing no pixel.
  EXPECT_TRUE((a & Rect(6, 1, 9, 6)).IsEmpty());
  EXPECT_TRUE((a & Rect(6, 6, 9, 9)).IsEmpty());
  EXPECT_EQ(a - Rect(6, 1, 9, 6), a);
  // An empty result is the empty region, whatever it came from.
  EXPECT_EQ(a - a, none);
  EXPECT_EQ(a & Rect(20, 20, 30, 30), none);
  EXPECT_EQ((a - a).BoundsRect(), TRect{});
}

TEST(Region, AGridOfHolesCutOutOfALargeRectangle) {
  // 100 x 100 less a 10 x 10 grid of 4 x 4 holes, one in the middle of each 10 x 10 cell.
  constexpr int kCell = 10, kCells = 10, kHole = 4, kInset = 3;
  TRegion r(Rect(0, 0, kCell * kCells, kCell * kCells));
  for (int row = 0; row < kCells; ++row)
    for (int column = 0; column < kCells; ++column)
      r -= Bounds(column * kCell + kInset, row * kCell + kInset, kHole, kHole);
  for (int y = -1; y <= kCell * kCells; ++y)
    for (int x = -1; x <= kCell * kCells; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < kCell * kCells && y < kCell * kCells;
      const int cx = x % kCell, cy = y % kCell;
      const bool hole = cx >= kInset && cx < kInset + kHole && cy >= kInset && cy < kInset + kHole;
      ASSERT_EQ(r.Contains({x, y}), inside && !hole) << x << ", " << y;
    }
  EXPECT_EQ(r.BoundsRect(), Rect(0, 0, 100, 100));
  // Per cell: a band over the holes, a band through them (eleven pieces), another over; the
  // bands between two rows of holes join.
  const Rects rects = r.Rects();
  ExpectBandOrder(rects);
  EXPECT_EQ(AreaOf(rects), 100 * 100 - kCells * kCells * kHole * kHole);
  EXPECT_EQ(rects.size(), static_cast<std::size_t>(kCells + 1 + kCells * (kCells + 1)));
  EXPECT_EQ(RegionOf(rects), r);
  // Filling the holes again gives back the plain rectangle.
  for (int row = 0; row < kCells; ++row)
    for (int column = 0; column < kCells; ++column)
      r |= Bounds(column * kCell + kInset, row * kCell + kInset, kHole, kHole);
  EXPECT_EQ(r, TRegion(Rect(0, 0, 100, 100)));
  EXPECT_EQ(r.Rects(), Rects{Rect(0, 0, 100, 100)});
}

}  // namespace
