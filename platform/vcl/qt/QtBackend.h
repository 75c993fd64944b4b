#pragma once
// The Qt backend's own helpers, shared by its sources and by the code that draws with Qt on
// the layer's pixels (the HTML view) or drives Qt's widgets in tests.

#include <QAccessibleEvent>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Region.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/vcl/private/Pixels.h"

class QPrinter;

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
// The form whose window W is; none for any other widget.
TForm* FormOfWidget(const QWidget* W);

// ---- accessibility (QtAccessible.cpp)
// Lets Qt ask the layer for its forms' interfaces (which it does only for a listener).
void InstallAccessibility();
void NotifyAccessible(TControl* Control, TAccessibleEvent Event);
// A native widget stands for its control to a screen reader: its name and description.
void NameNativeWidget(const TControl* Control, QWidget* Native);
// A test listens in the place of an assistive technology: the events the layer would hand
// to Qt's accessibility go to Listener instead (Qt's own widgets tell theirs only to a real
// one); none ends it.
void ListenInPlaceOfAssistiveTechnology(std::function<void(QAccessibleEvent*)> Listener);
// How many interfaces over controls were ever made. (Qt makes a window's own whenever it
// shows one, listener or not; that one builds nothing until it is asked for its children.)
int AccessibleInterfacesMade();

// ---- the parts of the Qt toolkit (QtToolkit.cpp makes the object of them)

bool Start();
bool Started();
void RunLoop();
void QuitLoop();
void ProcessEvents();
void WaitForEvents();
void Defer(std::function<void()> Fn);
void SetDesktopNames(const std::string& WindowClass, const std::string& DesktopEntry);
void LoadIcon(const std::vector<std::string>& FileNames);
void ApplyIcon();
// Called once the first window has been drawn and shown.
void FirstWindowShown();
void WarmUpFonts();
void WaitForFonts();
void Finish();
TPoint CursorPos();
TRect ScreenRect();
double ScreenPixelRatio();
void SetOverrideCursor(TCursor Cursor);
void ShowHint(TPoint Screen, const std::string& Text);
void HideHint();
// The desktop's print dialog for Printer (which it sets up as the user chooses); false when
// the user cancels.
bool ChoosePrinter(QPrinter& Printer);
void ShowErrorBox(const std::string& Title, const std::string& Message, backend::Window* Owner);
bool ErrorBoxOpen();
void RaiseErrorBoxes();
std::unique_ptr<backend::Timer> MakeTimer(bool SingleShot, std::function<void()> Fn);
std::unique_ptr<backend::Window> MakeWindow(TForm* Form);
std::unique_ptr<backend::NativeEdit> MakeEdit(TWinControl* Owner, const std::string& Text,
                                              std::function<void()> Changed);
std::unique_ptr<backend::NativeButton> MakeButton(TWinControl* Owner,
                                                  std::function<void()> Clicked);
void FrameRect(const backend::DrawTarget& To, const TRect& R, const TPen& Pen);
void DrawText(const backend::DrawTarget& To, const TRect& Cut, TPoint At, const TFont& Font,
              const std::string& Text, const TBrush& Back);
void StretchPixels(const backend::DrawTarget& To, const TRect& Dest, const TPixels& Source,
                   const TRect& From);
int TextWidth(const TFont& Font, const std::string& Text);
int TextHeight(const TFont& Font);
bool DecodeBmp(const unsigned char* Bytes, std::size_t Size, TPixels& Out);

}  // namespace qtbackend
