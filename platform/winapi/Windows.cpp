/*
 * Answers a small set of Windows calls from the program's own forms, input state and screen.
 * HandleOf keeps one handle for each control in a shared table until that control is gone.
 * ShowWindow and SetForegroundWindow act directly on a local form, but send a command over the
 * connection when the handle stands for another running instance.
 */
#include "platform/winapi/Windows.h"

#include <climits>
#include <map>
#include <memory>

#include <unistd.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/InputState.h"
#include "platform/winapi/private/Handles.h"
#include "platform/winapi/private/Window.h"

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

// The handler is registered without an object, so this static function reaches the table through
// LocalHandles(). Erasing frees the handle: an HWND must not be used after its control is gone. A
// control that never had one is passed over.
void LocalHandleTable::Forget(TWinControl* Control) {
  LocalHandles().erase(Control);
}

}  // namespace

HWND HandleOf(TWinControl* Window) {
  // The first request adds an empty slot, which the next line fills; later requests return the
  // same pointer, which stays valid while the map grows.
  auto& h = LocalHandles()[Window];
  if (!h) h = std::make_unique<HWND__>(HWND__{Window, -1});
  return h.get();
}

bool HasLocalHandle(const TWinControl* Control) {
  // count() leaves the table as it is, where operator[] would add a slot by asking.
  return LocalHandles().count(Control) != 0;
}

TWinControl* FindControl(HWND Window) {
  return Window ? Window->Local : nullptr;
}

HWND GetParent(HWND Window) {
  TWinControl* c = FindControl(Window);
  return c && c->Parent() ? HandleOf(c->Parent()) : nullptr;
}

namespace {

TForm* LocalForm(HWND Window) {
  return Window ? dynamic_cast<TForm*>(Window->Local) : nullptr;
}

}  // namespace

bool ShowWindow(HWND Window, int CmdShow) {
  if (!Window) return false;
  // Tested before the local form, as a remote handle has none. Another instance can only be shown:
  // hiding or minimizing it returns false with nothing sent.
  if (IsRemote(Window))
    return CmdShow == SW_SHOWNORMAL && SendInstanceCommand(Window, "show-normal");
  TForm* form = LocalForm(Window);
  if (!form) return false;
  if (CmdShow == SW_HIDE) {
    form->Hide();
  } else if (CmdShow == SW_MINIMIZE) {
    form->SetWindowState(wsMinimized);
  } else {
    // Reached by each value other than SW_HIDE and SW_MINIMIZE, not by SW_SHOWNORMAL alone.
    form->Show();
    form->SetWindowState(wsNormal);
  }
  return true;
}

bool SetForegroundWindow(HWND Window) {
  if (!Window) return false;
  if (IsRemote(Window)) return SendInstanceCommand(Window, "foreground");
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
  *Point = vclinput::CursorPos();
  return true;
}

void SetCapture(TControl* Control) {
  vclinput::SetCapture(Control);
}

bool ReleaseCapture() {
  vclinput::SetCapture(nullptr);
  return true;
}

namespace {
constexpr HKL kRussian = 0x04190419;
constexpr HKL kEnglish = 0x04090409;
}  // namespace

HKL LoadKeyboardLayout(const std::string& LayoutName, unsigned Flags) {
  // Any name other than the Russian one selects English, so an unknown layout does not fail.
  const HKL layout = LayoutName == "00000419" ? kRussian : kEnglish;
  if (Flags & KLF_ACTIVATE) ActivateKeyboardLayout(layout, 0);
  return layout;
}

HKL ActivateKeyboardLayout(HKL Layout, unsigned) {
  // Read before the switch, because the caller gets the layout that was active until now.
  const HKL previous = vclinput::RussianLayout() ? kRussian : kEnglish;
  vclinput::SetRussianLayout(Layout == kRussian);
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
  // readlink() writes no closing NUL, so the length has to come from n.
  return std::string(buf, static_cast<std::size_t>(n));
}
