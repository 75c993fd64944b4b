#include "platform/vcl/private/Dispatch.h"

#include <cstdio>

#include "platform/vcl/Clock.h"
#include "platform/vcl/InputState.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/KeyMap.h"

// ---- errors -------------------------------------------------------------------------------

void SafeCall(const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (...) {
    // Whatever was thrown, a bare value too, is reported and never let out of the loop,
    // which would end the program.
    if (Application)
      Application->HandleException();
    else  // the program's end, after the application itself
      std::fprintf(stderr, "%s\n", CurrentExceptionMessage().c_str());
  }
}

TInputDispatch& Input() {
  return Application->Input();
}

namespace vclinput {

TPoint CursorPos() {
  return Input().CursorPos();
}
void SetCapture(TControl* Control) {
  Input().SetCaptureControl(Control);
}
bool RussianLayout() {
  return Input().RussianLayout();
}
void SetRussianLayout(bool Value) {
  Input().SetRussianLayout(Value);
}
TShiftState LastKeyShift() {
  return Input().LastKeyShift();
}
void UpdateCursorShape() {
  Input().UpdateCursorShape();
}

}  // namespace vclinput

// ---- where the pointer is -----------------------------------------------------------------

namespace {

TForm* FormAt(TPoint Screen) {
  for (int i = ::Screen->FormCount() - 1; i >= 0; --i) {
    TForm* f = ::Screen->Forms(i);
    if (f->Showing() && !f->Destroying() && f->BoundsRect().Contains(Screen)) return f;
  }
  return nullptr;
}

TShiftState ButtonFlag(TMouseButton B) {
  return B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle;
}

}  // namespace

TInputDispatch::TInputDispatch() = default;
TInputDispatch::~TInputDispatch() {
  if (FHintTick) vclclock::Cancel(FHintTick);
}

TPoint TInputDispatch::CursorPos() const {
  if (FFakeCursor) return *FFakeCursor;
  return Toolkit().CursorPos();
}

void TInputDispatch::Deliver(TControl* Target, const std::function<void(TControl*)>& Fn) {
  if (!Target || Target->Destroying()) return;
  SafeCall([&] { Fn(Target); });
}

void TInputDispatch::UpdateHover(TPoint Screen) {
  TForm* f = FormAt(Screen);
  TControl* now = f ? f->ControlAtPos(f->ScreenToClient(Screen), true) : nullptr;
  if (now == FHover) return;
  TControl* old = FHover;
  FHover = now;
  if (old) Deliver(old, [](TControl* c) { c->Perform(CM_MOUSELEAVE); });
  if (now && FHover == now) Deliver(now, [](TControl* c) { c->Perform(CM_MOUSEENTER); });
  ScheduleHint();
  UpdateCursorShape();
}

void TInputDispatch::PointerLeft() {
  if (!UsesFakeCursor()) UpdateHover(CursorPos());
}

void TInputDispatch::PointerMoved(TPoint Screen, TShiftState Shift) {
  if (FMoveForm) {
    FMoveForm->SetBounds(Screen.X - FMoveOffset.X, Screen.Y - FMoveOffset.Y, FMoveForm->Width(),
                         FMoveForm->Height());
    return;
  }
  TControl* target = FCapture;
  if (!target) {
    TForm* f = FormAt(Screen);
    if (f && f->Enabled()) target = f->ControlAtPos(f->ScreenToClient(Screen), false);
  }
  if (target && !NativeWidgetOf(target)) {
    const TPoint local = target->ScreenToClient(Screen);
    Deliver(target, [&](TControl* c) { c->MouseMove(Shift | FHeld, local.X, local.Y); });
  }
  UpdateHover(Screen);
  if (FHeld) UpdateHoverPoll();
}

void TInputDispatch::PointerPressed(TPoint Screen, TMouseButton Button, TShiftState Shift) {
  Toolkit().HideHint();
  Application->FActiveHint.clear();
  UpdateHover(Screen);
  TForm* f = FormAt(Screen);
  if (!f || !f->Enabled()) return;
  TControl* target = FCapture ? FCapture : f->ControlAtPos(f->ScreenToClient(Screen), false);
  // The pressed window may keep its form from coming to the front.
  auto* pressedWindow = target->IsWindowed() ? static_cast<TWinControl*>(target) : target->Parent();
  const std::intptr_t activate =
      pressedWindow ? pressedWindow->Perform(WM_MOUSEACTIVATE) : MA_ACTIVATE;
  if (!f->Active() && activate != MA_NOACTIVATE) f->BringToFront();
  if (backend::NativeControl* native = NativeWidgetOf(target)) {
    // The edit box and the push button are the toolkit's own widgets and take their presses
    // themselves.
    f->SetActiveControl(static_cast<TWinControl*>(target));
    native->Focus();
    return;
  }
  auto* window = target->IsWindowed() ? static_cast<TWinControl*>(target) : target->Parent();
  if (!FCapture && window && dynamic_cast<TForm*>(window)) {
    const std::intptr_t hit = window->Perform(WM_NCHITTEST, 0, PointToLParam(Screen));
    if (hit == HTCAPTION) {
      StartWindowMove(static_cast<TForm*>(window), Screen);
      return;
    }
  }
  FCapture = target;
  FHeld |= ButtonFlag(Button);
  UpdateHoverPoll();
  const TPoint local = target->ScreenToClient(Screen);
  Deliver(target, [&](TControl* c) { c->MouseDown(Button, Shift | FHeld, local.X, local.Y); });
}

void TInputDispatch::PointerReleased(TPoint Screen, TMouseButton Button, TShiftState Shift) {
  if (FMoveForm) {
    if (backend::Window* w = FMoveForm->NativeWindow()) w->ReleasePointer();
    FMoveForm = nullptr;
    return;
  }
  TControl* target = FCapture;
  FHeld &= ~ButtonFlag(Button);
  if (!FHeld) FCapture = nullptr;
  UpdateHoverPoll();
  if (target && !target->Destroying()) {
    const TPoint local = target->ScreenToClient(Screen);
    if (Button == mbLeft && target->ClientRect().Contains(local))
      Deliver(target, [](TControl* c) { c->Click(); });
    Deliver(target, [&](TControl* c) { c->MouseUp(Button, Shift | FHeld, local.X, local.Y); });
  }
  UpdateHover(Screen);
}

void TInputDispatch::PointerWheel(TPoint Screen, int Delta, TShiftState Shift) {
  if (FMoveForm || Delta == 0) return;
  TForm* f = FormAt(Screen);
  // A form disabled under a modal one takes no wheel, as it takes no press.
  if (!f || !f->Enabled() || !f->OnMouseWheel) return;
  bool handled = false;
  Deliver(f, [&](TControl*) { f->OnMouseWheel(f, Shift | FHeld, Delta, Screen, handled); });
}

void TInputDispatch::StartWindowMove(TForm* F, TPoint Screen) {
  FCapture = nullptr;
  FHeld = 0;
  backend::Window* w = F->NativeWindow();
  // The window system's own move where it has one; a bare X server has none, and there the
  // window follows the pointer until the button comes up.
  if (w && !UsesFakeCursor() && w->StartSystemMove()) return;
  FMoveForm = F;
  FMoveOffset = {Screen.X - F->Left(), Screen.Y - F->Top()};
  if (w && !UsesFakeCursor()) w->GrabPointer();
}

void TInputDispatch::ControlGone(TControl* C) {
  if (FHover == C) FHover = nullptr;
  if (FCapture == C) {
    FCapture = nullptr;
    FHeld = 0;
  }
  if (FMoveForm == C) FMoveForm = nullptr;
}

// ---- cursor shapes and hints --------------------------------------------------------------

void TInputDispatch::UpdateCursorShape() {
  TCursor cursor = crDefault;
  for (TControl* c = FHover; c && cursor == crDefault; c = c->Parent()) cursor = c->Cursor();
  TForm* f = FHover ? GetParentForm(FHover) : nullptr;
  if (backend::Window* w = f ? f->NativeWindow() : nullptr) w->SetCursor(cursor);
}

void TInputDispatch::ScheduleHint() {
  if (FHintTick) vclclock::Cancel(FHintTick);
  FHintTick = 0;
  if (!Application->FActiveHint.empty()) {
    Application->FActiveHint.clear();
    Toolkit().HideHint();
  }
  TControl* c = FHover;
  if (!c || c->Hint().empty() || !Application->ShowHint()) return;
  bool show = false;
  for (TControl* p = c; p && !show; p = p->Parent()) show = p->ShowHint();
  if (!show) return;
  FHintTick = vclclock::Schedule(Application->HintPause(), false, [this, c] {
    FHintTick = 0;
    if (FHover != c) return;
    Application->FActiveHint = c->Hint();
    const TPoint at = CursorPos();
    Toolkit().ShowHint({at.X, at.Y + 20}, c->Hint());
  });
}

bool TInputDispatch::HoverPollNeeded() const {
  if (UsesFakeCursor() || FMoveForm) return false;
  // A modal form keeps every event from the other windows, enter and leave included.
  for (int i = 0; i < ::Screen->FormCount(); ++i)
    if (::Screen->Forms(i)->Modal() && ::Screen->Forms(i)->Showing()) return true;
  // With a button held the toolkit sends moves but no enter or leave, so leaving one of the
  // program's windows for another program's window goes unseen. Only looked at while the
  // pointer is over one of them: outside, the moves of the held button bring it back.
  return FHeld && FormAt(CursorPos());
}

void TInputDispatch::UpdateHoverPoll() {
  if (!FHoverPoll)
    FHoverPoll = Toolkit().MakeTimer(false, [this] {
      if (!UsesFakeCursor() && !FMoveForm) UpdateHover(CursorPos());
      UpdateHoverPoll();
    });
  // Everything else is told by the toolkit's own events: a program at rest is not woken.
  if (!HoverPollNeeded())
    FHoverPoll->Stop();
  else if (!FHoverPoll->Active())
    FHoverPoll->Start(50);
}

void TInputDispatch::ToolkitChanged() {
  FHoverPoll.reset();
  UpdateHoverPoll();
}

// ---- keys ---------------------------------------------------------------------------------

namespace {

// The key data of a key message: repeat count 1, the scan code, the context bit for Alt,
// and the two bits of a key coming up.
std::intptr_t KeyData(const TKeyInput& K, bool Alt, bool Up) {
  std::intptr_t data = 1 | (static_cast<std::intptr_t>(K.ScanCode & 0xFF) << 16);
  if (Alt) data |= std::intptr_t{1} << 29;
  if (Up) data |= (std::intptr_t{1} << 30) | (std::intptr_t{1} << 31);
  return data;
}

}  // namespace

TKeyOutcome TInputDispatch::KeyPressed(TForm* F, const TKeyInput& Key, TWinControl* Native) {
  const TKeyOutcome usedUp{true, false, {}};
  if (!F || F->Destroying() || !F->Enabled()) return usedUp;
  std::uint16_t key = Key.Key;
  const TShiftState shift = Key.Shift;
  FLastKeyShift = shift;
  // A native widget that has the focus is the focused control, however it got there.
  TWinControl* focus = Native ? Native : F->ActiveControl();
  if (focus == F) focus = nullptr;
  if (focus && focus->OwnsKeyboard()) {
    if (key && !focus->Destroying()) {
      const bool alt = (shift & ssAlt) != 0;
      SafeCall(
          [&] { focus->Perform(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, KeyData(Key, alt, false)); });
    }
    return usedUp;
  }
  auto gone = [&] { return F->Destroying() || (focus && focus->Destroying()); };
  if (key) {
    if (F->KeyPreview()) SafeCall([&] { F->KeyDown(key, shift); });
    if (gone() || key == 0) return usedUp;
    if (focus) SafeCall([&] { focus->KeyDown(key, shift); });
    if (gone() || key == 0) return usedUp;
  }
  // Delete, Ctrl+C and the like type nothing: the edit box acts on them as keys.
  if (Key.Text.empty()) return {};
  const bool emulate = FRussianLayout && !(shift & (ssCtrl | ssAlt)) && !Key.Keypad;
  TKeyOutcome outcome;
  for (char32_t original : Key.Text) {
    char32_t ch =
        emulate ? keymap::RussianLayoutChar(original, Key.Key, (shift & ssShift) != 0) : original;
    if (F->KeyPreview() && ch) SafeCall([&] { F->KeyPress(ch); });
    if (gone()) return usedUp;
    if (focus && ch) SafeCall([&] { focus->KeyPress(ch); });
    if (gone()) return usedUp;
    if (ch != original) outcome.Replace = true;
    if (ch) outcome.Insert += ch;
  }
  if (!Native) return usedUp;
  // Unchanged, the widget takes the key as it came.
  outcome.UsedUp = outcome.Replace;
  return outcome;
}

void TInputDispatch::KeyReleased(TForm* F, const TKeyInput& Key) {
  if (!F || F->Destroying() || !F->Enabled()) return;
  TWinControl* focus = F->ActiveControl();
  if (!focus || focus == F || !focus->OwnsKeyboard() || focus->Destroying()) return;
  if (!Key.Key) return;
  FLastKeyShift = Key.Shift;
  const bool alt = (Key.Shift & ssAlt) != 0;
  SafeCall([&] { focus->Perform(alt ? WM_SYSKEYUP : WM_KEYUP, Key.Key, KeyData(Key, alt, true)); });
}
