#pragma once
// The view's drawing on its form's back buffer, through the toolkit (qt/ViewCanvas.cpp).

#include <functional>
#include <vector>

#include "platform/vcl/Graphics.h"

class WebPainter;

// Paints a control's part, Width x Height, of the back buffer its Canvas draws on, less the
// rectangles in Covered (in the back buffer's coordinates). Draw gets a painter whose origin
// is the control's top-left corner and the part to draw, in the control's coordinates; it is
// not called when nothing of the control is to be drawn.
void PaintOnWindowCanvas(TCanvas& Canvas, int Width, int Height, const std::vector<TRect>& Covered,
                         const std::function<void(WebPainter& P, const TRect& Clip)>& Draw);
