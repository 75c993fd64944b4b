#include "platform/vcl/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWheelEvent>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <system_error>
#include <thread>

#include "platform/vcl/Clock.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/private/Host.h"

TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

namespace {

TMouseButton ButtonOf(Qt::MouseButton B) {
  return B == Qt::RightButton ? mbRight : B == Qt::MiddleButton ? mbMiddle : mbLeft;
}

TPoint ScreenPos(const QMouseEvent* E) {
  const QPoint p = E->globalPosition().toPoint();
  return {p.x(), p.y()};
}

// The error boxes on show now, the newest last. Each stays above every form of the program, with
// or without a window manager to keep it there.
std::vector<QMessageBox*>& OpenBoxes() {
  static std::vector<QMessageBox*> boxes;
  return boxes;
}

void RaiseOpenBoxes() {
  for (QMessageBox* box : OpenBoxes()) box->raise();
  if (!OpenBoxes().empty()) OpenBoxes().back()->activateWindow();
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

 protected:
  void paintEvent(QPaintEvent* E) override {
    VclHost::PaintCycle(FForm);
    QPainter p(this);
    p.drawImage(E->rect(), FForm->Window().BackBuffer, E->rect());
    // Starting up reads files whole and decodes pictures; what it freed is given back to the
    // system once, after the first window is drawn.
    static bool trimmed = false;
    if (!trimmed) {
      trimmed = true;
      QTimer::singleShot(0, [] { malloc_trim(0); });
    }
  }
  void mousePressEvent(QMouseEvent* E) override {
    VclHost::PointerPressed(ScreenPos(E), ButtonOf(E->button()), ShiftOfModifiers(E->modifiers()));
  }
  void mouseDoubleClickEvent(QMouseEvent* E) override {
    // The second press of a double click is a press like the first, flagged as double.
    VclHost::PointerPressed(ScreenPos(E), ButtonOf(E->button()),
                            ShiftOfModifiers(E->modifiers()) | ssDouble);
  }
  void mouseReleaseEvent(QMouseEvent* E) override {
    VclHost::PointerReleased(ScreenPos(E), ButtonOf(E->button()), ShiftOfModifiers(E->modifiers()));
  }
  void mouseMoveEvent(QMouseEvent* E) override {
    VclHost::PointerMoved(ScreenPos(E), ShiftOfModifiers(E->modifiers()));
  }
  void wheelEvent(QWheelEvent* E) override {
    const QPoint p = E->globalPosition().toPoint();
    VclHost::PointerWheel({p.x(), p.y()}, E->angleDelta().y(), ShiftOfModifiers(E->modifiers()));
  }
  void leaveEvent(QEvent*) override {
    if (!VclHost::UsesFakeCursor()) VclHost::UpdateHover(VclHost::CursorPos());
  }
  void keyPressEvent(QKeyEvent* E) override { VclHost::KeyPressed(FForm, E, nullptr); }
  void keyReleaseEvent(QKeyEvent* E) override { VclHost::KeyReleased(FForm, E); }
  void changeEvent(QEvent* E) override {
    if (E->type() == QEvent::ActivationChange) VclHost::FormActivated(FForm, isActiveWindow());
    QWidget::changeEvent(E);
  }
  void moveEvent(QMoveEvent*) override { VclHost::WindowMoved(FForm, pos().x(), pos().y()); }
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
        VclHost::UpdateHover(ScreenPos(static_cast<QMouseEvent*>(E)));
        return false;
      case QEvent::KeyPress:
        if (VclHost::KeyPressed(FForm, static_cast<QKeyEvent*>(E), native)) return true;
        // The widget takes the key here, and a key it leaves unused (Esc in an edit box)
        // must not come up to the form as a second key: the form has seen it already.
        static_cast<QObject*>(native)->event(E);
        E->accept();
        return true;
      case QEvent::FocusIn:
        if (TWinControl* c = VclHost::ControlOfNative(native)) VclHost::SetActiveControl(FForm, c);
        return false;
      default:
        return false;
    }
  }

 private:
  TForm* FForm;
};

}  // namespace

void VclHost::WindowMoved(TForm* F, int X, int Y) {
  F->FLeft = X;
  F->FTop = Y;
}

void VclHost::AdoptNative(TForm* F, QWidget* Native) {
  if (F->Window().Widget) Native->installEventFilter(F->Window().Widget);
}

// ---- TForm --------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), FWindow(std::make_unique<FormWindow>()) {
  FWindow->Form = this;
  if (QApplication::instance()) {
    auto* w = new FormWidget(this);
    FWindow->Widget = w;
  }
  Screen->FForms.insert(Screen->FForms.begin(), this);
  SetVisible(false);
  SetBorderStyle(bsSizeable);
}

TForm::~TForm() {
  DestroyComponents();
  auto& forms = Screen->FForms;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
  delete FWindow->Widget.data();
}

void TForm::AfterConstruction() {
  // The constructor stands for the form's stored layout: what it created is now loaded.
  for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
  // An error in the creation handler is reported; the form exists all the same. It is shown,
  // if something asked for that meanwhile, once the report has been read.
  FCreating = true;
  if (OnCreate) VclHost::SafeCall([this] { OnCreate(this); });
  FCreating = false;
  if (FShowAfterCreation && Visible()) VisibleChanged();
  FShowAfterCreation = false;
}

void TForm::BeforeDestruction() {
  TWinControl::BeforeDestruction();
  if (OnDestroy) VclHost::SafeCall([this] { OnDestroy(this); });
}

void TForm::SetCaption(const std::string& Value) {
  TWinControl::SetCaption(Value);
  if (FWindow->Widget) FWindow->Widget->setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  if (QWidget* w = FWindow->Widget) {
    Qt::WindowFlags flags = Qt::Window;
    if (Value == bsNone) flags |= Qt::FramelessWindowHint;
    w->setWindowFlags(flags);
  }
}

TWindowState TForm::WindowState() const {
  QWidget* w = FWindow->Widget;
  if (w && w->isMinimized()) return wsMinimized;
  if (w && w->isMaximized()) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState Value) {
  QWidget* w = FWindow->Widget;
  if (!w || (FCreating && FShowAfterCreation)) return;
  if (Value == wsMinimized)
    w->showMinimized();
  else if (Value == wsMaximized)
    w->showMaximized();
  else if (Visible())
    w->showNormal();
}

bool TForm::Active() const {
  return Screen->ActiveForm() == this;
}

void TForm::BoundsChanged(bool Resized) {
  if (QWidget* w = FWindow->Widget) {
    if (w->pos() != QPoint(Left(), Top())) w->move(Left(), Top());
    if (Resized) w->setFixedSize(std::max(1, Width()), std::max(1, Height()));
  }
  TWinControl::BoundsChanged(Resized);
}

void TForm::PlaceOnFirstShow() {
  if (FPlaced) return;
  FPlaced = true;
  int x = Left(), y = Top();
  if (FPosition == poScreenCenter) {
    x = (Screen->Width() - Width()) / 2;
    y = (Screen->Height() - Height()) / 2;
  } else if ((FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) &&
             Application->MainForm() && Application->MainForm() != this) {
    TForm* over = Application->MainForm();
    if (FPosition == poOwnerFormCenter)
      if (auto* owner = dynamic_cast<TForm*>(Owner())) over = owner;
    x = over->Left() + (over->Width() - Width()) / 2;
    y = over->Top() + (over->Height() - Height()) / 2;
  } else if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    x = (Screen->Width() - Width()) / 2;
    y = (Screen->Height() - Height()) / 2;
  }
  SetBounds(x, y, Width(), Height());
}

void TForm::VisibleChanged() {
  QWidget* w = FWindow->Widget;
  if (Visible() && FCreating && !OpenBoxes().empty()) {
    FShowAfterCreation = true;
    return;
  }
  if (Visible()) {
    PlaceOnFirstShow();
    VclHost::WaitForFonts();
    VclHost::ApplyPendingIcon();
    MakeNativeWidgets(this);
    VclHost::PaintCycle(this);
    if (w) {
      w->setFixedSize(std::max(1, Width()), std::max(1, Height()));
      w->move(Left(), Top());
      w->show();
    }
    BringToFront();
    if (OnShow) VclHost::SafeCall([this] { OnShow(this); });
  } else {
    if (w) w->hide();
    VclHost::FormActivated(this, false);
  }
}

void TForm::BringToFront() {
  QWidget* w = FWindow->Widget;
  if (w && !(FCreating && FShowAfterCreation)) {
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
  }
  RaiseOpenBoxes();
  // The window system confirms activation later (if at all, on a bare X server); the layer
  // counts the form active from now on, as the platform does for its own windows.
  VclHost::FormActivated(this, true);
}

void TForm::WMSysCommand(TMessage& Message) {
  if ((Message.WParam & 0xFFF0) == SC_MOVE) VclHost::StartWindowMove(this, VclHost::CursorPos());
}

void TForm::Close() {
  if (FModal) {
    if (FModalResult == mrNone) FModalResult = mrCancel;
    return;
  }
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  Hide();
}

TModalResult TForm::ShowModal() {
  std::vector<TForm*> disabled;
  for (TForm* f : Screen->FForms)
    if (f != this && f->Enabled()) {
      f->SetEnabled(false);
      disabled.push_back(f);
    }
  const TCursor saved = Screen->Cursor();
  Screen->SetCursor(crDefault);
  FModal = true;
  FModalResult = mrNone;
  if (QWidget* w = FWindow->Widget) w->setWindowModality(Qt::ApplicationModal);
  Show();
  VclHost::UpdateHoverPoll();
  QEventLoop loop;
  while (FModalResult == mrNone && !Application->Terminated() && !Destroying()) {
    loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  Hide();
  if (QWidget* w = FWindow->Widget) w->setWindowModality(Qt::NonModal);
  FModal = false;
  VclHost::UpdateHoverPoll();
  // A form released while this one was up (an earlier modal form, say) is gone by now.
  auto& forms = Screen->FForms;
  std::erase_if(disabled, [&forms](TForm* f) {
    return std::find(forms.begin(), forms.end(), f) == forms.end() || f->Destroying();
  });
  for (TForm* f : disabled) f->SetEnabled(true);
  Screen->SetCursor(saved);
  // The window that was in use before comes back to the front.
  TForm* back = Application->MainForm();
  if (!back || back == this || !back->Visible())
    back = disabled.empty() ? nullptr : disabled.front();
  if (back) back->BringToFront();
  return FModalResult;
}

void TForm::Release() {
  QPointer<QWidget> alive = FWindow->Widget;
  TForm* self = this;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [alive, self] {
        if (alive) self->Free();
      },
      Qt::QueuedConnection);
}

// ---- TApplication -------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::Initialize() {
  if (QApplication::instance()) return;
  // On a Wayland desktop the program runs through XWayland: it places windows and reads the
  // pointer's position, which Wayland does not let a client do.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") != nullptr &&
      std::getenv("WAYLAND_DISPLAY") != nullptr)
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "pelorin";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The interface is Russian whatever the desktop's language, Qt's own texts too: the edit
  // box's menu, the standard buttons.
  auto* qtRussian = new QTranslator(QCoreApplication::instance());
  if (qtRussian->load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtRussian);
  VclHost::StartHoverPoll();
  VclHost::WarmUpFonts();
}

void TApplication::SetTitle(const std::string& Value) {
  FTitle = Value;
  if (OnTitleChanged) OnTitleChanged(Value);
}

void TApplication::SetDesktopNames(const std::string& WindowClass,
                                   const std::string& DesktopEntry) {
  // On X11 the class half of WM_CLASS is the application name; on Wayland the desktop file
  // name is the window's app id.
  QCoreApplication::setApplicationName(QString::fromStdString(WindowClass));
  QGuiApplication::setDesktopFileName(QString::fromStdString(DesktopEntry));
}

namespace {

// The icon's pictures, decoded on a thread of their own while the windows are built.
std::future<std::vector<QImage>>& PendingIcon() {
  static std::future<std::vector<QImage>> pending;
  return pending;
}

}  // namespace

void TApplication::SetIcon(const std::vector<std::string>& FileNames) {
  if (!QGuiApplication::instance()) return;
  // Read here rather than left to QIcon, which would take a missing file for an empty size.
  auto read = [FileNames] {
    std::vector<QImage> pictures;
    for (const std::string& name : FileNames) {
      QImage picture(QString::fromStdString(name));
      if (!picture.isNull()) pictures.push_back(std::move(picture));
    }
    return pictures;
  };
  try {
    PendingIcon() = std::async(std::launch::async, read);
  } catch (const std::system_error&) {
    PendingIcon() = std::async(std::launch::deferred, read);
  }
  // Windows on show already take it now.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Showing()) return VclHost::ApplyPendingIcon();
}

void VclHost::ApplyPendingIcon() {
  if (!PendingIcon().valid()) return;
  QIcon icon;
  for (const QImage& picture : PendingIcon().get()) icon.addPixmap(QPixmap::fromImage(picture));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void TApplication::Run() {
  if (FMainForm && !FTerminated) FMainForm->Show();
  if (!FTerminated && QApplication::instance()) QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TApplication::HandleException(const std::exception& E) {
  if (OnException) {
    OnException(this, E);
    return;
  }
  ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
  if (!QApplication::instance()) {
    std::fprintf(stderr, "%s: %s\n", FTitle.c_str(), E.what());
    return;
  }
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(FTitle),
                  QString::fromUtf8(E.what()), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // The button speaks the program's language too (Qt's own word is English without its
  // translations installed).
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(QString::fromUtf8("ОК"));
  // Over the form it belongs to: a window manager keeps it there, and so does RaiseOpenBoxes.
  TForm* owner = Screen->ActiveForm() ? Screen->ActiveForm() : FMainForm;
  QWidget* ownerWidget = owner ? owner->Window().Widget.data() : nullptr;
  if (ownerWidget && ownerWidget->isVisible() && ownerWidget->windowHandle()) {
    box.winId();
    if (QWindow* handle = box.windowHandle())
      handle->setTransientParent(ownerWidget->windowHandle());
  }
  OpenBoxes().push_back(&box);
  box.show();
  RaiseOpenBoxes();
  // A loop of its own rather than exec(): it runs, and the box is painted, also once the
  // application's loop has been told to end (the errors of the windows' destruction come
  // after that).
  while (box.isVisible())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  auto& boxes = OpenBoxes();
  boxes.erase(std::remove(boxes.begin(), boxes.end(), &box), boxes.end());
}

namespace {

// Joined at the latest when the program ends (a program may end without DoneApplication).
struct JoinedThread {
  std::thread Thread;
  ~JoinedThread() {
    if (Thread.joinable()) Thread.join();
  }
};
JoinedThread FontWarmUp;

}  // namespace

void VclHost::WarmUpFonts() {
  // Reading the system's font configuration is the slowest part of the first text drawn
  // (9 ms here); a thread of its own does it while the windows are built, and Qt's own calls
  // into fontconfig then find it done (fontconfig is thread-safe: a caller that comes first
  // reads the configuration itself). Not before the application object exists: the
  // platform's start-up changes the environment that fontconfig reads.
  if (FontWarmUp.Thread.joinable()) return;
  try {
    FontWarmUp.Thread = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
  }
}

void VclHost::WaitForFonts() {
  if (FontWarmUp.Thread.joinable()) FontWarmUp.Thread.join();
}

void DoneApplication() {
  VclHost::WaitForFonts();
  if (PendingIcon().valid()) PendingIcon().wait();
  QToolTip::hideText();
  Application->DestroyComponents();
}

// ---- TScreen ------------------------------------------------------------------------------

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  if (!QGuiApplication::instance()) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (Value == crHourGlass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (Value == crHandPoint) QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
  if (Value == crArrow) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

int TScreen::Width() const {
  QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
  QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry().height() : 768;
}
