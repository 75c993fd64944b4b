#pragma once
// Reading a cell's look back from its window's back buffer: its frame, its fill and the
// "ink" of its texts (every pixel inside the frame that is not the fill colour).

#include <string>

#include "platform/vcl/Controls.h"

namespace celltest {

struct Ink {
  int Count = 0;
  TRect Box;           // bounding box, cell coordinates; empty when Count is 0
  bool Exact = false;  // some pixel has exactly the text colour (a solid stroke)
  int Foreign = 0;     // pixels that are no mixture of the fill and the text colour
};

// The ink of Region, a rectangle in the cell's coordinates.
Ink InkIn(TControl* Cell, const TRect& Region, TColor Fill, TColor Text);

// The first pixel of the cell's outermost ring that is not Frame, as "(x, y) = colour";
// empty when the whole ring is Frame.
std::string FrameFault(TControl* Cell, TColor Frame);

// The mark of a mirrored cell: the ink of the bottom-right quarter that lies left of the
// symbol. The symbol's left edge is taken from its lowest rows, where no mark reaches.
struct Mark {
  Ink Pixels;
  int Runs = 0;        // separate groups of columns: 1 for "*", 2 for "**"
  int SymbolLeft = 0;  // first column of the symbol's lowest third
  int SymbolTop = 0;   // first row of the symbol's ink
};
Mark MarkOf(TControl* Cell, TColor Fill, TColor Text);

std::string Describe(TColor C);

}  // namespace celltest
