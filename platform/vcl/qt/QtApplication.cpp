// The toolkit as a whole on Qt: the application object and its loop, timers, the screen, the
// pointer's shape, the tooltip, the icon, the font configuration and the error box.

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <malloc.h>
#include <xcb/xcb.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

#include "platform/vcl/Toolkit.h"
#include "platform/vcl/qt/QtBackend.h"

namespace qtbackend {

// ---- the application and its loop ---------------------------------------------------------

namespace {

bool IsSet(const char* Name) {
  const char* value = std::getenv(Name);
  return value && *value;
}

// Xlib writes a window's WM_NAME in the character set of the locale's character type: under
// "C" the UTF-8 title arrives as Latin-1. The character type becomes UTF-8 then; every other
// category stays as the user set it (LC_ALL, which would override it, is spread over them).
void UseUtf8CharacterType() {
  if (!std::setlocale(LC_CTYPE, "")) return;
  const char* codeset = nl_langinfo(CODESET);
  if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return;
  if (IsSet("LC_ALL")) {
    const std::string all = std::getenv("LC_ALL");
    for (const char* category :
         {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_PAPER",
          "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
      setenv(category, all.c_str(), 1);
    unsetenv("LC_ALL");
  }
  setenv("LC_CTYPE", "C.UTF-8", 1);
}

// Without a session bus Qt's D-Bus clients (the platform theme, accessibility) have libdbus
// start one through dbus-launch, and that bus outlives the program. A bus that is there is
// used as ever.
void NeverLaunchASessionBus() {
  if (!IsSet("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Qt's X platform aborts, leaving a core and English advice to reinstall, when the display
// cannot be reached. That is found out first, and told in Russian.
void RequireReachableDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // The X platform is Qt's default here; any other one is the user's choice and reports its
  // own failures.
  if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return;
  // In a Wayland session without XWayland Qt takes Wayland itself.
  if (!platform && IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY")) return;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fputs("Пелорин: дисплей не задан (переменная окружения DISPLAY пуста).\n", stderr);
    std::_Exit(1);
  }
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (reached) return;
  std::fprintf(stderr, "Пелорин: не удалось подключиться к дисплею «%s».\n", display);
  std::_Exit(1);
}

}  // namespace

bool Start() {
  if (QApplication::instance()) return false;
  // On a Wayland desktop the program runs through XWayland: it places windows and reads the
  // pointer's position, which Wayland does not let a client do.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") != nullptr &&
      std::getenv("WAYLAND_DISPLAY") != nullptr)
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  RequireReachableDisplay();
  UseUtf8CharacterType();
  NeverLaunchASessionBus();
  static int argc = 1;
  static char name[] = "pelorin";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibility();
  // The interface is Russian whatever the desktop's language, Qt's own texts too: the edit
  // box's menu, the standard buttons.
  auto* qtRussian = new QTranslator(QCoreApplication::instance());
  if (qtRussian->load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtRussian);
  return true;
}

bool Started() {
  return QApplication::instance() != nullptr;
}

void RunLoop() {
  QApplication::exec();
}

void QuitLoop() {
  QCoreApplication::quit();
}

void ProcessEvents() {
  QCoreApplication::processEvents();
}

void WaitForEvents() {
  QEventLoop loop;
  loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void Defer(std::function<void()> Fn) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Fn), Qt::QueuedConnection);
}

void SetDesktopNames(const std::string& WindowClass, const std::string& DesktopEntry) {
  // On X11 the class half of WM_CLASS is the application name; on Wayland the desktop file
  // name is the window's app id.
  QCoreApplication::setApplicationName(QString::fromStdString(WindowClass));
  QGuiApplication::setDesktopFileName(QString::fromStdString(DesktopEntry));
}

// ---- timers -------------------------------------------------------------------------------

namespace {

class QtTimer : public backend::Timer {
 public:
  QtTimer(bool SingleShot, std::function<void()> Fn) : FTimer(new QTimer(qApp)) {
    FTimer->setSingleShot(SingleShot);
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer, &QTimer::timeout, std::move(Fn));
  }
  ~QtTimer() override { delete FTimer.data(); }
  void Start(int Ms) override { FTimer->start(Ms); }
  void Stop() override { FTimer->stop(); }
  bool Active() const override { return FTimer && FTimer->isActive(); }

 private:
  QPointer<QTimer> FTimer;  // the application's child, so gone with it
};

}  // namespace

std::unique_ptr<backend::Timer> MakeTimer(bool SingleShot, std::function<void()> Fn) {
  return std::make_unique<QtTimer>(SingleShot, std::move(Fn));
}

// ---- the screen, the pointer and the tooltip ------------------------------------------------

TPoint CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

TRect ScreenRect() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? qtbackend::FromQRect(s->geometry()) : Rect(0, 0, 1024, 768);
}

double ScreenPixelRatio() {
  QScreen* s = Started() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->devicePixelRatio() : 1;
}

void SetOverrideCursor(TCursor Cursor) {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (Cursor == crHourGlass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (Cursor == crHandPoint) QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
  if (Cursor == crArrow) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

void ShowHint(TPoint Screen, const std::string& Text) {
  QToolTip::showText(QPoint(Screen.X, Screen.Y), QString::fromStdString(Text));
}

void HideHint() {
  if (Started()) QToolTip::hideText();
}

// ---- the icon and the fonts ---------------------------------------------------------------

namespace {

// The icon's pictures, decoded on a thread of their own while the windows are built.
std::future<std::vector<QImage>>& PendingIcon() {
  static std::future<std::vector<QImage>> pending;
  return pending;
}

// Joined at the latest when the program ends (a program may end without DoneApplication).
struct JoinedThread {
  std::thread Thread;
  ~JoinedThread() {
    if (Thread.joinable()) Thread.join();
  }
};
JoinedThread FontWarmUp;

}  // namespace

void LoadIcon(const std::vector<std::string>& FileNames) {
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
}

// Giving a window its icon writes every size of it to the X server (a third of a megabyte,
// some milliseconds of the start): the first window is drawn without it and takes it at once
// after, with every window shown by then.
namespace {

bool& FirstWindowDrawn() {
  static bool drawn = false;
  return drawn;
}

}  // namespace

void ApplyIcon() {
  if (!FirstWindowDrawn() || !PendingIcon().valid()) return;
  QIcon icon;
  for (const QImage& picture : PendingIcon().get()) icon.addPixmap(QPixmap::fromImage(picture));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void FirstWindowShown() {
  if (FirstWindowDrawn()) return;
  FirstWindowDrawn() = true;
  ApplyIcon();
  // Starting up reads files and decodes pictures; what it freed is given back to the system.
  malloc_trim(0);
}

void WarmUpFonts() {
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

void WaitForFonts() {
  if (FontWarmUp.Thread.joinable()) FontWarmUp.Thread.join();
}

void Finish() {
  WaitForFonts();
  if (PendingIcon().valid()) PendingIcon().wait();
}

// ---- the error box ------------------------------------------------------------------------

namespace {

// The error boxes on show now, the newest last. Each stays above every form of the program,
// with or without a window manager to keep it there.
std::vector<QMessageBox*>& OpenBoxes() {
  static std::vector<QMessageBox*> boxes;
  return boxes;
}

}  // namespace

bool ErrorBoxOpen() {
  return !OpenBoxes().empty();
}

void RaiseErrorBoxes() {
  for (QMessageBox* box : OpenBoxes()) box->raise();
  if (!OpenBoxes().empty()) OpenBoxes().back()->activateWindow();
}

void ShowErrorBox(const std::string& Title, const std::string& Message, backend::Window* Owner) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title),
                  QString::fromUtf8(Message.c_str()), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // The button speaks the program's language too (Qt's own word is English without its
  // translations installed).
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(QString::fromUtf8("ОК"));
  // Over the form it belongs to: a window manager keeps it there, and so does
  // RaiseErrorBoxes.
  QWidget* owner = Owner ? qtbackend::WidgetOfWindow(*Owner) : nullptr;
  if (owner && owner->isVisible() && owner->windowHandle()) {
    box.winId();
    if (QWindow* handle = box.windowHandle()) handle->setTransientParent(owner->windowHandle());
  }
  OpenBoxes().push_back(&box);
  box.show();
  RaiseErrorBoxes();
  // A loop of its own rather than exec(): it runs, and the box is painted, also once the
  // application's loop has been told to end (the errors of the windows' destruction come
  // after that).
  while (box.isVisible())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  std::erase(OpenBoxes(), &box);
}

}  // namespace qtbackend
