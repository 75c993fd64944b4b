#pragma once
// The Qt backend's own helpers, shared by its sources and by the code that draws with Qt on
// the layer's pixels (the HTML view) or drives Qt's widgets in tests.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Region.h"
#include "platform/vcl/private/Backend.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/vcl/private/Pixels.h"

namespace qtbackend {

inline QColor ToQColor(TColor C) {
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}
inline QRect ToQRect(const TRect& R) {
  return QRect(R.Left, R.Top, R.Width(), R.Height());
}
inline TRect FromQRect(const QRect& R) {
  return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
}
QRegion ToQRegion(const TRegion& R);
TRegion FromQRegion(const QRegion& R);

// A QImage over the pixels where they lie, for QPainter to draw on (valid while the pixels
// keep their size). Paint on it where it is: a copy would take the pixels along.
QImage& ImageOf(TPixels& Pixels);
// The same for reading only.
QImage ImageOf(const TPixels& Pixels);

// The font Qt draws a TFont with (cached: finding a font is not cheap).
const QFont& FontOf(const TFont& Font);

// The Qt window of a form, and the widget of a native control; none when not made.
QWidget* WidgetOf(TForm* Form);
QWidget* WidgetOfWindow(backend::Window& Window);
QWidget* WidgetOf(const TControl* NativeControl);
// The control whose native widget W is.
TWinControl* ControlOfWidget(const QWidget* W);

// The shift state of Qt's keyboard modifiers.
TShiftState ShiftOfModifiers(Qt::KeyboardModifiers M);
// A Qt key event in the layer's terms.
TKeyInput KeyInputOf(const class QKeyEvent* E);
// Lets the form see the keys, pointer moves and focus of one of its native widgets.
void AdoptNative(TForm* Form, QWidget* Native);

}  // namespace qtbackend
