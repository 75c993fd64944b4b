#pragma once
// The periodic-table window's background, 611 x 600. The program draws the cells, the four
// label texts, the search box and the buttons over it; this picture gives them their ground:
// the title strip, dark fields for the white label texts, captions, and the table's headers.

#include <QImage>

namespace art {

QImage MainBackground(double ratio);  // at ratio device pixels per logical one

}  // namespace art
