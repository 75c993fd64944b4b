#pragma once
// The article window's background, 640 x 480: the title strip and a frame round the page
// view. The view, the scroller and the two rules are placed over it by the window.

#include <QImage>

namespace art {

QImage ArticleBackground(double ratio);

}  // namespace art
