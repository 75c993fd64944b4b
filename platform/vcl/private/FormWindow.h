#pragma once
// A form's window: the native one, when there is a toolkit, and the back buffer the paint
// cycle draws the form's controls into.

#include <future>
#include <memory>
#include <system_error>

#include "platform/vcl/Region.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Pixels.h"

struct FormWindow {
  std::unique_ptr<backend::Window> Native;
  TPixels BackBuffer;  // the client area, at the window's device pixel ratio
  // A back buffer of another size or ratio, being made on a thread of its own: the memory of
  // a fresh buffer is the slowest part of a window's first paint (a few megabytes, touched
  // page by page), and it can be made while the window is still being put together.
  std::future<TPixels> Preparing;
  // While the window shows the back buffer on screen: the area it shows now (never empty
  // then). What is drawn there meanwhile needs no further showing.
  TRegion ShowingArea;
  bool Showing() const { return !ShowingArea.IsEmpty(); }

  // Starts making a back buffer of Width x Height logical pixels at Ratio, unless the one
  // there already is that or one is being made.
  void PrepareBackBuffer(int Width, int Height, double Ratio) {
    if (Preparing.valid() || FitsBackBuffer(BackBuffer, Width, Height, Ratio)) return;
    try {
      Preparing =
          std::async(std::launch::async, [=] { return TPixels(Width, Height, clBlack, Ratio); });
    } catch (const std::system_error&) {
    }
  }
  // A back buffer of Width x Height at Ratio: the one made on the thread if it fits, else a
  // fresh one.
  TPixels FreshBackBuffer(int Width, int Height, double Ratio) {
    if (Preparing.valid()) {
      TPixels made = Preparing.get();
      if (FitsBackBuffer(made, Width, Height, Ratio)) return made;
    }
    return TPixels(Width, Height, clBlack, Ratio);
  }
  static bool FitsBackBuffer(const TPixels& Buffer, int Width, int Height, double Ratio) {
    return Buffer.Rect() == TRect{0, 0, Width, Height} && Buffer.Ratio() == Ratio &&
           !Buffer.IsNull();
  }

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
