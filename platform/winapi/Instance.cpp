// The running-instance claim: each instance listens on an abstract local socket named after
// the user, the display and the title. Binding the name is atomic and the name disappears
// with the process, so a crash leaves nothing stale behind. The instances check each
// other's user id on the socket itself. The listening is done on the toolkit's loop.

#include <cerrno>
#include <chrono>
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
#include "platform/vcl/Toolkit.h"
#include "platform/winapi/Windows.h"
#include "platform/winapi/private/Instance.h"
#include "platform/winapi/private/Window.h"

namespace {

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

// A connection from a starting copy, with what it sent that is not a whole line yet.
struct Connection {
  std::string Buffer;
  std::unique_ptr<backend::Watch> Watch;
};

struct Claim {
  std::string Title;
  int Fd = -1;
  bool Listening = false;
  std::unique_ptr<backend::Watch> Watch;
  std::map<int, Connection> Connections;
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

void ReadConnection(int Fd) {
  auto& connections = TheClaim().Connections;
  auto it = connections.find(Fd);
  if (it == connections.end()) return;
  std::string& buffer = it->second.Buffer;
  char chunk[256];
  ssize_t n;
  while ((n = read(Fd, chunk, sizeof(chunk))) > 0)
    buffer.append(chunk, static_cast<std::size_t>(n));
  for (std::size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
    const std::string line = buffer.substr(0, nl);
    buffer.erase(0, nl + 1);
    Obey(line);
    // The starting copy waits for this before it ends.
    SendAll(Fd, "ok\n");
  }
  // A peer that has finished, failed, or keeps sending nonsense is let go.
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || buffer.size() > 4096) {
    connections.erase(it);
    close(Fd);
  }
}

void ServeConnection(int Fd) {
  if (!PeerIsThisUser(Fd)) {
    close(Fd);
    return;
  }
  fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) | O_NONBLOCK);
  Connection& c = TheClaim().Connections[Fd];
  c.Watch = Toolkit().WatchDescriptor(Fd, [Fd] { ReadConnection(Fd); });
}

void StartServing() {
  Claim& claim = TheClaim();
  if (claim.Fd < 0 || claim.Watch) return;
  claim.Watch = Toolkit().WatchDescriptor(claim.Fd, [] {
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

// This process holds the title now: it serves it once the application carries it.
void TakeClaim(const std::string& Title, int Fd) {
  Claim& claim = TheClaim();
  claim.Title = Title;
  claim.Fd = Fd;
  if (claim.Listening) return;
  claim.Listening = true;
  Application->AddTitleListener([](const std::string& NewTitle) {
    if (NewTitle == TheClaim().Title) StartServing();
  });
}

}  // namespace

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
      TakeClaim(Title, fd);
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

bool SendInstanceCommand(HWND Window, const char* Command) {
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
