#pragma once
// The view's vertical scroll bar: where its parts lie, what a press on it does, how it looks.

#include "platform/vcl/Types.h"

class WebPainter;

struct ScrollBarGeometry {
  TRect Bar, Up, Down, Track, Thumb;
};

// The bar's parts for a view W x H with a bar Bar wide, a page Content high scrolled to Top.
ScrollBarGeometry ScrollBarLayout(int W, int H, int Bar, int Content, int Top);

enum class ScrollBarPart { Up, Down, Thumb, PageUp, PageDown };
// The part of the bar at (X, Y), which lies on the bar's strip.
ScrollBarPart ScrollBarPartAt(const ScrollBarGeometry& G, int X, int Y);

void DrawScrollBar(WebPainter& P, const ScrollBarGeometry& G);
