#include "tools/art/ArticleWindowArt.h"

#include "tools/art/Paint.h"
#include "tools/art/Palette.h"
#include "tools/art/WindowLayout.h"

namespace art {

QImage ArticleBackground(double ratio) {
  using namespace articlewin;
  return Picture(kSize, kCream, ratio, [](Canvas& c) {
    const int w = kSize.width(), h = kSize.height();
    TitleStrip(c, w);

    // The window's own edge on the left and at the bottom; the outer rule draws the right
    // one, and the inner rule closes the page frame on its right.
    VLine(c, 0, kStripHeight, h - 1, kGreen);
    HLine(c, 0, w - 1, h - 1, kGreen);

    // The title strip casts a faint shadow on the band below it, as far as the inner rule.
    const int right = kInnerRule.x();
    const double shadow[] = {0.16, 0.08, 0.03};
    for (int i = 0; i < 3; ++i)
      HLine(c, 1, right - 1, kStripHeight + i, Mix(kCream, kGreenDeep, shadow[i]));

    // The page lies in a green frame one pixel outside the view, set off from the cream by a
    // soft line outside that, as the main window's panel is. The page itself is white, like
    // an article's ground, so nothing changes colour when the article appears.
    Fill(c, kView, kWhite);
    const QRect frame(kView.left() - 1, kView.top() - 1, right - kView.left() + 1,
                      kView.height() + 2);
    const QRect halo = frame.adjusted(-1, -1, 1, 1);
    HLine(c, halo.left(), right - 1, halo.top(), kPanelEdge);
    HLine(c, halo.left(), right - 1, halo.bottom(), kPanelEdge);
    VLine(c, halo.left(), halo.top(), halo.bottom(), kPanelEdge);
    Frame(c, frame, kGreen);
  });
}

}  // namespace art
