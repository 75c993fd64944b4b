/*
 * Turns a painted cell back into measurements by reading its pixels one at a time through PixelOf.
 * InkIn is the base: it gathers the pixels of a rectangle that differ from the fill into a count,
 * a bounding box and colour verdicts, and MarkOf calls it four times to part a mark from its
 * symbol. FrameFault walks the border ring on its own and words the first mismatch with Describe.
 * Nothing is kept between calls, so a caller must paint before measuring.
 */
#include "CellPixels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/vcl/testing/VclTest.h"

namespace celltest {

namespace {

// Antialiased text blends the text colour into the fill, channel by channel.
bool Between(int V, int A, int B) {
  return V >= std::min(A, B) && V <= std::max(A, B);
}
bool Mixture(TColor C, TColor Fill, TColor Text) {
  return Between(GetRValue(C), GetRValue(Fill), GetRValue(Text)) &&
         Between(GetGValue(C), GetGValue(Fill), GetGValue(Text)) &&
         Between(GetBValue(C), GetBValue(Fill), GetBValue(Text));
}

// How far C lies from Fill towards Text, 0 to 1, along the channel where they differ most.
double Strength(TColor C, TColor Fill, TColor Text) {
  int (*channels[])(TColor) = {GetRValue, GetGValue, GetBValue};
  int best = 0;
  // A tie keeps the earlier channel. From white to (72, 59, 32) the differences are 183, 196 and
  // 223, so blue is chosen.
  for (int i = 1; i < 3; ++i)
    if (std::abs(channels[i](Text) - channels[i](Fill)) >
        std::abs(channels[best](Text) - channels[best](Fill)))
      best = i;
  const int span = channels[best](Text) - channels[best](Fill);
  // A zero span means fill and text are the same colour, and there is nothing to divide by. The
  // span keeps its sign, so dark text on a light fill still gives a positive share: blue 143
  // between 255 and 32 gives -112 / -223, about 0.5.
  return span == 0 ? 0.0 : double(channels[best](C) - channels[best](Fill)) / span;
}

void Add(Ink& I, int X, int Y) {
  // The first pixel sets the box instead of widening it, so the default box never pulls Left or
  // Top to its own values. Right and Bottom are exclusive, hence the + 1.
  if (I.Count++ == 0) {
    I.Box = {X, Y, X + 1, Y + 1};
    return;
  }
  I.Box = {std::min(I.Box.Left, X), std::min(I.Box.Top, Y), std::max(I.Box.Right, X + 1),
           std::max(I.Box.Bottom, Y + 1)};
}

}  // namespace

std::string Describe(TColor C) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", GetRValue(C), GetGValue(C), GetBValue(C));
  return text;
}

Ink InkIn(TControl* Cell, const TRect& Region, TColor Fill, TColor Text) {
  Ink ink;
  for (int y = Region.Top; y < Region.Bottom; ++y)
    for (int x = Region.Left; x < Region.Right; ++x) {
      const TColor c = vcltest::PixelOf(Cell, x, y);
      if (c == Fill) continue;
      Add(ink, x, y);
      if (c == Text) ink.Exact = true;
      if (!Mixture(c, Fill, Text)) ++ink.Foreign;
    }
  return ink;
}

std::string FrameFault(TControl* Cell, TColor Frame) {
  const int W = Cell->Width(), H = Cell->Height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (x != 0 && y != 0 && x != W - 1 && y != H - 1) continue;
      const TColor c = vcltest::PixelOf(Cell, x, y);
      if (c != Frame)
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") = " + Describe(c);
    }
  return {};
}

Mark MarkOf(TControl* Cell, TColor Fill, TColor Text) {
  const int W = Cell->Width(), H = Cell->Height();
  const TRect quarter{W / 2, H / 2, W - 1, H - 1};
  Mark mark;
  const Ink symbol = InkIn(Cell, quarter, Fill, Text);
  if (symbol.Count == 0) return mark;
  // The lowest third of the texts' rows holds the symbol only: the mark sits high.
  const int lowThird = symbol.Box.Bottom - symbol.Box.Height() / 3;
  const Ink lower =
      InkIn(Cell, {quarter.Left, lowThird, quarter.Right, symbol.Box.Bottom}, Fill, Text);
  mark.SymbolLeft = lower.Box.Left;
  // Searched over the full height but only from the symbol's left edge on, so the mark's rows
  // cannot pass for the symbol's top.
  mark.SymbolTop =
      InkIn(Cell, {lower.Box.Left, quarter.Top, quarter.Right, quarter.Bottom}, Fill, Text).Box.Top;
  mark.Pixels =
      InkIn(Cell, {quarter.Left, quarter.Top, lower.Box.Left, quarter.Bottom}, Fill, Text);
  // Faint antialiased columns join neighbouring glyphs; a run needs at least half-strength ink.
  auto strong = [&](int X) {
    for (int y = quarter.Top; y < quarter.Bottom; ++y)
      if (Strength(vcltest::PixelOf(Cell, X, y), Fill, Text) >= 0.5) return true;
    return false;
  };
  bool inRun = false;
  for (int x = quarter.Left; x < lower.Box.Left; ++x) {
    const bool inked = strong(x);
    // Counted where ink begins after a gap, so a glyph several columns wide is still one run.
    if (inked && !inRun) ++mark.Runs;
    inRun = inked;
  }
  return mark;
}

}  // namespace celltest
