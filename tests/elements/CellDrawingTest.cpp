// What a cell shows: its frame, fill and texts in each box state, the two mirrored layouts and
// the mark of lanthanum and actinium, read from the window's back buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CellPixels.h"
#include "elements/VyrChemElement.h"
#include "platform/vcl/testing/VclTest.h"

namespace {

using celltest::Describe;
using celltest::FrameFault;
using celltest::InkIn;

constexpr TColor InitialText = RGB(72, 59, 32);
constexpr TColor InitialFrame = RGB(239, 153, 17);
constexpr TColor White = RGB(255, 255, 255);

// Cells twice the size the table uses, so that the corner texts lie in separate quarters.
constexpr int W = 100;
constexpr int H = 60;

class CellDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = CreateComponent<TForm>(Application);
    Form->SetBounds(0, 0, 2 * W + 30, H + 20);
    Form->Show();
    vcltest::Activate(Form);
  }
  void TearDown() override {
    Form->Free();
    EXPECT_TRUE(vcltest::TakeErrors().empty());
  }
  TVyrChemElement* Cell(int Number) {
    auto* cell = CreateComponent<TVyrChemElement>(Form);
    cell->SetParent(Form);
    cell->SetBounds(10, 10, W, H);
    cell->SetElementNumber(Number);
    vcltest::PaintAll();
    return cell;
  }
  TForm* Form = nullptr;
};

TEST_F(CellDrawing, HydrogenInItsFirstLook) {
  TVyrChemElement* cell = Cell(1);
  EXPECT_EQ(FrameFault(cell, InitialFrame), "");
  EXPECT_EQ(Describe(vcltest::PixelOf(cell, 1, H - 2)), Describe(White));

  const auto number = InkIn(cell, {W / 2, 1, W - 1, H / 2}, White, InitialText);
  const auto symbol = InkIn(cell, {1, H / 2, W / 2, H - 1}, White, InitialText);
  EXPECT_GT(number.Count, 0);
  EXPECT_TRUE(number.Exact) << "the number is not in " << Describe(InitialText);
  EXPECT_GT(symbol.Count, 0);
  EXPECT_TRUE(symbol.Exact) << "the symbol is not in " << Describe(InitialText);
  EXPECT_EQ(InkIn(cell, {1, 1, W / 2, H / 2}, White, InitialText).Count, 0);
  EXPECT_EQ(InkIn(cell, {W / 2, H / 2, W - 1, H - 1}, White, InitialText).Count, 0);

  // The number ends at the right margin and the symbol starts at the left one, give or
  // take the glyphs' own side bearings.
  EXPECT_GE(number.Box.Right, W - 3 - 3);
  EXPECT_LE(number.Box.Right, W - 3);
  EXPECT_GE(symbol.Box.Left, 3);
  EXPECT_LE(symbol.Box.Left, 3 + 3);
}

struct LayoutCase {
  int Number;
  bool Mirrored;  // number top left, symbol bottom right
  int MarkRuns;   // 0 no mark, 1 "*", 2 "**"
};

void PrintTo(const LayoutCase& C, std::ostream* Out) {
  *Out << "element " << C.Number;
}

class CellLayout : public CellDrawing, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CellLayout, PutsNumberSymbolAndMarkInTheirCorners) {
  const LayoutCase c = GetParam();
  TVyrChemElement* cell = Cell(c.Number);
  const TRect topLeft{1, 1, W / 2, H / 2}, topRight{W / 2, 1, W - 1, H / 2};
  const TRect bottomLeft{1, H / 2, W / 2, H - 1}, bottomRight{W / 2, H / 2, W - 1, H - 1};
  const TRect numberAt = c.Mirrored ? topLeft : topRight,
              numberNot = c.Mirrored ? topRight : topLeft;
  const TRect symbolAt = c.Mirrored ? bottomRight : bottomLeft,
              symbolNot = c.Mirrored ? bottomLeft : bottomRight;
  EXPECT_GT(InkIn(cell, numberAt, White, InitialText).Count, 0);
  EXPECT_EQ(InkIn(cell, numberNot, White, InitialText).Count, 0);
  EXPECT_GT(InkIn(cell, symbolAt, White, InitialText).Count, 0);
  EXPECT_EQ(InkIn(cell, symbolNot, White, InitialText).Count, 0);
  if (!c.Mirrored) return;

  const celltest::Mark mark = celltest::MarkOf(cell, White, InitialText);
  EXPECT_EQ(mark.Runs, c.MarkRuns);
  if (c.MarkRuns == 0) return;
  // Too thin for a solid pixel at this size: its pixels are the text colour blended in.
  EXPECT_EQ(mark.Pixels.Foreign, 0) << "the mark is not in the text colour";
  // Directly left of the symbol, its top level with the symbol's top, and small beside it.
  EXPECT_GE(mark.Pixels.Box.Right, mark.SymbolLeft - 4);
  EXPECT_LE(std::abs(mark.Pixels.Box.Top - mark.SymbolTop), 3);
  EXPECT_LE(mark.Pixels.Box.Bottom, mark.SymbolTop + 9);
}

INSTANTIATE_TEST_SUITE_P(Elements, CellLayout,
                         ::testing::Values(LayoutCase{1, false, 0},    // hydrogen
                                           LayoutCase{58, false, 0},   // cerium, a lanthanide
                                           LayoutCase{21, true, 0},    // scandium
                                           LayoutCase{57, true, 1},    // lanthanum
                                           LayoutCase{89, true, 2}));  // actinium

TEST(MarkFontSize, IsSevenTenthsRoundedHalfToEven) {
  const struct {
    int Chars, Mark;
  } cases[] = {{12, 8}, {10, 7}, {5, 4}, {15, 10}, {25, 18}, {35, 24}, {1, 1}};
  for (const auto& c : cases) EXPECT_EQ(MarkFontSize(c.Chars), c.Mark) << c.Chars << " points";
}

struct StateColours {
  int State;
  TColor Text, Frame, Fill;
};

void PrintTo(const StateColours& C, std::ostream* Out) {
  *Out << "state " << C.State;
}

class CellStateLook : public CellDrawing, public ::testing::WithParamInterface<StateColours> {};

TEST_P(CellStateLook, UsesTheColoursOfTheBoxState) {
  const StateColours c = GetParam();
  TVyrChemElement* cell = Cell(1);
  cell->SetElementBoxState(c.State);
  vcltest::PaintAll();
  EXPECT_EQ(FrameFault(cell, c.Frame), "");
  EXPECT_EQ(Describe(vcltest::PixelOf(cell, W / 2, H / 2)), Describe(c.Fill));
  const auto number = InkIn(cell, {W / 2, 1, W - 1, H / 2}, c.Fill, c.Text);
  const auto symbol = InkIn(cell, {1, H / 2, W / 2, H - 1}, c.Fill, c.Text);
  EXPECT_TRUE(number.Exact) << "number not in " << Describe(c.Text);
  EXPECT_TRUE(symbol.Exact) << "symbol not in " << Describe(c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    InitialColours, CellStateLook,
    ::testing::Values(StateColours{0, RGB(72, 59, 32), RGB(239, 153, 17), RGB(255, 255, 255)},
                      StateColours{1, RGB(128, 128, 255), RGB(128, 128, 255), RGB(249, 207, 154)},
                      StateColours{2, RGB(196, 196, 255), RGB(196, 196, 255), RGB(128, 128, 196)},
                      StateColours{3, RGB(128, 128, 128), RGB(128, 128, 128), RGB(64, 64, 64)}));

// A run of pixels of the cell, along a row (Dy == 0) or a column: how many have the text's
// colour and how many the fill's.
struct PixelRun {
  int Text = 0, Fill = 0, Other = 0;
};

PixelRun RunOf(TControl* Cell, int X, int Y, int Dx, int Dy, int Length, TColor Text, TColor Fill) {
  PixelRun r;
  for (int i = 0; i < Length; ++i) {
    const TColor c = vcltest::PixelOf(Cell, X + i * Dx, Y + i * Dy);
    (c == Text ? r.Text : c == Fill ? r.Fill : r.Other)++;
  }
  return r;
}

// The four stretches of the mark's frame that no text of hydrogen's cell comes near.
std::vector<PixelRun> MarkRuns(TControl* Cell, TColor Text, TColor Fill) {
  return {RunOf(Cell, 2, 2, 1, 0, W / 2 - 2, Text, Fill),
          RunOf(Cell, W / 2, H - 3, 1, 0, W / 2 - 2, Text, Fill),
          RunOf(Cell, 2, 2, 0, 1, H / 2 - 2, Text, Fill),
          RunOf(Cell, W - 3, H / 2, 0, 1, H / 2 - 2, Text, Fill)};
}

TEST_P(CellStateLook, TheFocusMarkIsADottedFrameInTheTextColourInsideTheBorder) {
  const StateColours c = GetParam();
  TVyrChemElement* cell = Cell(1);
  cell->SetElementBoxState(c.State);
  vcltest::PaintAll();
  for (const PixelRun& r : MarkRuns(cell, c.Text, c.Fill)) EXPECT_EQ(r.Text, 0);

  cell->SetFocusMark(true);
  vcltest::PaintAll();
  EXPECT_EQ(FrameFault(cell, c.Frame), "");
  for (const PixelRun& r : MarkRuns(cell, c.Text, c.Fill)) {
    const int length = r.Text + r.Fill + r.Other;
    EXPECT_EQ(r.Other, 0);
    // Dotted: one pixel in three, give or take where the dots begin.
    EXPECT_GE(r.Text, length / 3 - 1);
    EXPECT_GE(r.Fill, length / 2);
  }
  // The pixel ring between the border and the mark keeps the fill.
  const PixelRun gap = RunOf(cell, 1, 1, 1, 0, W / 2, c.Text, c.Fill);
  EXPECT_EQ(gap.Fill, W / 2);

  cell->SetFocusMark(false);
  vcltest::PaintAll();
  for (const PixelRun& r : MarkRuns(cell, c.Text, c.Fill)) EXPECT_EQ(r.Text, 0);
}

// At any pixel ratio, where the window's cells may be enlarged smoothly: the mark changes the
// ring two pixels inside the border (give or take the pixel either side a smoothing reaches)
// and nothing else, and enough of it to be seen.
TEST_P(CellStateLook, TheFocusMarkChangesTheRingInsideTheBorderOnly) {
  const StateColours c = GetParam();
  TVyrChemElement* cell = Cell(57);
  cell->SetElementBoxState(c.State);
  vcltest::PaintAll();
  std::vector<TColor> before;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) before.push_back(vcltest::PixelOf(cell, x, y));
  cell->SetFocusMark(true);
  vcltest::PaintAll();
  int onRing = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (vcltest::PixelOf(cell, x, y) == before[static_cast<std::size_t>(y * W + x)]) continue;
      const int inset = std::min({x, y, W - 1 - x, H - 1 - y});
      EXPECT_TRUE(inset >= 1 && inset <= 3) << "(" << x << ", " << y << ") changed";
      onRing += inset == 2;
    }
  EXPECT_GE(onRing, 2 * (W + H - 8) / 4);
}

TEST_F(CellDrawing, FontColoursAreNeverShown) {
  TVyrChemElement* cell = Cell(1);
  cell->FontForChars().SetColor(RGB(255, 0, 0));
  cell->FontForNumbers().SetColor(RGB(0, 0, 255));
  cell->Invalidate();
  vcltest::PaintAll();
  const auto all = InkIn(cell, {1, 1, W - 1, H - 1}, White, InitialText);
  EXPECT_TRUE(all.Exact);
  EXPECT_EQ(InkIn(cell, {1, 1, W - 1, H - 1}, White, RGB(255, 0, 0)).Exact, false);
  EXPECT_EQ(InkIn(cell, {1, 1, W - 1, H - 1}, White, RGB(0, 0, 255)).Exact, false);
}

TEST_F(CellDrawing, ErasingTheBackgroundLeavesThePixelsAlone) {
  TVyrChemElement* cell = Cell(1);
  EXPECT_EQ(cell->Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&cell->Canvas())), 0);
  EXPECT_EQ(FrameFault(cell, InitialFrame), "");
  EXPECT_EQ(Describe(vcltest::PixelOf(cell, W / 2, H / 2)), Describe(White));
}

}  // namespace
