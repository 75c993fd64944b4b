#pragma once
// What a window handle is here, for the sources of this folder.

#include <chrono>

#include "platform/winapi/Windows.h"

struct HWND__ {
  TWinControl* Local = nullptr;
  int Remote = -1;  // a connection to another instance
  // Another instance holds the title but does not answer (stopped, or hung): it is there, so
  // this start must not run a second copy, but nothing can be asked of it.
  bool Unanswering = false;
  // When a peer that has not answered is given up.
  std::chrono::steady_clock::time_point Deadline{};
};

// Whether the handle stands for another running instance of the program.
inline bool IsRemote(HWND Window) {
  return Window->Remote >= 0 || Window->Unanswering;
}

// Sends one command ("show-normal", "foreground") to the running instance and waits, until
// the handle's deadline, for it to confirm. One that does not answer in time is given up
// for the rest of this start.
bool SendInstanceCommand(HWND Window, const char* Command);
