#pragma once
// The four-slice strips of the image buttons: normal, hover, pressed, disabled, left to
// right. Each slice is drawn over the ground the button sits on, so its rounded corners
// blend into the window. Each is drawn at a device pixel ratio, the sizes here being logical.

#include <QImage>

#include "tools/art/Palette.h"

namespace art {

inline constexpr QSize kCloseSlice{17, 15};
inline constexpr QSize kArrowSlice{17, 17};
inline constexpr QSize kThumbSlice{17, 30};

QImage CloseStrip(double ratio);  // on the title strip at y = 4 in both windows
QImage FamilyStrip(const FamilyColours& family,
                   double ratio);          // 43 x 15 slices on the window ground
QImage ArrowStrip(bool up, double ratio);  // on the white scroller track
QImage ThumbStrip(double ratio);
// A 1-px rule; only the disabled slice is ever shown. The outer rule starts at the top of
// the window and so runs through the title strip first.
QImage RuleStrip(bool throughTitleStrip, double ratio);

}  // namespace art
