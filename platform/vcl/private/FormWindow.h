#pragma once
// A form's window: the native one, when there is a toolkit, and the back buffer the paint
// cycle draws the form's controls into.

#include <memory>

#include "platform/vcl/Region.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Pixels.h"

struct FormWindow {
  std::unique_ptr<backend::Window> Native;
  TPixels BackBuffer;  // the client area, at the window's device pixel ratio
  // While the window shows the back buffer on screen: the area it shows now (never empty
  // then). What is drawn there meanwhile needs no further showing.
  TRegion ShowingArea;
  bool Showing() const { return !ShowingArea.IsEmpty(); }

  // Has Area of the back buffer shown on screen, unless it is being shown right now.
  void ShowOnScreen(const TRegion& Area) {
    if (!Native) return;
    const TRegion rest = Area - ShowingArea;
    if (!rest.IsEmpty()) Native->Update(rest);
  }
  void ShowOnScreen(const TRect& Area) {
    if (!Native || (Showing() && ShowingArea.Covers(Area))) return;
    if (Showing())
      ShowOnScreen(TRegion(Area));
    else
      Native->Update(Area);
  }
  // Asks for a paint of Area. While the window is being painted the window asks itself, once
  // the paint is done, for what is still left to paint then.
  void RequestPaint(const TRect& Area) {
    if (Native && !Showing()) Native->Update(Area);
  }
};
