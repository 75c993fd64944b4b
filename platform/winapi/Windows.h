#pragma once
// The operating-system calls the program makes, in the platform's terms.

#include <cstdint>
#include <string>

#include "platform/vcl/Messages.h"
#include "platform/vcl/Types.h"

class TControl;
class TWinControl;

// A window: one of this program's forms, or the application window of another running
// instance of it.
struct HWND__;
using HWND = HWND__*;

HWND HandleOf(TWinControl* Window);
// The control of one of this program's windows; nullptr for another program's window.
TWinControl* FindControl(HWND Window);
// The window a control's window lies in; nullptr for a top-level one.
HWND GetParent(HWND Window);

// Looks for the running instance whose application window carries Title, for this user on
// this display (DISPLAY; the same user on another X server runs a copy of its own there).
// Finding and claiming are one atomic step: when no instance holds the title, this process
// takes it (and serves it once the application's title is set to it) and nullptr comes back,
// so that of two programs started in the same instant exactly one runs. An instance that
// holds the title but takes no connection for about a second (stopped, hung) is found all
// the same; ShowWindow and SetForegroundWindow on it fail, as on one that does not confirm
// a command within that second or closes the connection. ClassName is kept for the
// platform's signature; only "TApplication" windows exist here.
HWND FindWindow(const std::string& ClassName, const std::string& Title);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MINIMIZE = 6;
bool ShowWindow(HWND Window, int CmdShow);
bool SetForegroundWindow(HWND Window);

std::intptr_t SendMessage(HWND Window, unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam);

bool GetCursorPos(TPoint* Point);
void SetCapture(TControl* Control);
bool ReleaseCapture();

// Keyboard layouts: "00000419" is Russian, "00000409" US English.
using HKL = std::uintptr_t;
constexpr unsigned KLF_ACTIVATE = 0x1;
constexpr unsigned KLF_REORDER = 0x8;
HKL LoadKeyboardLayout(const std::string& LayoutName, unsigned Flags);
HKL ActivateKeyboardLayout(HKL Layout, unsigned Flags);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXHSCROLL = 21;
int GetSystemMetrics(int Index);

// The real path of the running executable, links resolved.
std::string GetModuleFileName();
