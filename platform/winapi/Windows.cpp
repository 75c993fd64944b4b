#include "platform/winapi/Windows.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/winapi/private/Handles.h"
#include "platform/winapi/private/Instance.h"

struct HWND__ {
  TWinControl* Local = nullptr;
  int Remote = -1;  // a connection to another instance
  // Another instance holds the title but does not answer (stopped, or hung): it is there, so
  // this start must not run a second copy, but nothing can be asked of it.
  bool Unanswering = false;
  // When a peer that has not answered is given up.
  std::chrono::steady_clock::time_point Deadline{};
};

namespace {

// The handles given out, each gone with its control: a control made later at a freed one's
// address must not find that one's handle. The table listens for as long as it exists.
class LocalHandleTable {
 public:
  LocalHandleTable() { SetWinControlGoneHandler(&Forget); }
  ~LocalHandleTable() { SetWinControlGoneHandler(nullptr); }
  LocalHandleTable(const LocalHandleTable&) = delete;
  LocalHandleTable& operator=(const LocalHandleTable&) = delete;

  std::map<const TWinControl*, std::unique_ptr<HWND__>> Handles;

 private:
  static void Forget(TWinControl* Control);
};

std::map<const TWinControl*, std::unique_ptr<HWND__>>& LocalHandles() {
  static LocalHandleTable table;
  return table.Handles;
}

void LocalHandleTable::Forget(TWinControl* Control) {
  LocalHandles().erase(Control);
}

// ---- the running-instance claim -----------------------------------------------------------
// Each instance listens on an abstract local socket named after the user, the display and the
// title. Binding the name is atomic and the name disappears with the process, so a crash leaves
// nothing stale behind. The instances check each other's user id on the socket itself.

// How long a start waits for the running copy to take its connection and answer.
constexpr std::chrono::milliseconds AnswerTimeout{1000};

void AppendHex(std::string& To, const std::string& Bytes, std::size_t Room) {
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : Bytes) {
    if (To.size() + 2 > Room) break;
    To += hex[c >> 4];
    To += hex[c & 15];
  }
}

// The X server the program shows its windows on: ":0", ":0.0" and "unix:0" are one, and so
// are its screens. Without X, the Wayland display; none at all keys as the empty name.
std::string DisplayKey() {
  if (const char* x = std::getenv("DISPLAY"); x && *x) {
    std::string d = x;
    const std::size_t colon = d.rfind(':');
    if (colon != std::string::npos) {
      const std::size_t dot = d.find('.', colon);
      if (dot != std::string::npos) d.erase(dot);
      if (d.compare(0, colon, "unix") == 0) d.erase(0, colon);
    }
    return d;
  }
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return std::string("wayland:") + w;
  return "";
}

}  // namespace

std::string RunningInstanceName(const std::string& Title) {
  std::string name = "pelorin-instance-" + std::to_string(getuid()) + "-";
  AppendHex(name, DisplayKey(), 64);
  name += '-';
  AppendHex(name, Title, sizeof(sockaddr_un::sun_path) - 1);
  return name;
}

namespace {

sockaddr_un InstanceAddress(const std::string& Title, socklen_t* Length) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string name = RunningInstanceName(Title);
  std::memcpy(addr.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
  *Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return addr;
}

bool PeerIsThisUser(int Fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  return getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

struct Claim {
  std::string Title;
  int Fd = -1;
  QSocketNotifier* Notifier = nullptr;
};

Claim& TheClaim() {
  static Claim claim;
  return claim;
}

// Writes without raising SIGPIPE: a peer that has gone is an ordinary failure.
bool SendAll(int Fd, const std::string& Bytes) {
  for (std::size_t done = 0; done < Bytes.size();) {
    const ssize_t put = send(Fd, Bytes.data() + done, Bytes.size() - done, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

void Obey(const std::string& Command) {
  TForm* main = Application->MainForm();
  if (!main) return;
  if (Command == "show-normal") {
    // A window whose creation is still being reported appears once its error box is closed.
    if (!main->Visible()) main->Show();
    main->SetWindowState(wsNormal);
  } else if (Command == "foreground") {
    main->BringToFront();
  }
}

void ServeConnection(int Fd) {
  if (!PeerIsThisUser(Fd)) {
    close(Fd);
    return;
  }
  fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) | O_NONBLOCK);
  auto* notifier = new QSocketNotifier(Fd, QSocketNotifier::Read);
  auto buffer = std::make_shared<std::string>();
  QObject::connect(notifier, &QSocketNotifier::activated, [notifier, buffer, Fd] {
    char chunk[256];
    ssize_t n;
    while ((n = read(Fd, chunk, sizeof(chunk))) > 0)
      buffer->append(chunk, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = buffer->find('\n')) != std::string::npos;) {
      const std::string line = buffer->substr(0, nl);
      buffer->erase(0, nl + 1);
      Obey(line);
      // The starting copy waits for this before it ends.
      SendAll(Fd, "ok\n");
    }
    // A peer that has finished, failed, or keeps sending nonsense is let go.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || buffer->size() > 4096) {
      notifier->setEnabled(false);
      notifier->deleteLater();
      close(Fd);
    }
  });
}

void StartServing() {
  Claim& claim = TheClaim();
  if (claim.Fd < 0 || claim.Notifier) return;
  claim.Notifier = new QSocketNotifier(claim.Fd, QSocketNotifier::Read);
  QObject::connect(claim.Notifier, &QSocketNotifier::activated, [] {
    int client = accept4(TheClaim().Fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) ServeConnection(client);
  });
}

enum class Reach { Connected, Refused, Busy, Failed };

// A connection to the instance holding the title. Busy: it is there but takes no connection
// now (its queue of waiting connections is full because it does not accept them).
Reach ConnectTo(const std::string& Title, int* Fd) {
  socklen_t len;
  sockaddr_un addr = InstanceAddress(Title, &len);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Reach::Failed;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    const int error = errno;
    close(fd);
    if (error == EAGAIN || error == EWOULDBLOCK) return Reach::Busy;
    return error == ECONNREFUSED ? Reach::Refused : Reach::Failed;
  }
  if (!PeerIsThisUser(fd)) {
    close(fd);
    return Reach::Failed;
  }
  *Fd = fd;
  return Reach::Connected;
}

HWND RunningInstance(int Fd, std::chrono::steady_clock::time_point Deadline) {
  static HWND__ running;
  running.Remote = Fd;
  running.Unanswering = Fd < 0;
  running.Deadline = Deadline;
  return &running;
}

}  // namespace

HWND HandleOf(TWinControl* Window) {
  auto& h = LocalHandles()[Window];
  if (!h) h = std::make_unique<HWND__>(HWND__{Window, -1});
  return h.get();
}

bool HasLocalHandle(const TWinControl* Control) {
  return LocalHandles().count(Control) != 0;
}

TWinControl* FindControl(HWND Window) {
  return Window ? Window->Local : nullptr;
}

HWND GetParent(HWND Window) {
  TWinControl* c = FindControl(Window);
  return c && c->Parent() ? HandleOf(c->Parent()) : nullptr;
}

HWND FindWindow(const std::string& ClassName, const std::string& Title) {
  if (ClassName != "TApplication" || Title.empty()) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + AnswerTimeout;
  // A second instance may find the name bound before the first listens, or the first's queue
  // full while it is stopped; it tries again for a moment, then takes the name's holder for a
  // running copy that does not answer.
  for (;;) {
    socklen_t len;
    sockaddr_un addr = InstanceAddress(Title, &len);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
      if (listen(fd, 8) != 0) {
        close(fd);
        return nullptr;
      }
      Claim& claim = TheClaim();
      claim.Title = Title;
      claim.Fd = fd;
      Application->OnTitleChanged = [](const std::string& NewTitle) {
        if (NewTitle == TheClaim().Title) StartServing();
      };
      return nullptr;
    }
    close(fd);
    if (errno != EADDRINUSE) return nullptr;
    int remote = -1;
    const Reach reach = ConnectTo(Title, &remote);
    if (reach == Reach::Connected) return RunningInstance(remote, deadline);
    if (reach == Reach::Failed) return nullptr;
    if (std::chrono::steady_clock::now() >= deadline) return RunningInstance(-1, deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

namespace {

// Sends one command and waits, until the handle's deadline, for the running copy to confirm
// it. A copy that does not answer in time is given up for the rest of this start.
bool SendCommand(HWND Window, const char* Command) {
  if (Window->Unanswering) return false;
  const int fd = Window->Remote;
  if (!SendAll(fd, std::string(Command) + "\n")) {
    Window->Unanswering = true;
    return false;
  }
  std::string answer;
  while (answer.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Window->Deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    char chunk[64];
    const ssize_t got = ready > 0 ? read(fd, chunk, sizeof chunk) : -1;
    if (got < 0 && ready > 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0 || answer.size() > 256) {
      Window->Unanswering = true;
      return false;
    }
    answer.append(chunk, static_cast<std::size_t>(got));
  }
  return answer.compare(0, 3, "ok\n") == 0;
}

TForm* LocalForm(HWND Window) {
  return Window ? dynamic_cast<TForm*>(Window->Local) : nullptr;
}

}  // namespace

bool ShowWindow(HWND Window, int CmdShow) {
  if (!Window) return false;
  if (Window->Remote >= 0 || Window->Unanswering)
    return CmdShow == SW_SHOWNORMAL && SendCommand(Window, "show-normal");
  TForm* form = LocalForm(Window);
  if (!form) return false;
  if (CmdShow == SW_HIDE) {
    form->Hide();
  } else if (CmdShow == SW_MINIMIZE) {
    form->SetWindowState(wsMinimized);
  } else {
    form->Show();
    form->SetWindowState(wsNormal);
  }
  return true;
}

bool SetForegroundWindow(HWND Window) {
  if (!Window) return false;
  if (Window->Remote >= 0 || Window->Unanswering) return SendCommand(Window, "foreground");
  if (TForm* form = LocalForm(Window)) {
    form->BringToFront();
    return true;
  }
  return false;
}

std::intptr_t SendMessage(HWND Window, unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam) {
  if (!Window || !Window->Local) return 0;
  return Window->Local->Perform(Msg, WParam, LParam);
}

bool GetCursorPos(TPoint* Point) {
  if (!Point) return false;
  *Point = Input().CursorPos();
  return true;
}

void SetCapture(TControl* Control) {
  Input().SetCaptureControl(Control);
}

bool ReleaseCapture() {
  Input().SetCaptureControl(nullptr);
  return true;
}

namespace {
constexpr HKL kRussian = 0x04190419;
constexpr HKL kEnglish = 0x04090409;
}  // namespace

HKL LoadKeyboardLayout(const std::string& LayoutName, unsigned Flags) {
  const HKL layout = LayoutName == "00000419" ? kRussian : kEnglish;
  if (Flags & KLF_ACTIVATE) ActivateKeyboardLayout(layout, 0);
  return layout;
}

HKL ActivateKeyboardLayout(HKL Layout, unsigned) {
  const HKL previous = Input().RussianLayout() ? kRussian : kEnglish;
  Input().SetRussianLayout(Layout == kRussian);
  return previous;
}

int GetSystemMetrics(int Index) {
  switch (Index) {
    case SM_CXSCREEN:
      return Screen->Width();
    case SM_CYSCREEN:
      return Screen->Height();
    case SM_CXHSCROLL:
      return 16;
    default:
      return 0;
  }
}

std::string GetModuleFileName() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "/";
  return std::string(buf, static_cast<std::size_t>(n));
}
