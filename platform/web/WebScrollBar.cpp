/*
 * Computes the bar's rectangles from the view, the page height and the offset, then uses them both
 * to find the part under a press and to paint. Nothing is stored between calls, so the geometry
 * must be computed anew after a scroll or a resize.
 */
#include "platform/web/WebScrollBar.h"

#include <algorithm>
#include <vector>

#include "platform/web/WebPainter.h"

ScrollBarGeometry ScrollBarLayout(int W, int H, int Bar, int Content, int Top) {
  ScrollBarGeometry g;
  g.Bar = Bounds(W - Bar, 0, Bar, H);
  // In a low view the arrows share the height: H 20 with Bar 17 gives 10 each and an empty track.
  const int arrow = std::min(Bar, H / 2);
  g.Up = Bounds(W - Bar, 0, Bar, arrow);
  g.Down = Bounds(W - Bar, H - arrow, Bar, arrow);
  g.Track = Bounds(W - Bar, arrow, Bar, std::max(0, H - 2 * arrow));
  const int track = g.Track.Height();
  const int max = std::max(1, Content - H);
  // The thumb takes the share of the track that the view takes of the page, but at least 12
  // pixels, or the whole of a shorter track. With H 500, Bar 17 and Content 2000 the track is 466
  // and the thumb 116; Top 750 of 1500 puts it at 17 + 350 / 2 = 192.
  const int thumb =
      std::clamp(Content > 0 ? track * H / Content : track, std::min(track, 12), track);
  const int y = g.Track.Top + (track - thumb) * std::clamp(Top, 0, max) / max;
  g.Thumb = Bounds(W - Bar, y, Bar, thumb);
  return g;
}

ScrollBarPart ScrollBarPartAt(const ScrollBarGeometry& G, int X, int Y) {
  if (G.Up.Contains({X, Y})) return ScrollBarPart::Up;
  if (G.Down.Contains({X, Y})) return ScrollBarPart::Down;
  if (G.Thumb.Contains({X, Y})) return ScrollBarPart::Thumb;
  return Y < G.Thumb.Top ? ScrollBarPart::PageUp : ScrollBarPart::PageDown;
}

namespace {

void DrawArrow(WebPainter& P, const TRect& R, bool Up) {
  P.FillRect(R, RGB(0xe0, 0xe0, 0xe0));
  P.FrameRect(R, RGB(0xa0, 0xa0, 0xa0));
  const int cx = (R.Left + R.Right - 1) / 2 + 1, cy = (R.Top + R.Bottom - 1) / 2 + 1;
  const std::vector<TPoint> triangle =
      Up ? std::vector<TPoint>{{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}}
         : std::vector<TPoint>{{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
  P.FillPolygon(triangle, RGB(0x40, 0x40, 0x40));
}

}  // namespace

void DrawScrollBar(WebPainter& P, const ScrollBarGeometry& G) {
  P.FillRect(G.Track, RGB(0xf0, 0xf0, 0xf0));
  DrawArrow(P, G.Up, true);
  DrawArrow(P, G.Down, false);
  P.FillRect(G.Thumb, RGB(0xc8, 0xc8, 0xc8));
  P.FrameRect(G.Thumb, RGB(0x90, 0x90, 0x90));
}
