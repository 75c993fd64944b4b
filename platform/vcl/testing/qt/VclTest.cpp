/*
 * Turns a test's calls into input for the layer and reads back the pixels it painted. Pointer
 * calls go straight to the layer's input dispatcher, while keys are built as Qt events and sent to
 * a widget, so that they pass through Qt's event delivery. Start comes first, as it sets up the
 * toolkit and the manual clock the other calls work on. Presses, releases and wheel turns happen
 * where the last move left the pointer. Pixel reads do not paint: they show the buffer as the last
 * paint left it.
 */
#include "platform/vcl/testing/VclTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>

#include "platform/vcl/Clock.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/private/FormWindow.h"
#include "platform/vcl/private/Surface.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/vcl/qt/QtToolkit.h"
#include "platform/vcl/testing/qt/QtKeys.h"

namespace vcltest {
namespace {

std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

// Begins far above and left of the screen's origin, so that no control at ordinary coordinates
// lies under the pointer before the first move.
TPoint& Pointer() {
  static TPoint p{-1000, -1000};
  return p;
}

}  // namespace

void Start() {
  // Qt chooses its platform when the application object is made, so this must be set before the
  // toolkit is.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application->Initialize(MakeQtToolkit());
  // The font configuration is read on a thread of its own, which reads the environment:
  // tests that set variables (DISPLAY, for one) must not race it.
  Toolkit().WaitForFonts();
  vclclock::SetManual(true);
  Input().SetFakeCursor(Pointer());
  Application->OnException = [](TObject*, const std::exception& e) {
    Errors().push_back(e.what());
  };
}

std::vector<std::string> TakeErrors() {
  std::vector<std::string> out;
  // The swap empties the shared list, so an error is reported by one call only.
  out.swap(Errors());
  return out;
}

void MoveToScreen(TPoint Screen) {
  Pointer() = Screen;
  // Set before the move is dispatched, so that a handler asking for the cursor during the move
  // finds the new place.
  Input().SetFakeCursor(Screen);
  Input().PointerMoved(Screen, 0);
}

void MoveTo(TControl* Control, int X, int Y) {
  MoveToScreen(Control->ClientToScreen({X, Y}));
}

TPoint Cursor() {
  return Pointer();
}

void Press(TMouseButton Button, TShiftState Shift) {
  Input().PointerPressed(Pointer(), Button, Shift);
}

void Release(TMouseButton Button, TShiftState Shift) {
  Input().PointerReleased(Pointer(), Button, Shift);
}

void Wheel(int Delta, TShiftState Shift) {
  Input().PointerWheel(Pointer(), Delta, Shift);
}

void ClickAt(TControl* Control, int X, int Y) {
  // The press and release take their place from the stored pointer, so the move must come first.
  // The manual clock does not advance here: two clicks in a row happen at the same time unless the
  // test calls AdvanceClock between them.
  MoveTo(Control, X, Y);
  Press();
  Release();
}

namespace {

// The active control's widget, or the form's own when no control is active or the active one has
// no widget.
QWidget* KeyTarget() {
  TForm* f = Screen->ActiveForm();
  if (f && f->ActiveControl())
    if (QWidget* n = qtbackend::WidgetOf(static_cast<TControl*>(f->ActiveControl()))) return n;
  return qtbackend::WidgetOf(f);
}

// Carries over Shift, Ctrl and Alt; other bits of the state are dropped.
Qt::KeyboardModifiers Modifiers(TShiftState S) {
  Qt::KeyboardModifiers m;
  if (S & ssShift) m |= Qt::ShiftModifier;
  if (S & ssCtrl) m |= Qt::ControlModifier;
  if (S & ssAlt) m |= Qt::AltModifier;
  return m;
}

void SendKey(int QtKey, Qt::KeyboardModifiers Modifiers, const std::string& Text,
             unsigned ScanCode) {
  QWidget* target = KeyTarget();
  if (!target) return;
  const QString text = QString::fromStdString(Text);
  // The two zeros are the native virtual key and native modifiers, which are left unset. sendEvent
  // delivers at once, so the handlers have run when this returns.
  QKeyEvent press(QEvent::KeyPress, QtKey, Modifiers, ScanCode, 0, 0, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, QtKey, Modifiers, ScanCode, 0, 0, text);
  QApplication::sendEvent(target, &release);
}

// Qt's code of the keys that have a name rather than a character.
int NamedQtKey(std::uint16_t Key) {
  // Both sets of codes run in sequence: VK_F1 + 4 gives Qt::Key_F1 + 4, which is F5.
  if (Key >= VK_F1 && Key < VK_F1 + 24) return Qt::Key_F1 + (Key - VK_F1);
  switch (Key) {
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_SHIFT:
      return Qt::Key_Shift;
    case VK_CONTROL:
      return Qt::Key_Control;
    case VK_MENU:
      return Qt::Key_Alt;
    case VK_PAUSE:
      return Qt::Key_Pause;
    case VK_CAPITAL:
      return Qt::Key_CapsLock;
    case VK_SNAPSHOT:
      return Qt::Key_Print;
    case VK_LWIN:
      return Qt::Key_Meta;
    case VK_APPS:
      return Qt::Key_Menu;
    default:
      return 0;
  }
}

int KeypadQtKey(std::uint16_t Key) {
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return Qt::Key_0 + (Key - VK_NUMPAD0);
  switch (Key) {
    case VK_MULTIPLY:
      return Qt::Key_Asterisk;
    case VK_ADD:
      return Qt::Key_Plus;
    case VK_SUBTRACT:
      return Qt::Key_Minus;
    case VK_DECIMAL:
      return Qt::Key_Period;
    case VK_DIVIDE:
      return Qt::Key_Slash;
    default:
      return 0;
  }
}

// The code Qt gives a key from a keyboard: a named key's own; for any other, the upper case
// of the character it types on the active layout, or, typing none, its letter or digit.
int QtKeyOf(std::uint16_t Key, const std::string& Text) {
  if (const int named = NamedQtKey(Key)) return named;
  const QString text = QString::fromStdString(Text);
  // Key 'A' with the text "q" gives 'Q', as on a layout where that key types q. A control
  // character, as Ctrl+A types, is not printable and falls through to the key's own letter.
  if (text.size() == 1 && text[0].isPrint()) return text[0].toUpper().unicode();
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return Key;
  return 0;
}

}  // namespace

void KeyDown(std::uint16_t Key, TShiftState Shift, const std::string& Text, unsigned ScanCode) {
  SendKey(QtKeyOf(Key, Text), Modifiers(Shift), Text, ScanCode);
}

void KeypadKeyDown(std::uint16_t Key, const std::string& Text, unsigned ScanCode) {
  // The pad's 7 and the main row's 7 share Qt::Key_7; this modifier tells them apart.
  SendKey(KeypadQtKey(Key), Qt::KeypadModifier, Text, ScanCode);
}

void QtKeyDown(int QtKey, TShiftState Shift, const std::string& Text, unsigned ScanCode) {
  SendKey(QtKey, Modifiers(Shift), Text, ScanCode);
}

void TypeText(const std::string& Utf8) {
  for (QChar ch : QString::fromStdString(Utf8)) {
    // For "aB" this sends code 'A' with text "a" and no modifier, then code 'B' with text "B" and
    // Shift.
    int key = ch.toUpper().unicode();
    if (ch == u' ') key = Qt::Key_Space;
    SendKey(key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch).toStdString(), 0);
  }
}

void AdvanceClock(int Ms) {
  vclclock::Advance(Ms);
}

void PaintAll() {
  // The count is read again at each step, as painting may run handlers that open or close forms.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* f = Screen->Forms(i);
    if (f->Visible()) f->PaintCycle();
  }
}

void ProcessEvents() {
  // Outside a running event loop, processEvents leaves objects given to deleteLater alone, so
  // their deletion is asked for by type. Painting comes last, to show what the events changed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  PaintAll();
}

TColor Pixel(TForm* Form, int X, int Y) {
  return Form->Window().BackBuffer.Pixel(X, Y);
}

TColor PixelOf(TControl* Control, int X, int Y) {
  TForm* f = GetParentForm(Control);
  if (!f) return 0;
  // A control at (10, 20) in its form, asked for (3, 4), reads the form's (13, 24).
  const TPoint o = Control->FormOrigin();
  return Pixel(f, o.X + X, o.Y + Y);
}

TRect BackBufferRect(TForm* Form) {
  return Form->Window().BackBuffer.Rect();
}

double BackBufferRatio(TForm* Form) {
  return Form->Window().BackBuffer.Ratio();
}

TRect BackBufferDeviceRect(TForm* Form) {
  const TPixels& buffer = Form->Window().BackBuffer;
  return {0, 0, buffer.Width(), buffer.Height()};
}

TColor DevicePixel(TForm* Form, int X, int Y) {
  return Form->Window().BackBuffer.DevicePixel(X, Y);
}

namespace {

// What a copy of the whole bitmap reads.
const TPixels* PixelsOf(TBitmap& Bitmap, double Ratio) {
  const CanvasSurface& s = Bitmap.Canvas().Surface();
  TRect whole = Rect(0, 0, Bitmap.Width(), Bitmap.Height());
  return s.Source ? s.Source(Ratio, &whole) : nullptr;
}

}  // namespace

double BitmapRatio(TBitmap& Bitmap, double Ratio) {
  const TPixels* p = PixelsOf(Bitmap, Ratio);
  return p ? p->Ratio() : 0;
}

TRect BitmapDeviceRect(TBitmap& Bitmap, double Ratio) {
  const TPixels* p = PixelsOf(Bitmap, Ratio);
  return p ? TRect{0, 0, p->Width(), p->Height()} : TRect{};
}

TColor BitmapDevicePixel(TBitmap& Bitmap, double Ratio, int X, int Y) {
  const TPixels* p = PixelsOf(Bitmap, Ratio);
  return p ? p->DevicePixel(X, Y) : clBlack;
}

namespace {

class PaintCounter : public QObject {
 public:
  using QObject::QObject;
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) ++Count;
    // False lets the event go on to the widget, so counting does not stop the paint.
    return false;
  }
};

}  // namespace

int WindowPaints(TForm* Form) {
  QWidget* w = qtbackend::WidgetOf(Form);
  // Without a widget no count starts: it begins with the first call made once the window exists.
  if (!w) return 0;
  // Owned by the widget, so that the count ends with the window. Found by name: the class has
  // no meta-object of its own to be told apart by.
  static const QString name = QStringLiteral("vcltest-paint-counter");
  // The cast is unchecked and relies on no other direct child bearing this name.
  auto* counter =
      static_cast<PaintCounter*>(w->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
  if (!counter) {
    counter = new PaintCounter(w);
    counter->setObjectName(name);
    w->installEventFilter(counter);
  }
  return counter->Count;
}

void ResetInput() {
  Application->ResetInput();
  // The new dispatcher must be told the pointer's place again; no move is dispatched for it.
  Input().SetFakeCursor(Pointer());
}

void Activate(TForm* Form) {
  Form->WindowActivated(true);
}

void DeactivateAll() {
  if (TForm* f = Screen->ActiveForm()) f->WindowActivated(false);
}

void Post(std::function<void()> Fn) {
  // Fn runs only once an event loop turns or ProcessEvents is called, never within this call.
  QTimer::singleShot(0, QCoreApplication::instance(), std::move(Fn));
}

}  // namespace vcltest
