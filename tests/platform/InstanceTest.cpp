// The single running instance against peers that misbehave: one that closes at once, one that
// never answers, one so stopped that it takes no connection, and instances on other displays.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/winapi/Windows.h"
#include "platform/winapi/private/Instance.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) FOld = old, FHad = true;
    setenv(Name, Value, 1);
  }
  ~ScopedEnv() {
    if (FHad)
      setenv(FName, FOld.c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::string FOld;
  bool FHad = false;
};

std::string UniqueTitle(const char* What) {
  return std::string("ПЕЛОРИН-тест-") + What + "-" + std::to_string(getpid());
}

// A socket that holds the running instance's name for Title, as a stand-in for the program.
class FakePeer {
 public:
  explicit FakePeer(const std::string& Title, int Backlog = 8) {
    FFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = RunningInstanceName(Title);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    FAddr = addr;
    FLen = len;
    Bound = bind(FFd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(FFd, Backlog) == 0;
  }
  ~FakePeer() {
    for (int fd : FQueued) close(fd);
    close(FFd);
  }
  int Fd() const { return FFd; }
  // Connects until the queue of waiting connections is full, as a stopped program's fills.
  void FillQueue() {
    for (int i = 0; i < 1000; ++i) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&FAddr), FLen) != 0) {
        close(fd);
        return;
      }
      FQueued.push_back(fd);
    }
  }
  bool Bound = false;

 private:
  int FFd = -1;
  sockaddr_un FAddr{};
  socklen_t FLen = 0;
  std::vector<int> FQueued;
};

// Runs Body in a child process and gives its exit status, or -1 when it has not ended within
// the bound (it is then killed): a start that blocks must not hang the test run.
int InChild(
    const std::function<int()>& Body, std::chrono::seconds Bound,
    const std::function<void()>& Meanwhile = [] {}) {
  const pid_t child = fork();
  if (child == 0) _exit(Body());
  const auto until = std::chrono::steady_clock::now() + Bound;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    Meanwhile();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunningInstance, APeerThatClosesAtOnceIsAnOrdinaryFailureNotASignal) {
  const std::string title = UniqueTitle("closed");
  FakePeer peer(title);
  ASSERT_TRUE(peer.Bound);
  int closed[2];
  ASSERT_EQ(pipe(closed), 0);
  std::thread closer([&] {
    close(accept(peer.Fd(), nullptr, nullptr));
    char done = 1;
    EXPECT_EQ(write(closed[1], &done, 1), 1);
  });
  // The default action, as in the program: a SIGPIPE would end the start right there.
  const int status = InChild(
      [&] {
        signal(SIGPIPE, SIG_DFL);
        HWND running = FindWindow("TApplication", title);
        if (!running) return 10;
        char done = 0;
        if (read(closed[0], &done, 1) != 1) return 12;
        const bool shown = ShowWindow(running, SW_SHOWNORMAL);
        const bool front = SetForegroundWindow(running);
        return shown || front ? 11 : 0;
      },
      std::chrono::seconds(20));
  closer.join();
  close(closed[0]);
  close(closed[1]);
  EXPECT_EQ(status, 0) << "10: no running copy found, 11: a closed peer counted as shown, "
                       << 128 + SIGPIPE << ": killed by SIGPIPE";
}

TEST(RunningInstance, APeerThatNeverAnswersIsGivenUp) {
  const std::string title = UniqueTitle("mute");
  FakePeer peer(title);
  ASSERT_TRUE(peer.Bound);
  // It takes the connection and reads nothing, as a program hung in its event loop would.
  const int status = InChild(
      [&] {
        HWND running = FindWindow("TApplication", title);
        if (!running) return 10;
        return ShowWindow(running, SW_SHOWNORMAL) || SetForegroundWindow(running) ? 11 : 0;
      },
      std::chrono::seconds(20));
  EXPECT_EQ(status, 0) << "10: no running copy found, 11: a mute peer counted as shown, "
                          "-1: the start did not end";
}

TEST(RunningInstance, AStoppedPeerWithAFullQueueEndsTheStartWithoutASecondCopy) {
  const std::string title = UniqueTitle("stopped");
  FakePeer peer(title, 0);
  ASSERT_TRUE(peer.Bound);
  peer.FillQueue();
  const int status = InChild(
      [&] {
        HWND running = FindWindow("TApplication", title);
        // nullptr would mean "no copy runs": this start would then run a second one.
        if (!running) return 10;
        return ShowWindow(running, SW_SHOWNORMAL) || SetForegroundWindow(running) ? 11 : 0;
      },
      std::chrono::seconds(20));
  EXPECT_EQ(status, 0) << "-1: the start blocked, 10: it would run a second copy, "
                          "11: the stopped copy counted as shown";
}

TEST(RunningInstance, IsKeyedByDisplay) {
  const std::string title = UniqueTitle("display");
  std::string local;
  {
    ScopedEnv display("DISPLAY", ":71");
    local = RunningInstanceName(title);
  }
  FakePeer* peer = nullptr;
  {
    ScopedEnv display("DISPLAY", ":71");
    peer = new FakePeer(title);
  }
  ASSERT_TRUE(peer->Bound);
  struct Case {
    const char* Display;
    bool SameServer;
  };
  for (const Case& c :
       {Case{":71", true}, Case{":71.0", true}, Case{":71.1", true}, Case{"unix:71", true},
        Case{":72", false}, Case{":7", false}, Case{"remote.example:71", false}}) {
    SCOPED_TRACE(c.Display);
    ScopedEnv display("DISPLAY", c.Display);
    EXPECT_EQ(RunningInstanceName(title) == local, c.SameServer);
    // A child, so that a claim it takes ends with it.
    const int status = InChild([&] { return FindWindow("TApplication", title) ? 1 : 0; },
                               std::chrono::seconds(20));
    EXPECT_EQ(status, c.SameServer ? 1 : 0) << "1: found the copy on :71, 0: runs its own";
  }
  delete peer;
}

}  // namespace

namespace {

// The title claimed by this process is served once the application carries it: a second
// start's commands are answered from the toolkit's loop.
TEST(RunningInstance, AClaimedTitleIsServedOnTheLoopOnceTheApplicationCarriesIt) {
  const std::string title = UniqueTitle("served");
  ASSERT_EQ(FindWindow("TApplication", title), nullptr);
  const std::string before = Application->Title();
  Application->SetTitle(title);
  const int status = InChild(
      [&] {
        HWND running = FindWindow("TApplication", title);
        if (!running) return 2;
        return ShowWindow(running, SW_SHOWNORMAL) && SetForegroundWindow(running) ? 0 : 1;
      },
      std::chrono::seconds(10), [] { Application->ProcessMessages(); });
  Application->SetTitle(before);
  EXPECT_EQ(status, 0);
}

}  // namespace
