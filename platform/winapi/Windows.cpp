#include "platform/winapi/Windows.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/private/Host.h"

struct HWND__ {
  TWinControl* Local = nullptr;
  int Remote = -1;  // a connection to another instance
};

namespace {

std::map<TWinControl*, std::unique_ptr<HWND__>>& LocalHandles() {
  static std::map<TWinControl*, std::unique_ptr<HWND__>> handles;
  return handles;
}

// ---- the running-instance claim -----------------------------------------------------------
// Each instance listens on an abstract local socket named after the user and the title. Binding
// the name is atomic and the name disappears with the process, so a crash leaves nothing
// stale behind. The instances check each other's user id on the socket itself.

sockaddr_un InstanceAddress(const std::string& Title, socklen_t* Length) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string name = "pelorin-instance-" + std::to_string(getuid()) + "-";
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : Title) {
    if (name.size() + 2 >= sizeof(addr.sun_path) - 1) break;
    name += hex[c >> 4];
    name += hex[c & 15];
  }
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

void Obey(const std::string& Command) {
  TForm* main = Application->MainForm();
  if (!main) return;
  if (Command == "show-normal") {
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

int ConnectTo(const std::string& Title) {
  socklen_t len;
  sockaddr_un addr = InstanceAddress(Title, &len);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || !PeerIsThisUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

HWND HandleOf(TWinControl* Window) {
  auto& h = LocalHandles()[Window];
  if (!h) h = std::make_unique<HWND__>(HWND__{Window, -1});
  return h.get();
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
  // A second instance may find the name bound before the first listens; it tries again for a
  // moment rather than taking a half-started instance for none.
  for (int attempt = 0; attempt < 50; ++attempt) {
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
    int remote = ConnectTo(Title);
    if (remote >= 0) {
      static HWND__ running;
      running.Remote = remote;
      return &running;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

namespace {

bool SendCommand(HWND Window, const char* Command) {
  const std::string line = std::string(Command) + "\n";
  return write(Window->Remote, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

TForm* LocalForm(HWND Window) {
  return Window ? dynamic_cast<TForm*>(Window->Local) : nullptr;
}

}  // namespace

bool ShowWindow(HWND Window, int CmdShow) {
  if (!Window) return false;
  if (Window->Remote >= 0) return CmdShow == SW_SHOWNORMAL && SendCommand(Window, "show-normal");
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
  if (Window->Remote >= 0) return SendCommand(Window, "foreground");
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
  *Point = VclHost::CursorPos();
  return true;
}

void SetCapture(TControl* Control) {
  VclHost::SetCaptureControl(Control);
}

bool ReleaseCapture() {
  VclHost::SetCaptureControl(nullptr);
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
  const HKL previous = VclHost::RussianLayout ? kRussian : kEnglish;
  VclHost::RussianLayout = Layout == kRussian;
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
