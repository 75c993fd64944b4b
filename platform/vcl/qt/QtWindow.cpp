// A form's window on Qt: a widget that shows the form's back buffer and turns Qt's input
// events into the layer's, for the dispatcher.

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstdint>
#include <future>
#include <system_error>

#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/FormWindow.h"
#include "platform/vcl/private/KeyMap.h"
#include "platform/vcl/qt/QtBackend.h"

namespace qtbackend {

namespace {

TMouseButton ButtonOf(Qt::MouseButton B) {
  return B == Qt::RightButton ? mbRight : B == Qt::MiddleButton ? mbMiddle : mbLeft;
}

TPoint ScreenPos(const QMouseEvent* E) {
  const QPoint p = E->globalPosition().toPoint();
  return {p.x(), p.y()};
}

Qt::CursorShape Shape(TCursor C) {
  switch (C) {
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// The Qt window of a form: it shows the back buffer and hands every input event to the
// layer's dispatcher, which speaks to the controls in the platform's terms.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* F) : FForm(F) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

  TForm* Form() const { return FForm; }

  // Makes the window and its buffer in the window system at the widget's size, and has a
  // thread of its own fault the buffer's pages in: the first paint put into a fresh buffer
  // otherwise waits for its memory page by page (a few megabytes; four times that at twice
  // the density).
  void PrepareBuffer() {
    create();
    QBackingStore* store = backingStore();
    if (!store || FBufferFaulted.valid()) return;
    store->resize(size());
    store->beginPaint(QRegion());
    const QPaintDevice* device = store->paintDevice();
    if (device && device->devType() == QInternal::Image) {
      const auto* image = static_cast<const QImage*>(device);
      const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
      const auto start = reinterpret_cast<std::uintptr_t>(image->constBits()) & ~(page - 1);
      const auto end = reinterpret_cast<std::uintptr_t>(image->constBits()) +
                       static_cast<std::uintptr_t>(image->sizeInBytes());
      try {
        FBufferFaulted = std::async(std::launch::async, [start, end] {
          // Nothing is written: only the pages are made; where the system cannot, the paint
          // faults them in itself.
          madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
        });
      } catch (const std::system_error&) {
      }
    }
    store->endPaint();
  }

 protected:
  void paintEvent(QPaintEvent* E) override {
    if (FBufferFaulted.valid()) FBufferFaulted.get();
    FormWindow& w = FForm->Window();
    // What the cycle paints inside the area shown now is shown with it, not asked for again.
    w.ShowingArea = FromQRegion(E->region());
    FForm->PaintCycle();
    w.ShowingArea = TRegion();
    // Invalidated while it was being painted: that is for a paint of its own.
    if (const TRegion left = FForm->WaitingToPaint(); !left.IsEmpty()) update(ToQRegion(left));
    QPainter p(this);
    // The buffer carries the window's ratio: each of its device pixels is one on screen.
    const QImage buffer = ImageOf(std::as_const(w.BackBuffer));
    for (const QRect& r : E->region())
      p.drawImage(r, buffer, ToQRect(w.BackBuffer.DeviceRect(FromQRect(r))));
    // What start-up left for later is done once the first window is on the screen.
    static bool first = true;
    if (first) {
      first = false;
      QTimer::singleShot(0, [] { FirstWindowShown(); });
    }
  }
  void mousePressEvent(QMouseEvent* E) override {
    Input().PointerPressed(ScreenPos(E), ButtonOf(E->button()), ShiftOfModifiers(E->modifiers()));
  }
  void mouseDoubleClickEvent(QMouseEvent* E) override {
    // The second press of a double click is a press like the first, flagged as double.
    Input().PointerPressed(ScreenPos(E), ButtonOf(E->button()),
                           ShiftOfModifiers(E->modifiers()) | ssDouble);
  }
  void mouseReleaseEvent(QMouseEvent* E) override {
    Input().PointerReleased(ScreenPos(E), ButtonOf(E->button()), ShiftOfModifiers(E->modifiers()));
  }
  void mouseMoveEvent(QMouseEvent* E) override {
    Input().PointerMoved(ScreenPos(E), ShiftOfModifiers(E->modifiers()));
  }
  void wheelEvent(QWheelEvent* E) override {
    const QPoint p = E->globalPosition().toPoint();
    Input().PointerWheel({p.x(), p.y()}, E->angleDelta().y(), ShiftOfModifiers(E->modifiers()));
  }
  void leaveEvent(QEvent*) override { Input().PointerLeft(); }
  void keyPressEvent(QKeyEvent* E) override { Input().KeyPressed(FForm, KeyInputOf(E), nullptr); }
  void keyReleaseEvent(QKeyEvent* E) override { Input().KeyReleased(FForm, KeyInputOf(E)); }
  void changeEvent(QEvent* E) override {
    if (E->type() == QEvent::ActivationChange) FForm->WindowActivated(isActiveWindow());
    QWidget::changeEvent(E);
  }
  void showEvent(QShowEvent* E) override {
    // On a screen of another ratio the whole window is painted again at that ratio (the
    // paint makes the buffer afresh).
    if (QWindow* handle = windowHandle(); handle && !FWatchingScreen) {
      FWatchingScreen = true;
      connect(handle, &QWindow::screenChanged, this, [this] { update(); });
    }
    QWidget::showEvent(E);
  }
  void moveEvent(QMoveEvent*) override { FForm->WindowMoved({pos().x(), pos().y()}); }
  void closeEvent(QCloseEvent* E) override {
    // The window system asked to close: the form decides, as for its own Close.
    E->ignore();
    if (!FForm->Destroying() && FForm->Enabled()) FForm->Close();
  }
  bool eventFilter(QObject* Watched, QEvent* E) override {
    auto* native = qobject_cast<QWidget*>(Watched);
    if (!native) return false;
    switch (E->type()) {
      case QEvent::MouseMove:
        Input().UpdateHover(ScreenPos(static_cast<QMouseEvent*>(E)));
        return false;
      case QEvent::KeyPress:
        if (NativeKeyPressed(native, static_cast<QKeyEvent*>(E))) return true;
        // The widget takes the key here, and a key it leaves unused (Esc in an edit box)
        // must not come up to the form as a second key: the form has seen it already.
        static_cast<QObject*>(native)->event(E);
        E->accept();
        return true;
      case QEvent::FocusIn:
        if (TWinControl* c = ControlOfWidget(native)) FForm->SetActiveControl(c);
        return false;
      default:
        return false;
    }
  }

 private:
  // True when the key is used up: the widget is not to see it.
  bool NativeKeyPressed(QWidget* Native, QKeyEvent* E) {
    const TKeyOutcome outcome = Input().KeyPressed(FForm, KeyInputOf(E), ControlOfWidget(Native));
    if (auto* edit = qobject_cast<QLineEdit*>(Native); edit && outcome.Replace)
      if (!outcome.Insert.empty()) edit->insert(QString::fromStdU32String(outcome.Insert));
    return outcome.UsedUp;
  }

  TForm* FForm;
  bool FWatchingScreen = false;
  std::future<void> FBufferFaulted;  // waited for before the buffer is painted or freed
};

class QtWindow : public backend::Window {
 public:
  explicit QtWindow(TForm* Form) : FForm(Form), FWidget(new FormWidget(Form)) {}
  ~QtWindow() override { delete FWidget.data(); }

  QWidget* Widget() const { return FWidget; }

  void SetTitle(const std::string& Title) override {
    FWidget->setWindowTitle(QString::fromStdString(Title));
  }
  void SetFrameless(bool Frameless) override {
    FFrameless = Frameless;
    FWidget->setWindowFlags(Flags());
  }
  void SetBounds(const TRect& Screen) override {
    if (FWidget->pos() != QPoint(Screen.Left, Screen.Top)) FWidget->move(Screen.Left, Screen.Top);
    const QSize size(std::max(1, Screen.Width()), std::max(1, Screen.Height()));
    if (FWidget->minimumSize() != size || FWidget->maximumSize() != size)
      FWidget->setFixedSize(size);
  }
  void PrepareShow(const TRect& Screen) override {
    if (FWidget->isVisible()) return;
    KeepOverMainWindow();
    SetBounds(Screen);
    static_cast<FormWidget*>(FWidget.data())->PrepareBuffer();
  }
  void Show() override {
    KeepOverMainWindow();
    FWidget->show();
  }
  void Hide() override { FWidget->hide(); }
  bool Shown() const override { return FWidget->isVisible(); }
  void ShowMinimized() override { FWidget->showMinimized(); }
  void ShowMaximized() override { FWidget->showMaximized(); }
  void ShowNormal() override { FWidget->showNormal(); }
  bool Minimized() const override { return FWidget->isMinimized(); }
  bool Maximized() const override { return FWidget->isMaximized(); }
  void Raise() override { FWidget->raise(); }
  void Activate() override { FWidget->activateWindow(); }
  void SetModal(bool Modal) override {
    FWidget->setWindowModality(Modal ? Qt::ApplicationModal : Qt::NonModal);
  }
  void SetCursor(TCursor Cursor) override { FWidget->setCursor(Shape(Cursor)); }
  void Focus() override { FWidget->setFocus(Qt::OtherFocusReason); }
  double DevicePixelRatio() const override { return FWidget->devicePixelRatioF(); }
  void Update(const TRegion& Area) override { FWidget->update(ToQRegion(Area)); }
  void Update(const TRect& Area) override { FWidget->update(ToQRect(Area)); }
  bool StartSystemMove() override {
    return FWidget->windowHandle() && FWidget->windowHandle()->startSystemMove();
  }
  void GrabPointer() override { FWidget->grabMouse(); }
  void ReleasePointer() override { FWidget->releaseMouse(); }

 private:
  Qt::WindowFlags Flags() const {
    Qt::WindowFlags flags = FOwned ? Qt::Dialog : Qt::Window;
    if (FFrameless) flags |= Qt::FramelessWindowHint;
    return flags;
  }
  // Every other window is a dialog of the main one (X's transient-for, which Qt writes for
  // dialogs only): a window manager keeps it above its owner and a screen reader knows whose
  // it is. Without a parent widget, so that it keeps the place the form gives it.
  void KeepOverMainWindow() {
    TForm* main = Application ? Application->MainForm() : nullptr;
    QWidget* owner = main && main != FForm ? WidgetOf(main) : nullptr;
    if (!owner || !owner->windowHandle()) return;
    if (!FOwned) {
      FOwned = true;
      FWidget->setWindowFlags(Flags());
    }
    FWidget->winId();
    if (QWindow* handle = FWidget->windowHandle())
      handle->setTransientParent(owner->windowHandle());
  }

  TForm* FForm;
  QPointer<QWidget> FWidget;
  bool FFrameless = false;
  bool FOwned = false;
};

// The keys that have a name rather than a place among the letters.
std::uint16_t NamedKey(int K) {
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24)
    return static_cast<std::uint16_t>(VK_F1 + (K - Qt::Key_F1));
  switch (K) {
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Meta:
      return VK_LWIN;
    case Qt::Key_Menu:
      return VK_APPS;
    default:
      return 0;
  }
}

// The number pad's keys, told apart from the main block's by Qt's keypad modifier.
std::uint16_t KeypadKey(int K) {
  if (K >= Qt::Key_0 && K <= Qt::Key_9)
    return static_cast<std::uint16_t>(VK_NUMPAD0 + (K - Qt::Key_0));
  switch (K) {
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return VK_DECIMAL;
    case Qt::Key_Slash:
      return VK_DIVIDE;
    default:
      return 0;
  }
}

// The virtual-key code of the physical key: the place on the keyboard, whatever layout is
// active. The X key code tells the place; where it names no letter, digit or punctuation key
// (a test's events, a spare key code a tool mapped a character to), the character typed
// does, on the US layout or, for a Cyrillic letter, on the Russian one. A key the layer
// cannot place gives 0, never the code of another key.
std::uint16_t VirtualKey(const QKeyEvent* E) {
  const int k = E->key();
  if (const std::uint16_t named = NamedKey(k)) return named;
  if (E->modifiers() & Qt::KeypadModifier) {
    if (const std::uint16_t pad = KeypadKey(k)) return pad;
  }
  if (const std::uint16_t placed = keymap::VirtualKeyOfKeycode(E->nativeScanCode())) return placed;
  const QString t = E->text();
  if (t.size() == 1) {
    if (const std::uint16_t byText = keymap::VirtualKeyOfChar(t[0].unicode())) return byText;
  }
  if (k > 0 && k < 0x10000) return keymap::VirtualKeyOfChar(static_cast<char32_t>(k));
  return 0;
}

}  // namespace

TShiftState ShiftOfModifiers(Qt::KeyboardModifiers M) {
  TShiftState s = 0;
  if (M & Qt::ShiftModifier) s |= ssShift;
  if (M & Qt::ControlModifier) s |= ssCtrl;
  if (M & Qt::AltModifier) s |= ssAlt;
  return s;
}

TKeyInput KeyInputOf(const QKeyEvent* E) {
  TKeyInput k;
  k.Key = VirtualKey(E);
  for (char32_t c : E->text().toStdU32String())
    if (keymap::IsTypedCharacter(c)) k.Text += c;
  k.Shift = ShiftOfModifiers(E->modifiers());
  k.Keypad = (E->modifiers() & Qt::KeypadModifier) != 0;
  k.ScanCode = E->nativeScanCode();
  return k;
}

QWidget* WidgetOfWindow(backend::Window& Window) {
  return static_cast<QtWindow&>(Window).Widget();
}

QWidget* WidgetOf(TForm* Form) {
  backend::Window* w = Form ? Form->NativeWindow() : nullptr;
  return w ? WidgetOfWindow(*w) : nullptr;
}

TForm* FormOfWidget(const QWidget* W) {
  auto* form = dynamic_cast<const FormWidget*>(W);
  return form ? form->Form() : nullptr;
}

void AdoptNative(TForm* Form, QWidget* Native) {
  if (QWidget* w = WidgetOf(Form)) Native->installEventFilter(w);
}

}  // namespace qtbackend

std::unique_ptr<backend::Window> qtbackend::MakeWindow(TForm* Form) {
  return std::make_unique<qtbackend::QtWindow>(Form);
}
