#include "tools/art/ArticleWindowArt.h"

#include "tools/art/Paint.h"
#include "tools/art/Palette.h"
#include "tools/art/WindowLayout.h"

namespace art {

QImage ArticleBackground() {
  using namespace articlewin;
  const int w = kSize.width(), h = kSize.height();
  QImage image = NewPicture(kSize, kCream);
  QPainter p;
  BeginPainter(p, image);
  TitleStrip(p, w);

  // The window's own edge on the left and at the bottom; the outer rule draws the right one,
  // and the inner rule closes the page frame on its right.
  VLine(p, 0, kStripHeight, h - 1, kGreen);
  HLine(p, 0, w - 1, h - 1, kGreen);

  // A frame one pixel outside the page view.
  const int right = kInnerRule.x();
  const QRect frame(kView.left() - 1, kView.top() - 1, right - kView.left() + 1,
                    kView.height() + 2);
  Frame(p, frame, kGreen);
  p.end();
  return image;
}

}  // namespace art
