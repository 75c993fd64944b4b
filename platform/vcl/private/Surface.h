#pragma once
// What a canvas draws on: a bitmap's pixels, or a control's part of its window's back buffer.
// Only the layer's own sources include this.

#include <functional>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Region.h"
#include "platform/vcl/private/Pixels.h"

struct CanvasSurface {
  // The pixels drawn on, resolved at each use (a bitmap allocates its pixels lazily; a
  // control's window may have been given a new back buffer).
  std::function<TPixels*()> Target;
  // The pixels a copy onto pixels of Ratio reads, when they are not simply Target's: a
  // bitmap read from a file gives its picture drawn for that ratio, or else, when From (the
  // logical rectangle to copy, which it may move) is given, that part of it scaled to Ratio;
  // else the nearest it has, for the copy to stretch.
  std::function<const TPixels*(double Ratio, TRect* From)> Source;
  // Where the canvas's (0, 0) lies in the pixels, and the part of them it may draw on.
  std::function<TPoint()> Origin;
  std::function<TRegion()> BaseClip;
  // Told of every area drawn, in pixel coordinates (a window shows it on screen).
  std::function<void(const TRect&)> Changed;

  // Set by the paint cycle to the area being painted.
  bool Painting = false;
  TRegion PaintClip;

  TRegion Excluded;  // pixel coordinates
  struct Saved {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TRegion Excluded;
  };
  std::vector<Saved> Stack;

  TRegion EffectiveClip() const;
  // A paint starts and ends from a fresh drawing state, as a window's paint does on the
  // platform.
  void BeginPaint(const TRegion& Area);
  void EndPaint();
};

// The device pixel ratio a bitmap drawn on now is made at (Forms.cpp tells the rule).
double DrawingRatio();
