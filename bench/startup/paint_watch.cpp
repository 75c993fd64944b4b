// Times a program's start from outside: from just before its exec to the moment one pixel of
// the screen shows the colour the program's window has there once drawn, read from the X
// server itself (what a user sees, not what the program says it has done).
//
//   pelorin_paint_watch probe X Y              prints the pixel's colour as RRGGBB
//   pelorin_paint_watch time X Y RRGGBB COMMAND [ARGS...]
//        starts COMMAND, waits for the colour (10 s at most) and prints
//        "PID MILLISECONDS RESIDENT_KB"; the program is left running for the caller to end.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

unsigned long PixelAt(Display* D, int X, int Y) {
  XImage* image = XGetImage(D, DefaultRootWindow(D), X, Y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

long ResidentKb(pid_t Pid) {
  std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: pelorin_paint_watch probe X Y\n"
               "       pelorin_paint_watch time X Y RRGGBB COMMAND [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mode = argv[1];
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pelorin_paint_watch: no X display\n");
    return 1;
  }
  if (mode == "probe") {
    std::printf("%06lX\n", PixelAt(display, x, y));
    return 0;
  }
  if (mode != "time" || argc < 6) return Usage();
  const unsigned long wanted = std::strtoul(argv[4], nullptr, 16);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    // The program outlives this watcher: it must not hold the caller's output open.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  // Each look is a round trip to the server; a pause between them leaves the processors to
  // the program and the server.
  while (PixelAt(display, x, y) != wanted) {
    usleep(300);
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
      kill(pid, SIGTERM);
      std::fprintf(stderr, "pelorin_paint_watch: the colour did not appear in 10 s\n");
      return 1;
    }
  }
  const auto ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d %.1f %ld\n", static_cast<int>(pid), ms, ResidentKb(pid));
  return 0;
}
